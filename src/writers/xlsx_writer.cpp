/*
 * Saves a workbook as an .xlsx package. save() checks limits and names first, then streams the
 * parts through a ZipWriter into a temporary file, which it commits last. Each cell goes from the
 * source's visit to writeCell, then through SheetXml and XmlOut into the zip. Writing cells also
 * registers their formats in styles_, so the styles part has to follow the sheets. path_,
 * sheetName_ and earlyDates_ are set before the cells are visited, for use in messages and
 * warnings.
 */
#include "xlsx_writer.h"

#include <QString>
#include <cmath>
#include <ctime>
#include <set>

#include "automation/dates.h"
#include "automation/translation.h"
#include "save_failure.h"
#include "style_mapping.h"
#include "surface/cell_address.h"
#include "temp_file.h"
#include "text_check.h"
#include "writers/text_encoding.h"
#include "xlsx_parts.h"
#include "xlsx_sheet.h"
#include "xml_out.h"
#include "zip_writer.h"

namespace writers {

namespace {

constexpr uint32_t kMaxRows = surface::kXlsxSheet.rows;
constexpr uint32_t kMaxCols = surface::kXlsxSheet.cols;
constexpr size_t kMaxSheetNameLength = 31;
constexpr size_t kSmallPartBuffer = 64 * 1024;

// The length is counted in UTF-16 units, so 16 characters beyond U+FFFF make 32 and are refused.
// Testing it first also keeps front() and back() from being called on an empty string.
bool validSheetName(const std::string& name) {
    const size_t length = utf16Length(name);
    return length > 0 && length <= kMaxSheetNameLength &&
           name.find_first_of("[]:*?/\\") == std::string::npos && name.front() != '\'' &&
           name.back() != '\'';
}

// Sheets count from 0 in the program and from 1 in the package: sheet 0 is
// xl/worksheets/sheet1.xml.
std::string partOfSheet(int sheet) {
    return "xl/worksheets/sheet" + std::to_string(sheet + 1) + ".xml";
}

}  // namespace

void XlsxWriter::save(const std::string& path) {
    path_ = path;
    warnings_.clear();
    checkLimits();
    checkNames(book_, path, TextLimit::Xml);
    checkSheetNames();
    std::vector<PackageSheet> sheets;
    // The layouts are gathered before any part is written because the workbook parts take the
    // whole list; writeSheet then uses the same fitted layouts.
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        sheets.push_back({book_.sheetName(sheet), book_.layout(sheet)});
        fitWindow(sheets.back().layout, kMaxRows, kMaxCols);
    }
    // temp must outlive zip: ZipWriter keeps a reference to it, and its worker threads may write
    // to it until its destructor joins them.
    TempFile temp(path);
    ZipWriter zip(temp);
    writeWorkbookParts(zip, sheets);
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        writeSheet(zip, sheet, sheets[static_cast<size_t>(sheet)].layout);
    }
    writeStyles(zip);
    // finish() writes the central directory, so it has to come before the commit. An exception in
    // an earlier step skips both.
    zip.finish();
    temp.commit();
}

void XlsxWriter::writeWorkbookParts(ZipWriter& zip, const std::vector<PackageSheet>& sheets) {
    zip.addPart("[Content_Types].xml", contentTypesXml(sheets.size()));
    zip.addPart("_rels/.rels", packageRelsXml());
    zip.addPart("docProps/app.xml", appXml(sheets));
    zip.addPart("docProps/core.xml", coreXml(std::time(nullptr)));
    zip.addPart("xl/workbook.xml", workbookXml(sheets, book_.activeSheet()));
    zip.addPart("xl/_rels/workbook.xml.rels", workbookRelsXml(sheets.size()));
}

// The formats are known once every cell is written: their part comes last.
void XlsxWriter::writeStyles(ZipWriter& zip) {
    std::string styles;
    XmlOut out([&](std::string_view bytes) { styles.append(bytes); }, kSmallPartBuffer);
    styles_.write(out);
    // XmlOut does not flush when destroyed; without this call the end of the styles would be
    // missing from the part.
    out.flush();
    zip.addPart("xl/styles.xml", styles);
}

void XlsxWriter::checkLimits() const {
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        const std::string overflow =
            surface::sheetOverflow(book_.sheetName(sheet), book_.lastRow(sheet),
                                   book_.lastCol(sheet), surface::kXlsxSheet);
        if (!overflow.empty()) throwSaveFailure(path_, overflow);
    }
}

