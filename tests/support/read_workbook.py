"""Reads the workbooks we write with readers that share no code with our writers: openpyxl for
.xlsx, xlrd for .xls, odfpy for .ods and Python's csv module for .csv. The reader follows the
file's extension.

    read_workbook.py cells FILE     every sheet with its cells' values and formatting, as JSON
    read_workbook.py summary FILE   per sheet its size and the values of its last row, as JSON
                                    (for .xls files too large to dump)
    read_workbook.py lines FILE     the first sheet, one line per cell: sheet|NAME first, then
                                    CELL|value|font name|size|style letters (b, i, u)|RRGGBB
    read_workbook.py serial FILE    cell A1 of the first sheet as stored, as JSON {"v": number,
                                    "date": true when its format is a date}: a date as its serial,
                                    not as a moment rounded to the millisecond
    read_workbook.py layout FILE    per sheet its frozen pane, autofilter, column widths and custom
                                    row heights, the columns and rows whose format is bold, and
                                    the workbook's defined names, as JSON (in
                                    .xls files the filter is the range of the sheet's hidden
                                    built-in filter database name)
    read_workbook.py office FILE    LibreOffice (through UNO, in a headless instance of its own)
                                    opens the file, stores it as .ods and opens that: per sheet
                                    the frozen pane and the autofilter range it sees in the file
                                    ("sheets") and in the .ods ("ods"), as JSON (headless, it
                                    stores no frozen panes in an .ods file)
    read_workbook.py runs FILE      per sheet its name, its first row, and the whole numbers of
                                    its first column below that row: the first, the last, how
                                    many, and the rows (counted from 1) where a number does not
                                    follow the one above or the second column does not hold
                                    "rN" for the number N, as JSON; read row by row (openpyxl in
                                    read-only mode), for sheets too large to dump
    read_workbook.py batch          many files in one process, their paths one per line on
                                    standard input (see read_batch)
    read_workbook.py calc CONNECTION
                                    many .ods files, their paths one per line on standard
                                    input, opened hidden by the LibreOffice Calc listening on
                                    CONNECTION ("pipe,name=..."): per file its sheets as batch
                                    gives them, with each sheet's frozen pane, autofilter,
                                    column widths and row heights (1/100 mm) and the formatting
                                    of its cells, and the active sheet (see calc_read)

In cells and batch, a value's kind is n (number), d (date, as days since 1899-12-30),
b (boolean), s (text) or e (anything else).
"""
import csv
import datetime
import json
import math
import re
import sys

import openpyxl
import xlrd

EPOCH = datetime.datetime(1899, 12, 30)

LINES = {0: "", 1: "thin", 2: "medium", 3: "dashed", 4: "dotted", 5: "thick", 6: "double",
         7: "hair", 8: "mediumDashed"}


def days(value):
    """Days since 1899-12-30 of a date, a moment or a time of day."""
    if isinstance(value, datetime.time):
        value = datetime.datetime.combine(EPOCH.date(), value)
    elif not isinstance(value, datetime.datetime):
        value = datetime.datetime.combine(value, datetime.time())
    return (value - EPOCH).total_seconds() / 86400.0


def xls_days(book, serial):
    return days(xlrd.xldate.xldate_as_datetime(serial, book.datemode))


def xls_font(book, cell):
    return book.font_list[book.xf_list[cell.xf_index].font_index]


def xls_rgb(book, index):
    value = book.colour_map.get(index)
    return "" if value is None else "%02X%02X%02X" % value


def xlsx_color(c):
    if c is None or c.type != "rgb" or not isinstance(c.rgb, str):
        return ""
    return c.rgb[-6:].upper()


ESCAPE = re.compile("_x([0-9A-Fa-f]{4})_")


def xlsx_text(value):
    """A text cell's value as spreadsheet programs show it: this openpyxl leaves the file's
    _xHHHH_ escapes (characters XML cannot carry, carriage returns, a literal escape's
    underscore) undecoded."""
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), value)


