"""Fails when a translation is not complete and current: an entry left unfinished, or the
sources holding messages the .ts lacks or no longer holding some it has.

check_translations.py LUPDATE SOURCES TS... -- LUPDATE_OPTIONS...
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def unfinished(ts):
    """The source texts of the entries not translated yet, or kept for removed messages."""
    found = []
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "unfinished"
            if kind in ("unfinished", "vanished", "obsolete") or not (translation.text or ""):
                found.append(f"{name}: {message.findtext('source')!r} ({kind or 'empty'})")
    return found


def main():
    lupdate, sources = sys.argv[1], sys.argv[2]
    split = sys.argv.index("--")
    ts_files, options = sys.argv[3:split], sys.argv[split + 1:]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for ts in ts_files:
            copy = os.path.join(tmp, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            subprocess.run([lupdate, *options, sources, "-ts", copy], check=True,
                           capture_output=True)
            for entry in unfinished(copy):
                failures.append(f"{os.path.basename(ts)}: {entry}")
            if not failures and not filecmp.cmp(ts, copy, shallow=False):
                failures.append(f"{os.path.basename(ts)} is not current with the sources")
    for failure in failures:
        print(failure)
    if failures:
        print("Run `make translations`, translate the entries marked unfinished, and build.")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
