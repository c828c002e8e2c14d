"""Prints the sheets, values and cell formatting of an .xls file as JSON (read with xlrd)."""
import datetime
import json
import sys

import xlrd

EPOCH = datetime.datetime(1899, 12, 30)

LINES = {0: "", 1: "thin", 2: "medium", 3: "dashed", 4: "dotted", 5: "thick", 6: "double",
         7: "hair", 8: "mediumDashed"}


def rgb(book, index):
    value = book.colour_map.get(index)
    return "" if value is None else "%02X%02X%02X" % value


def cell_json(book, sheet, r, c):
    cell = sheet.cell(r, c)
    xf = book.xf_list[cell.xf_index]
    font = book.font_list[xf.font_index]
    is_date = book.format_map[xf.format_key].type == xlrd.formatting.FDT
    kind, value = "e", None
    if cell.ctype == xlrd.XL_CELL_TEXT:
        kind, value = "s", cell.value
    elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
        kind, value = "b", bool(cell.value)
    elif cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        kind, value = ("d" if is_date else "n"), float(cell.value)
        if is_date:
            moment = xlrd.xldate.xldate_as_datetime(cell.value, book.datemode)
            value = (moment - EPOCH).total_seconds() / 86400.0
    border = xf.border
    return {
        "r": r + 1, "c": c + 1, "t": kind, "v": value,
        "font": font.name, "size": font.height / 20.0, "bold": bool(font.bold),
        "italic": bool(font.italic), "underline": font.underline_type == 1,
        "strike": bool(font.struck_out),
        "color": "" if font.colour_index == 0x7FFF else rgb(book, font.colour_index),
        "fill": rgb(book, xf.background.pattern_colour_index)
        if xf.background.fill_pattern == 1 else "",
        "borders": [LINES[border.left_line_style], LINES[border.top_line_style],
                    LINES[border.bottom_line_style], LINES[border.right_line_style]],
        "xf": cell.xf_index, "fontIndex": xf.font_index, "colorIndex": font.colour_index,
    }


def summary(book):
    """Sheet sizes and the values of each sheet's last row: for files too large to dump."""
    sheets = [{"name": s.name, "rows": s.nrows, "cols": s.ncols,
               "last": [s.cell_value(s.nrows - 1, c) for c in range(s.ncols)] if s.nrows else []}
              for s in book.sheets()]
    json.dump({"sheets": sheets}, sys.stdout)


def main():
    book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
    if len(sys.argv) > 2 and sys.argv[2] == "summary":
        summary(book)
        return
    sheets = []
    for sheet in book.sheets():
        cells = [cell_json(book, sheet, r, c) for r in range(sheet.nrows)
                 for c in range(sheet.ncols)
                 if sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY]
        sheets.append({"name": sheet.name, "active": bool(sheet.sheet_visible), "cells": cells})
    json.dump({"sheets": sheets, "fonts": len(book.font_list), "xfs": len(book.xf_list)},
              sys.stdout)


main()