def is_empty(cell):
    return cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK)


# cells: values and formatting of every sheet.

def xlsx_cell_json(cell):
    font, fill, border = cell.font, cell.fill, cell.border
    value = cell.value
    if cell.is_date and isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        kind, value = "d", days(value)
    elif isinstance(value, datetime.timedelta):
        kind, value = "d", value.total_seconds() / 86400.0
    elif isinstance(value, bool):
        kind = "b"
    elif isinstance(value, (int, float)):
        kind, value = "n", float(value)
    elif isinstance(value, str):
        kind, value = "s", xlsx_text(value)
    else:
        kind, value = "e", None
    return {
        "r": cell.row, "c": cell.column, "t": kind, "v": value,
        "font": font.name, "size": float(font.sz), "bold": bool(font.b),
        "italic": bool(font.i), "underline": font.u == "single", "strike": bool(font.strike),
        "color": xlsx_color(font.color),
        "fill": xlsx_color(fill.fgColor) if fill.fill_type == "solid" else "",
        "borders": [getattr(border, e).style or "" for e in ("left", "top", "bottom", "right")],
        "fmt": cell.number_format,
    }


def xlsx_cells(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for index, sheet in enumerate(book.worksheets):
        cells = [xlsx_cell_json(c) for row in sheet.iter_rows() for c in row
                 if c.value is not None or c.has_style]
        sheets.append({"name": sheet.title, "active": index == book.index(book.active),
                       "cells": cells})
    return {"sheets": sheets}


def xls_cell_json(book, sheet, r, c):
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
        # A time of day alone and elapsed hours ([h]) are the serial itself, on no day.
        fmt = book.format_map[xf.format_key].format_str.lower()
        if is_date and cell.value >= 1 and "[h" not in fmt:
            value = xls_days(book, cell.value)
    border = xf.border
    return {
        "r": r + 1, "c": c + 1, "t": kind, "v": value,
        "font": font.name, "size": font.height / 20.0, "bold": bool(font.bold),
        "italic": bool(font.italic), "underline": font.underline_type == 1,
        "strike": bool(font.struck_out),
        "color": "" if font.colour_index == 0x7FFF else xls_rgb(book, font.colour_index),
        "fill": xls_rgb(book, xf.background.pattern_colour_index)
        if xf.background.fill_pattern == 1 else "",
        "borders": [LINES[border.left_line_style], LINES[border.top_line_style],
                    LINES[border.bottom_line_style], LINES[border.right_line_style]],
        "xf": cell.xf_index, "fontIndex": xf.font_index, "colorIndex": font.colour_index,
        "fmt": book.format_map[xf.format_key].format_str,
    }


def xls_cells(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        cells = [xls_cell_json(book, sheet, r, c) for r in range(sheet.nrows)
                 for c in range(sheet.ncols)
                 if sheet.cell_type(r, c) != xlrd.XL_CELL_EMPTY]
        sheets.append({"name": sheet.name, "active": bool(sheet.sheet_visible), "cells": cells})
    return {"sheets": sheets, "fonts": len(book.font_list), "xfs": len(book.xf_list)}


# summary: sheet sizes and last rows.

def xls_summary(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = [{"name": s.name, "rows": s.nrows, "cols": s.ncols,
               "last": [s.cell_value(s.nrows - 1, c) for c in range(s.ncols)] if s.nrows else []}
              for s in book.sheets()]
    return {"sheets": sheets}


# lines: the first sheet as text lines.

def text(v):
    if isinstance(v, float) and v.is_integer():
        v = int(v)
    if isinstance(v, datetime.datetime):
        v = v.date().isoformat()
    return str(v)


def style(bold, italic, underline):
    return ("b" if bold else "") + ("i" if italic else "") + ("u" if underline else "")


def xlsx_lines(path):
    ws = openpyxl.load_workbook(path).active
    out = ["sheet|" + ws.title]
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            f = c.font
            color = f.color.rgb[-6:] if f.color is not None and f.color.type == "rgb" else ""
            out.append("|".join([c.coordinate, text(c.value), f.name, "%g" % f.sz,
                                 style(f.b, f.i, f.u), color]))
    return out


def xls_lines(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    ws = book.sheet_by_index(0)
    out = ["sheet|" + ws.name]
    for r in range(ws.nrows):
        for c in range(ws.ncols):
            cell = ws.cell(r, c)
            if is_empty(cell):
                continue
            v = cell.value
            if cell.ctype == xlrd.XL_CELL_DATE:
                v = xlrd.xldate_as_datetime(v, book.datemode)
            f = xls_font(book, cell)
            out.append("|".join([xlrd.cellname(r, c), text(v), f.name, "%g" % (f.height / 20),
                                 style(f.bold, f.italic, f.underline_type),
                                 xls_rgb(book, f.colour_index)]))
    return out


# batch: the cells holding a value as [row, column, kind, value, bold, italic].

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


def xlsx_values(path):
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
                value = xlsx_text(value)
            cells.append([r, c, kind, value, bool(cell.font.b), bool(cell.font.i)])
        sheets.append({"name": sheet.title, "cells": finite(cells)})
    return sheets


def xls_value(book, cell):
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return "b", bool(cell.value)
    if cell.ctype == xlrd.XL_CELL_DATE and cell.value < 1:
        return "d", cell.value  # a time of day alone, which xlrd dates
    if cell.ctype == xlrd.XL_CELL_DATE:
        return "d", xls_days(book, cell.value)
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        return "n", float(cell.value)
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return "s", cell.value
    return "e", cell.value


def xls_values(path):
    book = xlrd.open_workbook(path, formatting_info=True, ragged_rows=True)
    sheets = []
    for sheet in book.sheets():
        cells = []
        for r in range(sheet.nrows):
            for c in range(sheet.row_len(r)):
                cell = sheet.cell(r, c)
                if is_empty(cell):
                    continue
                font = xls_font(book, cell)
                kind, value = xls_value(book, cell)
                cells.append([r + 1, c + 1, kind, value, bool(font.bold), bool(font.italic)])
        sheets.append({"name": sheet.name, "cells": finite(cells)})
    return sheets


def csv_values(path):
    """One sheet of [row, column, "s", field] for every non-empty field."""
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = list(csv.reader(f))
    cells = [[r + 1, c + 1, "s", v, False, False]
             for r, row in enumerate(rows) for c, v in enumerate(row) if v != ""]
    # An empty line is one empty field.
    widths = sorted({max(1, len(row)) for row in rows})
    return [{"name": "", "cells": cells, "widths": widths}]


def ods_days(text):
    """Days since 1899-12-30 of an office:date-value."""
    if "T" not in text:
        text += "T00:00:00"
    moment = datetime.datetime.fromisoformat(text)
    return (moment - EPOCH).total_seconds() / 86400.0


def ods_fonts(doc):
    """Bold and italic by cell style name, from the automatic and common styles."""
    from odf.style import Style, TextProperties
    fonts = {}
    for styles in (doc.styles, doc.automaticstyles):
        for style in styles.getElementsByType(Style):
            bold = italic = False
            for props in style.getElementsByType(TextProperties):
                bold = props.getAttribute("fontweight") == "bold"
                italic = props.getAttribute("fontstyle") == "italic"
            fonts[style.getAttribute("name")] = (bold, italic)
    return fonts


def ods_text(cell):
    """A text cell's paragraphs joined by line feeds, with text:s, text:tab and
    text:line-break as the characters they stand for."""
    from odf import teletype
    from odf.text import P
    return "\n".join(teletype.extractText(p) for p in cell.getElementsByType(P))


def ods_values(path):
    from odf.opendocument import load
    from odf.table import Table, TableCell, TableColumn, TableRow
    doc = load(path)
    fonts = ods_fonts(doc)
    sheets = []
    for table in doc.spreadsheet.getElementsByType(Table):
        columns = []  # runs of [count, default cell style]
        for column in table.getElementsByType(TableColumn):
            columns.append([int(column.getAttribute("numbercolumnsrepeated") or 1),
                            column.getAttribute("defaultcellstylename")])

        def column_style(c):
            for count, style in columns:
                if c <= count:
                    return style
                c -= count
            return None

        cells = []
        r = 1
        for row in table.getElementsByType(TableRow):
            c = 1
            for cell in row.childNodes:
                if cell.qname[1] not in ("table-cell", "covered-table-cell"):
                    continue
                repeat = int(cell.getAttribute("numbercolumnsrepeated") or 1)
                kind = cell.getAttribute("valuetype")
                if kind:
                    style = (cell.getAttribute("stylename") or row.getAttribute(
                        "defaultcellstylename") or column_style(c))
                    bold, italic = fonts.get(style, (False, False))
                    if kind == "float":
                        value = ["n", float(cell.getAttribute("value"))]
                    elif kind == "date":
                        value = ["d", ods_days(cell.getAttribute("datevalue"))]
                    elif kind == "boolean":
                        value = ["b", cell.getAttribute("booleanvalue") == "true"]
                    elif kind == "string":
                        value = ["s", ods_text(cell)]
                    else:
                        value = ["e", kind]
                    for i in range(repeat):
                        cells.append([r, c + i] + value + [bold, italic])
                c += repeat
            r += int(row.getAttribute("numberrowsrepeated") or 1)
        sheets.append({"name": table.getAttribute("name"), "cells": finite(cells)})
    return sheets


def cell_name(row, col):
    """"B7" for the 0-based row 6 and column 1, for any column of a sheet."""
    letters = ""
    col += 1
    while col:
        col, rest = divmod(col - 1, 26)
        letters = chr(65 + rest) + letters
    return "%s%d" % (letters, row + 1)


def calc_cell(doc, cell, formats, row, col):
    """A cell as Calc holds it: [row, column, kind, value, bold, italic] and its formatting."""
    from com.sun.star.awt.FontSlant import NONE as UPRIGHT
    from com.sun.star.table.CellContentType import TEXT
    from com.sun.star.util.NumberFormat import DATE, LOGICAL, TIME
    if cell.getType() == TEXT:
        kind, value = "s", cell.getString()
    else:
        kind, value = "n", cell.getValue()
        key = cell.NumberFormat
        if key not in formats:
            formats[key] = doc.NumberFormats.getByKey(key).Type
        if formats[key] & LOGICAL:
            kind, value = "b", value != 0
        elif formats[key] & (DATE | TIME):
            kind = "d"
    bold, italic = cell.CharWeight > 100, cell.CharPosture != UPRIGHT
    return [row, col, kind, value, bold, italic], {
        "font": cell.CharFontName, "size": cell.CharHeight, "underline": cell.CharUnderline != 0,
        "color": cell.CharColor & 0xFFFFFF, "fill": cell.CellBackColor & 0xFFFFFF
        if cell.CellBackColor != -1 else -1, "bottom": cell.BottomBorder.OuterLineWidth}


def calc_sheet(doc, view, unnamed, index, formats):
    from com.sun.star.sheet.CellFlags import DATETIME, STRING, VALUE
    sheet = doc.Sheets.getByIndex(index)
    view.setActiveSheet(sheet)
    freeze = ""
    if view.hasFrozenPanes():
        freeze = cell_name(view.getSplitRow(), view.getSplitColumn())
    ref = ""
    if unnamed.hasByTable(index):
        area = unnamed.getByTable(index)
        if area.AutoFilter:
            a = area.DataArea
            ref = (cell_name(a.StartRow, a.StartColumn) + ":" +
                   cell_name(a.EndRow, a.EndColumn))
    cells, formatting = [], {}
    content = sheet.queryContentCells(VALUE | DATETIME | STRING)
    for address in content.getRangeAddresses():
        for r in range(address.StartRow, address.EndRow + 1):
            for c in range(address.StartColumn, address.EndColumn + 1):
                cell = sheet.getCellByPosition(c, r)
                value, style = calc_cell(doc, cell, formats, r + 1, c + 1)
                cells.append(value)
                formatting[cell_name(r, c)] = style
    widths = [sheet.Columns.getByIndex(c).Width for c in range(8)]
    heights = [sheet.Rows.getByIndex(r).Height for r in range(8)]
    return {"name": sheet.Name, "cells": finite(cells), "formatting": formatting,
            "freeze": freeze, "filter": ref, "widths": widths, "heights": heights}


def calc_read(connection, paths):
    """Each .ods file opened hidden in the Calc listening on connection."""
    import os

    import uno
    from com.sun.star.beans import PropertyValue

    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    context = resolver.resolve("uno:%s;urp;StarOffice.ComponentContext" % connection)
    desktop = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.frame.Desktop", context)
    hidden = PropertyValue()
    hidden.Name, hidden.Value = "Hidden", True
    out = {}
    for path in paths:
        doc = None
        try:
            doc = desktop.loadComponentFromURL(
                uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0, (hidden,))
            view = doc.getCurrentController()
            active = view.getActiveSheet().Name
            unnamed = doc.getPropertyValue("UnnamedDatabaseRanges")
            formats = {}
            sheets = [calc_sheet(doc, view, unnamed, i, formats)
                      for i in range(doc.Sheets.Count)]
            out[path] = {"sheets": sheets, "active": active}
        except Exception as e:  # the test reports the file and the reason
            out[path] = {"error": "%s: %s" % (type(e).__name__, e)}
        finally:
            if doc is not None:
                doc.close(True)
    return out


def read_batch(paths):
    """Maps each path to its sheets (name and cells); a file the reader refuses maps to
    {"error": message}."""
    readers = {"xlsx": xlsx_values, "xls": xls_values, "ods": ods_values, "csv": csv_values}
    out = {}
    for path in paths:
        try:
            out[path] = readers[extension(path)](path)
        except Exception as e:  # the test reports the file and the reason
            out[path] = {"error": "%s: %s" % (type(e).__name__, e)}
    return out


def xlsx_layout(path):
    book = openpyxl.load_workbook(path)
    sheets = []
    for sheet in book.worksheets:
        # openpyxl keeps a run of columns under its first one: each column gets its width.
        widths = {openpyxl.utils.get_column_letter(c): d.width
                  for d in sheet.column_dimensions.values() if d.customWidth
                  for c in range(d.min, d.max + 1)}
        heights = {str(k): d.height for k, d in sheet.row_dimensions.items()
                   if d.customHeight}
        bold_columns = sorted(openpyxl.utils.get_column_letter(c)
                              for d in sheet.column_dimensions.values() if d.font.b
                              for c in range(d.min, d.max + 1))
        bold_rows = sorted(str(k) for k, d in sheet.row_dimensions.items()
                           if d.customFormat and d.font.b)
        # The window's first cell, and the rows and columns frozen from there.
        view = sheet.sheet_view
        pane = view.pane
        split = [int(pane.ySplit or 0), int(pane.xSplit or 0)] if pane else [0, 0]
        sheets.append({"name": sheet.title, "freeze": sheet.freeze_panes or "",
                       "filter": sheet.auto_filter.ref or "", "widths": widths,
                       "heights": heights, "boldColumns": bold_columns, "boldRows": bold_rows,
                       "view": view.topLeftCell or "A1", "split": split})
    names = [[d.name, d.localSheetId, d.attr_text] for d in book.defined_names.definedName]
    return {"sheets": sheets, "names": names}


def xls_layout(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    names = [[n.name, n.scope, bool(n.hidden), bool(n.builtin)] for n in book.name_obj_list]
    sheets = []
    for index, sheet in enumerate(book.sheets()):
        # The first cell of the pane below and right of the frozen rows and columns, as
        # openpyxl's freeze_panes; the window's first cell; the rows and columns frozen.
        freeze = ""
        split = [0, 0]
        if sheet.panes_are_frozen:
            freeze = xlrd.cellname(sheet.horz_split_first_visible,
                                   sheet.vert_split_first_visible)
            split = [sheet.horz_split_pos, sheet.vert_split_pos]
        view = xlrd.cellname(sheet.first_visible_rowx, sheet.first_visible_colx)
        filters = [n.area2d(clipped=False) for n in book.name_obj_list
                   if n.name == "_FilterDatabase" and n.scope == index]
        ref = ""
        if filters:
            _, rlo, rhi, clo, chi = filters[0]
            ref = xlrd.cellname(rlo, clo)
            if (rhi - rlo, chi - clo) != (1, 1):
                ref += ":" + xlrd.cellname(rhi - 1, chi - 1)
        widths = {xlrd.colname(c): info.width / 256.0 for c, info in sheet.colinfo_map.items()}
        heights = {str(r + 1): info.height / 20.0 for r, info in sheet.rowinfo_map.items()
                   if info.height_mismatch}
        def bold(xf):
            return bool(book.font_list[book.xf_list[xf].font_index].bold)
        bold_columns = sorted(xlrd.colname(c) for c, info in sheet.colinfo_map.items()
                              if bold(info.xf_index))
        # xlrd names the ROW bit "the row has a format of its own" has_default_xf_index.
        bold_rows = sorted(str(r + 1) for r, info in sheet.rowinfo_map.items()
                           if info.has_default_xf_index and bold(info.xf_index))
        sheets.append({"name": sheet.name, "freeze": freeze, "filter": ref, "widths": widths,
                       "heights": heights, "boldColumns": bold_columns, "boldRows": bold_rows,
                       "view": view, "split": split})
    return {"sheets": sheets, "names": names}


def office_sheets(doc):
    view = doc.getCurrentController()
    unnamed = doc.getPropertyValue("UnnamedDatabaseRanges")
    sheets = []
    for index in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(index)
        view.setActiveSheet(sheet)
        freeze = ""
        if view.hasFrozenPanes():
            freeze = xlrd.cellname(view.getSplitRow(), view.getSplitColumn())
        ref = ""
        if unnamed.hasByTable(index):
            area = unnamed.getByTable(index)
            if area.AutoFilter:
                a = area.DataArea
                ref = (xlrd.cellname(a.StartRow, a.StartColumn) + ":" +
                       xlrd.cellname(a.EndRow, a.EndColumn))
        sheets.append({"name": sheet.Name, "freeze": freeze, "filter": ref})
    return sheets


def office_layout(path):
    import os
    import shutil
    import subprocess
    import tempfile
    import time

    import uno
    from com.sun.star.beans import PropertyValue

    def properties(**values):
        out = []
        for name, value in values.items():
            p = PropertyValue()
            p.Name, p.Value = name, value
            out.append(p)
        return tuple(out)

    def url(file):
        return uno.systemPathToFileUrl(os.path.abspath(file))

    folder = tempfile.mkdtemp()
    pipe = "read_workbook_%d" % os.getpid()
    office = subprocess.Popen(
        ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
         "-env:UserInstallation=" + url(os.path.join(folder, "profile")),
         "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        context = None
        for _ in range(1200):
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except Exception:
                time.sleep(0.1)
        desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        doc = desktop.loadComponentFromURL(url(path), "_blank", 0, properties(Hidden=True))
        opened = office_sheets(doc)
        # Headless, LibreOffice's view shows the panes of an .xlsx file but not those of an .xls
        # one, which it keeps in the document: its own .xlsx copy holds them either way.
        copy = os.path.join(folder, "copia.xlsx")
        doc.storeToURL(url(copy), properties(FilterName="Calc MS Excel 2007 XML"))
        for sheet, written in zip(opened, openpyxl.load_workbook(copy).worksheets):
            sheet["freeze"] = sheet["freeze"] or written.freeze_panes or ""
        ods = os.path.join(folder, "copia.ods")
        doc.storeToURL(url(ods), properties(FilterName="calc8"))
        doc.close(True)
        doc = desktop.loadComponentFromURL(url(ods), "_blank", 0, properties(Hidden=True))
        stored = office_sheets(doc)
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass  # the bridge goes with the office
        return {"sheets": opened, "ods": stored}
    finally:
        try:
            office.wait(timeout=60)
        except subprocess.TimeoutExpired:
            office.kill()
            office.wait()
        shutil.rmtree(folder, ignore_errors=True)


def xlsx_serial(path):
    import openpyxl.worksheet._reader as reader

    reader.from_excel = lambda value, *args, **kwargs: value
    cell = openpyxl.load_workbook(path).worksheets[0]["A1"]
    return {"v": cell.value, "date": cell.is_date}


def xls_serial(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    cell = book.sheet_by_index(0).cell(0, 0)
    return {"v": cell.value, "date": cell.ctype == xlrd.XL_CELL_DATE}


# runs: numbered records, sheet by sheet.

def record_runs(name, rows):
    head, first, last, count, wrong = None, None, None, 0, []
    for r, row in enumerate(rows, start=1):
        values = list(row) + [None, None]
        if head is None:
            head = [v for v in values[:2]]
            continue
        n = int(values[0]) if isinstance(values[0], (int, float)) else None
        if n is None or (last is not None and n != last + 1) or values[1] != "r%d" % n:
            if len(wrong) < 10:
                wrong.append(r)
        if n is not None:
            first = n if first is None else first
            last, count = n, count + 1
    return {"name": name, "head": head, "first": first, "last": last, "count": count,
            "wrong": wrong}


def xlsx_runs(path):
    book = openpyxl.load_workbook(path, read_only=True)
    sheets = [record_runs(s.title, s.iter_rows(values_only=True)) for s in book.worksheets]
    book.close()
    return {"sheets": sheets}


def xls_runs(path):
    book = xlrd.open_workbook(path)
    return {"sheets": [record_runs(s.name, (s.row_values(r) for r in range(s.nrows)))
                       for s in book.sheets()]}


def extension(path):
    return path.rsplit(".", 1)[-1].lower()


MODES = {
    "cells": {"xlsx": xlsx_cells, "xls": xls_cells},
    "summary": {"xls": xls_summary},
    "lines": {"xlsx": xlsx_lines, "xls": xls_lines},
    "serial": {"xlsx": xlsx_serial, "xls": xls_serial},
    "layout": {"xlsx": xlsx_layout, "xls": xls_layout},
    "office": {"xlsx": office_layout, "xls": office_layout},
    "runs": {"xlsx": xlsx_runs, "xls": xls_runs},
}


def main():
    if sys.argv[1:] == ["batch"]:
        paths = [line.rstrip("\n") for line in sys.stdin]
        json.dump(read_batch([p for p in paths if p]), sys.stdout)
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "calc":
        paths = [line.rstrip("\n") for line in sys.stdin]
        json.dump(calc_read(sys.argv[2], [p for p in paths if p]), sys.stdout)
        return 0
    if len(sys.argv) != 3 or sys.argv[1] not in MODES:
        sys.stderr.write(__doc__)
        return 2
    mode, path = sys.argv[1], sys.argv[2]
    reader = MODES[mode].get(extension(path))
    if reader is None:
        sys.stderr.write("%s: no %s reader for this kind of file\n" % (path, mode))
        return 2
    result = reader(path)
    if mode == "lines":
        print("\n".join(result))
    else:
        json.dump(result, sys.stdout)
    return 0


sys.exit(main())
