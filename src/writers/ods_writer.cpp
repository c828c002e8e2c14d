/*
 * Saves a workbook as an OpenDocument spreadsheet. Sheet sizes, sheet names and font names are
 * checked before the output is begun; cells are checked one by one while content.xml is streamed,
 * so a bad cell stops a save already under way. The styles are built from the workbook and the
 * sheets' layouts before the first part is written, because both styles.xml and content.xml draw
 * on them. The path and the current sheet's name are kept as members for the failure messages.
 */
#include "ods_writer.h"

#include <QString>
#include <cmath>
#include <ctime>
#include <set>

#include "automation/translation.h"
#include "ods_styles.h"
#include "ods_table.h"
#include "save_failure.h"
#include "surface/cell_address.h"
#include "temp_file.h"
#include "text_check.h"
#include "writers/text_encoding.h"
#include "xml_out.h"
#include "zip_writer.h"

namespace writers {

namespace {

constexpr uint32_t kMaxRows = surface::kOdsSheet.rows;
constexpr uint32_t kMaxCols = surface::kOdsSheet.cols;
// Worded as the end of a sentence: it follows the sheet or font name in checkNames() and "the
// text" in checkText().
constexpr const char* kNonCharacter = EXCELDATOS_TR_NOOP(
    "writers", "holds a character (U+FFFE or U+FFFF) that an .ods file cannot hold.");

// The first character of a text that XML cannot carry in any form, below U+0020 (tabs, line
// feeds and carriage returns it carries); 0 when there is none.
unsigned forbiddenControl(std::string_view text) {
    // Bytes of multi-byte UTF-8 characters are 0x80 or above, so a scan by bytes cannot take one
    // for a control character.
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return c;
    }
    return 0;
}

std::string codePoint(unsigned c) {
    char text[8];
    std::snprintf(text, sizeof text, "U+%04X", c);
    return text;
}

// A sheet name Calc takes: not empty, none of []*?:/\, no apostrophe at either end, each
// different from the others without regard to case.
bool validSheetName(const std::string& name) {
    // The empty test must stay first, since front() and back() are undefined on an empty string.
    // Uniqueness is left to checkNames().
    return !name.empty() && name.find_first_of("[]:*?/\\") == std::string::npos &&
           name.front() != '\'' && name.back() != '\'';
}

}  // namespace

void OdsWriter::save(const std::string& path) {
    // Set before the checks, which report their failures with it.
    path_ = path;
    warnings_.clear();
    checkLimits();
    checkNames();
    std::vector<OdsSheet> sheets;
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        sheets.push_back({book_.sheetName(sheet), book_.layout(sheet)});
        fitWindow(sheets.back().layout, kMaxRows, kMaxCols);
    }
    const OdsStyles styles(book_, [&] {
        std::vector<SheetLayout> layouts;
        for (const OdsSheet& sheet : sheets) layouts.push_back(sheet.layout);
        return layouts;
    }());
    TempFile temp(path);
    ZipWriter zip(temp);
    // OpenDocument wants mimetype as the first entry and uncompressed, so that the file type can
    // be read near the start of the file.
    zip.addStoredPart("mimetype", kOdsMimeType);
    zip.addPart("meta.xml", odsMetaXml(std::time(nullptr)));
    zip.addPart("settings.xml", odsSettingsXml(sheets, book_.activeSheet()));
    zip.addPart("styles.xml", odsStylesXml(styles));
    writeContent(zip, styles, sheets);
    zip.addPart("META-INF/manifest.xml", odsManifestXml());
    // The archive is completed before commit(), which comes last so that an exception on the way
    // skips it.
    zip.finish();
    temp.commit();
}

void OdsWriter::writeContent(ZipWriter& zip, const OdsStyles& styles,
                             const std::vector<OdsSheet>& sheets) {
    zip.beginPart("content.xml");
    XmlOut out([&](std::string_view bytes) { zip.write(bytes); });
    writeOdsContentStart(out, styles);
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        // The table keeps a view of sheetName_, so the member must not change until this table has
        // ended; failCell() reads it as well.
        sheetName_ = sheets[static_cast<size_t>(sheet)].name;
        OdsTable table(out, styles, sheets[static_cast<size_t>(sheet)].layout, sheetName_,
                       book_.lastCol(sheet));
        table.begin();
        book_.forEachCell(sheet, [&](const CellView& cell) { writeCell(table, cell); });
        table.end();
    }
    writeOdsContentEnd(out, sheets);
    // Bytes still buffered in out have to reach the zip part before it is closed.
    out.flush();
    zip.endPart();
}

