"""Runs the export_table example on a copy of a dBase table of text fields and checks the saved
workbook with openpyxl: the sheet and the title are named after the table, the header row holds
the field names and each record is one row holding the table's texts.

usage: check_example.py EXPORT_TABLE TABLE.dbf"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import openpyxl


def read_dbf(path):
    """The field names and the texts of the records that are not deleted (cp1252, no padding)."""
    data = open(path, "rb").read()
    count, header, length = struct.unpack("<IHH", data[4:12])
    fields = []
    for pos in range(32, header - 1, 32):
        if data[pos] == 0x0D:
            break
        fields.append((data[pos:pos + 11].split(b"\0")[0].decode("ascii"), data[pos + 16]))
    records = []
    for i in range(count):
        record = data[header + i * length:header + (i + 1) * length]
        if record[:1] == b"*":
            continue
        offset, values = 1, []
        for _, width in fields:
            text = record[offset:offset + width].decode("cp1252").rstrip(" \0")
            values.append(text or None)
            offset += width
        records.append(values)
    return [name for name, _ in fields], records


def main(program, table):
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, os.path.basename(table))
        shutil.copy(table, copy)
        output = os.path.join(folder, "out.xlsx")
        run = subprocess.run([program, copy, output], capture_output=True, text=True)
        assert run.returncode == 0, "exit status %d: %s" % (run.returncode, run.stderr)
        assert os.path.isfile(output), "no workbook at " + output

        names, records = read_dbf(copy)
        title = os.path.splitext(os.path.basename(table))[0]
        sheet = openpyxl.load_workbook(output).active
        rows = [list(row) for row in sheet.iter_rows(values_only=True)]
        assert sheet.title == title, sheet.title
        assert rows[0][0] == title, rows[0]
        assert rows[1] == names, rows[1]
        assert rows[2:] == records, "records differ: %s" % rows[2:4]
        assert ("%d records exported" % len(records)) in run.stdout, run.stdout


if __name__ == "__main__":
    main(*sys.argv[1:])
