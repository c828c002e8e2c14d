"""Compares fitted column widths with LibreOffice's optimal widths.

Reads a JSON list of columns, each {"width": characters, "cells": [[kind, value, font, size,
bold], ...]} with kind "text", "number" or "date" (a date as "yyyy-mm-dd"), writes them to an
.xlsx file with those widths, opens it in LibreOffice headless and prints, for each column, the
width LibreOffice shows for ours and its optimal width, in pixels at 96 dpi.

Usage: /usr/bin/python3 libreoffice_widths.py columns.json work_folder
"""
import datetime
import json
import os
import subprocess
import sys
import time

import openpyxl
from openpyxl.styles import Font
from openpyxl.utils import get_column_letter
from openpyxl.utils.indexed_list import IndexedList

DIGIT_PIXELS = 7  # Arial 10's digit at 96 dpi
PADDING = 5


def write_book(columns, path):
    book = openpyxl.Workbook()
    # The default font of our files: column widths count its digit.
    book._fonts = IndexedList([Font(name="Arial", size=10)])
    sheet = book.active
    for c, column in enumerate(columns, start=1):
        for r, (kind, value, font, size, bold) in enumerate(column["cells"], start=1):
            cell = sheet.cell(row=r, column=c)
            if kind == "date":
                cell.value = datetime.datetime.strptime(value, "%Y-%m-%d")
                cell.number_format = "dd/mm/yyyy"
            else:
                cell.value = value
            cell.font = Font(name=font, size=size, bold=bold)
        chars = column["width"]
        stored = (round(chars * DIGIT_PIXELS) + PADDING) / DIGIT_PIXELS
        sheet.column_dimensions[get_column_letter(c)].width = stored
    book.save(path)


def connect(pipe):
    import uno

    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(300):
        try:
            return resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except Exception:
            time.sleep(0.2)
    raise RuntimeError("LibreOffice did not answer")


def pixels(hundredths_of_mm):
    return hundredths_of_mm / 2540.0 * 96.0


def main():
    import uno
    from com.sun.star.beans import PropertyValue

    columns = json.load(open(sys.argv[1]))
    work = os.path.abspath(sys.argv[2])
    path = os.path.join(work, "widths.xlsx")
    write_book(columns, path)
    pipe = "exceldatos_widths_%d" % os.getpid()
    office = subprocess.Popen([
        "soffice", "--headless", "--invisible", "--norestore", "--nologo",
        "-env:UserInstallation=file://" + os.path.join(work, "profile"),
        "--accept=pipe,name=%s;urp;" % pipe])
    try:
        context = connect(pipe)
        desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        hidden = PropertyValue()
        hidden.Name = "Hidden"
        hidden.Value = True
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                           (hidden,))
        cols = doc.Sheets.getByIndex(0).Columns
        for c in range(len(columns)):
            column = cols.getByIndex(c)
            ours = pixels(column.Width)
            column.OptimalWidth = True
            print("%d %.2f %.2f" % (c + 1, ours, pixels(column.Width)))
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass
    finally:
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()


main()