void OdsWriter::checkLimits() const {
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        const std::string overflow = surface::sheetOverflow(
            book_.sheetName(sheet), book_.lastRow(sheet), book_.lastCol(sheet), surface::kOdsSheet);
        if (!overflow.empty()) throwSaveFailure(path_, overflow);
    }
}

void OdsWriter::checkNames() const {
    auto check = [&](const char* what, const std::string& name) {
        // One fault is reported per name, invalid UTF-8 first. A control character reported by
        // examine() is a fault here, while checkText() lets some through.
        const TextContent content = examine(name);
        const char* fault = !content.valid ? EXCELDATOS_TR_NOOP("writers", "is not valid UTF-8.")
                            : content.control
                                ? EXCELDATOS_TR_NOOP("writers", "contains a control character.")
                            : content.nonCharacter ? kNonCharacter
                                                   : nullptr;
        if (fault)
            throwSaveFailure(
                path_, automation::arg(EXCELDATOS_TR("writers", "%1 '%2' %3"),
                                       {automation::translate("writers", what), printable(name),
                                        automation::translate("writers", fault)}));
    };
    std::set<QString> names;
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        const std::string name = book_.sheetName(sheet);
        // Runs first so that the case folding below works on valid UTF-8. "Data" and "DATA" fold
        // to the same string, so the second insert fails and the name is refused.
        check(EXCELDATOS_TR_NOOP("writers", "the sheet name"), name);
        if (!validSheetName(name) ||
            !names.insert(QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded())
                 .second) {
            throwSaveFailure(
                path_, automation::arg(
                           EXCELDATOS_TR("writers", "the sheet name '%1' is not valid."), {name}));
        }
    }
    // Font names are checked for every workbook style, whether or not a cell uses it.
    for (uint32_t style = 0; style < book_.styleCount(); ++style) {
        check(EXCELDATOS_TR_NOOP("writers", "the font name"), book_.style(style).font.name);
    }
}

void OdsWriter::failCell(const CellView& cell, const std::string& reason) const {
    writers::failCell(cell, sheetName_, path_, reason);
}

void OdsWriter::writeCell(OdsTable& table, const CellView& cell) {
    // Rows and columns count from 1. Row 0 has to be caught here because OdsTable::moveToRow()
    // takes it as the end of the table, and column 0 would wrap the table's unsigned gap count.
    if (cell.row < 1 || cell.row > kMaxRows || cell.col < 1 || cell.col > kMaxCols) {
        failCell(cell, EXCELDATOS_TR("writers",
                                     "the cell is outside the 1,048,576 rows and 16,384 "
                                     "columns of a sheet."));
    }
    switch (cell.kind) {
        case CellKind::Empty:
            table.empty(cell.row, cell.col, cell.style);
            break;
        case CellKind::Number:
        case CellKind::Date:
            if (!std::isfinite(cell.number))
                failCell(cell, EXCELDATOS_TR("writers", "the number is infinite or undefined."));
            if (cell.kind == CellKind::Date)
                table.date(cell.row, cell.col, cell.style, cell.number);
            else
                table.number(cell.row, cell.col, cell.style, cell.number);
            break;
        case CellKind::Boolean:
            table.boolean(cell.row, cell.col, cell.style, cell.boolean);
            break;
        case CellKind::Text:
            checkText(cell);
            // An empty text is an empty cell to the readers.
            if (cell.text.empty()) return table.empty(cell.row, cell.col, cell.style);
            table.text(cell.row, cell.col, cell.style, cell.text);
            break;
    }
}

// The text is UTF-8 and holds only characters XML carries.
void OdsWriter::checkText(const CellView& cell) const {
    const TextContent content = examine(cell.text);
    if (!content.valid) failCell(cell, EXCELDATOS_TR("writers", "the text is not valid UTF-8."));
    if (content.nonCharacter)
        failCell(cell, automation::arg(EXCELDATOS_TR("writers", "the text %1"),
                                       {automation::translate("writers", kNonCharacter)}));
    // The flag alone does not fail the cell: tabs, line feeds and carriage returns are allowed, so
    // forbiddenControl() looks for the first control character that is none of these.
    if (content.control) {
        if (const unsigned c = forbiddenControl(cell.text))
            failCell(cell, automation::arg(EXCELDATOS_TR("writers",
                                                         "the text holds a control "
                                                         "character (%1) that an .ods "
                                                         "file cannot hold."),
                                           {codePoint(c)}));
    }
}

}  // namespace writers
