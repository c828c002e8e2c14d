"""Prints the number stored in cell A1 of the first sheet of an .xlsx or .xls file as JSON:
{"v": serial, "date": true when its format is a date}. Dates come as the stored serial, not as
a datetime rounded to the millisecond."""
import json
import sys


def read_xlsx(path):
    import openpyxl
    import openpyxl.worksheet._reader as reader

    reader.from_excel = lambda value, *args, **kwargs: value
    cell = openpyxl.load_workbook(path).worksheets[0]["A1"]
    return {"v": cell.value, "date": cell.is_date}


def read_xls(path):
    import xlrd

    book = xlrd.open_workbook(path, formatting_info=True)
    cell = book.sheet_by_index(0).cell(0, 0)
    return {"v": cell.value, "date": cell.ctype == xlrd.XL_CELL_DATE}


path = sys.argv[1]
json.dump(read_xlsx(path) if path.endswith(".xlsx") else read_xls(path), sys.stdout)
