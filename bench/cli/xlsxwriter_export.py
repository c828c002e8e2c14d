"""The export layout written with python3-xlsxwriter (constant-memory mode) from a dBase table.
    xlsxwriter_export.py TABLE.dbf OUT.xlsx"""
import datetime
import sys

import xlsxwriter

import dbf_rows

names, rows = dbf_rows.read(sys.argv[1])
book = xlsxwriter.Workbook(sys.argv[2], {"constant_memory": True})
sheet = book.add_worksheet("Hoja1")
title = book.add_format({"font_name": "Arial", "font_size": 18, "bold": True, "font_color": "#FF0000"})
header = book.add_format({"font_name": "Arial", "font_size": 10, "bold": True, "bottom": 5,
                          "pattern": 1, "bg_color": "#C0C0C0"})
data = book.add_format({"font_name": "Arial", "font_size": 10})
date = book.add_format({"font_name": "Arial", "font_size": 10, "num_format": 14})

sheet.write_string(0, 0, "Clientes", title)
sheet.write_string(1, 0, "Todas las provincias", title)
for c, name in enumerate(names):
    sheet.write_string(2, c, name, header)
for r, row in enumerate(rows, start=3):
    for c, v in enumerate(row):
        if v is None:
            continue
        if isinstance(v, str):
            sheet.write_string(r, c, v, data)
        elif isinstance(v, datetime.date):
            sheet.write_datetime(r, c, v, date)
        else:
            sheet.write_number(r, c, v, data)
book.close()
