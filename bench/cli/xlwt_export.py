"""The export layout written with python3-xlwt (.xls) from a dBase table.
    xlwt_export.py TABLE.dbf OUT.xls"""
import datetime
import sys

import xlwt

import dbf_rows

names, rows = dbf_rows.read(sys.argv[1])
book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Hoja1")
title = xlwt.easyxf("font: name Arial, height 360, bold on, colour red")
header = xlwt.easyxf("font: name Arial, height 200, bold on; borders: bottom thick;"
                     "pattern: pattern solid, fore_colour gray25")
data = xlwt.easyxf("font: name Arial, height 200")
date = xlwt.easyxf("font: name Arial, height 200", num_format_str="d/m/yyyy")

sheet.write(0, 0, "Clientes", title)
sheet.write(1, 0, "Todas las provincias", title)
for c, name in enumerate(names):
    sheet.write(2, c, name, header)
for r, row in enumerate(rows, start=3):
    line = sheet.row(r)
    for c, v in enumerate(row):
        if v is None:
            continue
        line.write(c, v, date if isinstance(v, datetime.date) else data)
    if r % 1000 == 0:
        sheet.flush_row_data()
book.save(sys.argv[2])
