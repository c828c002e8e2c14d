"""Reads many .xlsx (openpyxl), .xls (xlrd) and .csv (csv) files in one process.

The paths come one per line on standard input; prints one JSON object mapping each path to its
sheets: name and the cells holding a value as [row, column, kind, value, bold, italic], with
kind n (number), d (date, as days since 1899-12-30), b (boolean) or s (text). A CSV file is one
sheet of [row, column, "s", field] for every non-empty field. A file the reader refuses maps to
{"error": message}.
"""
import csv
import datetime
import json
import math
import sys

import openpyxl
import xlrd

EPOCH = datetime.datetime(1899, 12, 30)


def days(value):
    if isinstance(value, datetime.time):
        value = datetime.datetime.combine(EPOCH.date(), value)
    elif not isinstance(value, datetime.datetime):
        value = datetime.datetime.combine(value, datetime.time())
    return (value - EPOCH).total_seconds() / 86400.0


def typed(value, is_date):
    if isinstance(value, bool):
        return "b", value
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return "d", days(value)
    if isinstance(value, (int, float)):
        return ("d" if is_date else "n"), float(value)
    return "s", value


def finite(cells):
    """JSON has no infinities: a number that overflowed on reading travels as its text."""
    for cell in cells:
        if isinstance(cell[3], float) and not math.isfinite(cell[3]):
            cell[3] = repr(cell[3])
    return cells


def read_xlsx(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        cells = []
        # The sheet's own cell map: only the cells the file holds, however far apart.
        for (r, c), cell in sorted(sheet._cells.items()):
            if cell.value is None:
                continue
            kind, value = typed(cell.value, cell.is_date)
            if kind == "s":
                # A carriage return travels as the OOXML escape _x000D_, which openpyxl
                # leaves as it is.
                value = value.replace("_x000D_", "\r")
            cells.append([r, c, kind, value, bool(cell.font.b), bool(cell.font.i)])
        sheets.append({"name": sheet.title, "cells": finite(cells)})
    return sheets


def read_xls(path):
    book = xlrd.open_workbook(path, formatting_info=True, ragged_rows=True)
    sheets = []
    for sheet in book.sheets():
        cells = []
        for r in range(sheet.nrows):
            for c in range(sheet.row_len(r)):
                cell = sheet.cell(r, c)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                font = book.font_list[book.xf_list[cell.xf_index].font_index]
                if cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    kind, value = "b", bool(cell.value)
                elif cell.ctype == xlrd.XL_CELL_DATE and cell.value < 1:
                    kind, value = "d", cell.value  # a time of day alone, which xlrd dates
                elif cell.ctype == xlrd.XL_CELL_DATE:
                    kind, value = "d", days(xlrd.xldate.xldate_as_datetime(cell.value, book.datemode))
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    kind, value = "n", float(cell.value)
                elif cell.ctype == xlrd.XL_CELL_TEXT:
                    kind, value = "s", cell.value
                else:
                    kind, value = "e", cell.value
                cells.append([r + 1, c + 1, kind, value, bool(font.bold), bool(font.italic)])
        sheets.append({"name": sheet.name, "cells": finite(cells)})
    return sheets


def read_csv(path):
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f))
    cells = [[r + 1, c + 1, "s", v, False, False]
             for r, row in enumerate(rows) for c, v in enumerate(row) if v != ""]
    # An empty line is one empty field.
    widths = sorted({max(1, len(row)) for row in rows})
    return [{"name": "", "cells": cells, "widths": widths}]


READERS = {"xlsx": read_xlsx, "xls": read_xls, "csv": read_csv}


def main():
    out = {}
    for path in (line.rstrip("\n") for line in sys.stdin):
        if not path:
            continue
        try:
            out[path] = READERS[path.rsplit(".", 1)[1]](path)
        except Exception as e:  # the test reports the file and the reason
            out[path] = {"error": "%s: %s" % (type(e).__name__, e)}
    json.dump(out, sys.stdout)


main()