// The names a file may give a sheet: from 1 to 31 characters, none of []:*?/\, no apostrophe
// at either end, each different from the others without regard to case.
void XlsxWriter::checkSheetNames() const {
    std::set<QString> names;
    for (int sheet = 0; sheet < book_.sheetCount(); ++sheet) {
        const std::string name = book_.sheetName(sheet);
        // Only a valid name reaches the set, and a failed insert means a duplicate: "Data" and
        // "DATA" both fold to "data", so the second is refused.
        if (!validSheetName(name) ||
            !names.insert(QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded())
                 .second) {
            throwSaveFailure(
                path_, automation::arg(
                           EXCELDATOS_TR("writers", "the sheet name '%1' is not valid."), {name}));
        }
    }
}

void XlsxWriter::writeSheet(ZipWriter& zip, int sheet, const SheetLayout& layout) {
    sheetName_ = book_.sheetName(sheet);
    earlyDates_ = false;
    zip.beginPart(partOfSheet(sheet));
    XmlOut out([&](std::string_view bytes) { zip.write(bytes); });
    // The callback lets SheetXml turn a style into a format index through the same table as the
    // cells, without the date format.
    SheetXml xml(out, layout, book_.lastRow(sheet), book_.lastCol(sheet),
                 sheet == book_.activeSheet(),
                 [&](uint32_t style) { return styles_.format(style, false); });
    xml.begin();
    book_.forEachCell(sheet, [&](const CellView& cell) { writeCell(xml, cell); });
    xml.end();
    // Up to a buffer's worth of XML is still in out; it must reach the zip before endPart() closes
    // the part.
    out.flush();
    zip.endPart();
    if (earlyDates_) warnings_.push_back(earlyDatesWarning(path_, sheetName_));
}

void XlsxWriter::failCell(const CellView& cell, const std::string& reason) const {
    // The qualifier selects the free function; the bare name would find this member instead.
    writers::failCell(cell, sheetName_, path_, reason);
}

void XlsxWriter::writeCell(SheetXml& xml, const CellView& cell) {
    // Rows and columns count from 1. checkLimits() saw only the last row and column the source
    // reports, so each visited cell is held to the bounds here.
    if (cell.row < 1 || cell.row > kMaxRows || cell.col < 1 || cell.col > kMaxCols) {
        failCell(cell, EXCELDATOS_TR("writers",
                                     "the cell is outside the 1,048,576 rows and 16,384 "
                                     "columns of a sheet."));
    }
    const bool date = cell.kind == CellKind::Date;
    switch (cell.kind) {
        case CellKind::Empty:
            xml.empty(cell.row, cell.col, styles_.format(cell.style, false));
            break;
        case CellKind::Number:
        case CellKind::Date:
            if (!std::isfinite(cell.number))
                failCell(cell, EXCELDATOS_TR("writers", "the number is infinite or undefined."));
            // Leaves before the date format is asked for, so a date written as text does not
            // register one.
            if (date && !fileHoldsDate(cell.number)) return writeEarlyDate(xml, cell);
            xml.number(cell.row, cell.col, styles_.format(cell.style, date),
                       date ? fileDateSerial(cell.number) : cell.number);
            break;
        case CellKind::Boolean:
            xml.boolean(cell.row, cell.col, styles_.format(cell.style, false), cell.boolean);
            break;
        case CellKind::Text:
            writeText(xml, cell);
            break;
    }
}

void XlsxWriter::writeText(SheetXml& xml, const CellView& cell) {
    checkCellLength(cell, sheetName_, path_);
    checkCellText(cell, sheetName_, path_, TextLimit::Utf8);
    // An empty text is an empty cell to the readers.
    if (cell.text.empty()) return xml.empty(cell.row, cell.col, styles_.format(cell.style, false));
    xml.text(cell.row, cell.col, styles_.format(cell.style, false), cell.text);
}

// A date the file cannot hold as a date, as its text in the cell's style without the date format.
void XlsxWriter::writeEarlyDate(SheetXml& xml, const CellView& cell) {
    // Only noted here: writeSheet adds one warning after the sheet's last cell, however many dates
    // were affected.
    earlyDates_ = true;
    xml.text(cell.row, cell.col, styles_.format(cell.style, false),
             automation::isoDateText(cell.number));
}

}  // namespace writers
