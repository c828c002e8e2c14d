"""Prints the active sheet of an .xlsx (openpyxl) or .xls (xlrd) file, one line per cell:
sheet|NAME first, then CELL|value|font name|size|style letters (b, i, u)|RRGGBB colour."""
import datetime
import sys


def text(v):
    if isinstance(v, float) and v.is_integer():
        v = int(v)
    if isinstance(v, datetime.datetime):
        v = v.date().isoformat()
    return str(v)


def style(bold, italic, underline):
    return ("b" if bold else "") + ("i" if italic else "") + ("u" if underline else "")


def read_xlsx(path):
    import openpyxl
    ws = openpyxl.load_workbook(path).active
    print("sheet|" + ws.title)
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            f = c.font
            color = f.color.rgb[-6:] if f.color is not None and f.color.type == "rgb" else ""
            print("|".join([c.coordinate, text(c.value), f.name, "%g" % f.sz,
                            style(f.b, f.i, f.u), color]))


def read_xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    ws = book.sheet_by_index(0)
    print("sheet|" + ws.name)
    for r in range(ws.nrows):
        for c in range(ws.ncols):
            cell = ws.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            v = cell.value
            if cell.ctype == xlrd.XL_CELL_DATE:
                v = xlrd.xldate_as_datetime(v, book.datemode)
            f = book.font_list[book.xf_list[cell.xf_index].font_index]
            rgb = book.colour_map.get(f.colour_index)
            color = "%02X%02X%02X" % rgb if rgb else ""
            print("|".join([xlrd.cellname(r, c), text(v), f.name, "%g" % (f.height / 20),
                            style(f.bold, f.italic, f.underline_type), color]))


path = sys.argv[1]
read_xls(path) if path.lower().endswith(".xls") else read_xlsx(path)
