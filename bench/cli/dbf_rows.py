"""Rows of a dBase III table (C, N and D fields, cp1252) for the Python exporters of the
benchmark: the field names, then one list of values per record that is not deleted."""
import datetime
import struct


def read(path):
    f = open(path, "rb")
    head = f.read(32)
    count, header_length, record_length = struct.unpack("<IHH", head[4:12])
    fields, offset = [], 1
    while f.tell() + 32 <= header_length:
        d = f.read(32)
        if d[0] == 0x0D:
            break
        fields.append((d[:11].split(b"\0")[0].decode("ascii"), chr(d[11]), offset, d[16]))
        offset += d[16]
    f.seek(header_length)
    names = [name for name, _, _, _ in fields]
    return names, _records(f, count, record_length, fields)


def _records(f, count, record_length, fields):
    with f:
        yield from _rows(f, count, record_length, fields)


def _rows(f, count, record_length, fields):
    for _ in range(count):
        rec = f.read(record_length)
        if len(rec) < record_length:
            return
        if rec[0:1] == b"*":
            continue
        row = []
        for _, kind, at, length in fields:
            raw = rec[at:at + length]
            if kind in "NF":
                raw = raw.strip()
                row.append(float(raw) if raw else None)
            elif kind == "D":
                row.append(datetime.date(int(raw[:4]), int(raw[4:6]), int(raw[6:8]))
                           if raw[:1].isdigit() else None)
            else:
                row.append(raw.rstrip(b" \0").decode("cp1252"))
        yield row
