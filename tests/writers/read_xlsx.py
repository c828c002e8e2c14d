"""Prints the sheets, values and cell formatting of an .xlsx file as JSON (read with openpyxl)."""
import datetime
import json
import sys

import openpyxl

EPOCH = datetime.datetime(1899, 12, 30)


def color(c):
    if c is None or c.type != "rgb" or not isinstance(c.rgb, str):
        return ""
    return c.rgb[-6:].upper()


def cell_json(cell):
    font, fill, border = cell.font, cell.fill, cell.border
    value = cell.value
    if cell.is_date and isinstance(value, (datetime.datetime, datetime.date)):
        if not isinstance(value, datetime.datetime):
            value = datetime.datetime.combine(value, datetime.time())
        kind, value = "d", (value - EPOCH).total_seconds() / 86400.0
    elif isinstance(value, bool):
        kind = "b"
    elif isinstance(value, (int, float)):
        kind, value = "n", float(value)
    elif isinstance(value, str):
        kind = "s"
    else:
        kind, value = "e", None
    return {
        "r": cell.row, "c": cell.column, "t": kind, "v": value,
        "font": font.name, "size": float(font.sz), "bold": bool(font.b),
        "italic": bool(font.i), "underline": font.u == "single", "strike": bool(font.strike),
        "color": color(font.color),
        "fill": color(fill.fgColor) if fill.fill_type == "solid" else "",
        "borders": [getattr(border, e).style or "" for e in ("left", "top", "bottom", "right")],
    }


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    sheets = []
    for index, sheet in enumerate(book.worksheets):
        cells = [cell_json(c) for row in sheet.iter_rows() for c in row
                 if c.value is not None or c.has_style]
        sheets.append({"name": sheet.title, "active": index == book.index(book.active),
                       "cells": cells})
    json.dump({"sheets": sheets}, sys.stdout)


main()
