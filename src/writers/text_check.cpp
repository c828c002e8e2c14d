/*
 * Checks the texts of a workbook and turns the first fault found into a save failure. Names go
 * through checkNames(), sheets first and fonts second; cells go one at a time through
 * checkCellText() and checkCellLength(). Both cell checks end in failCell(), which puts the cell's
 * address and sheet name before the reason.
 */
#include "text_check.h"

#include "automation/translation.h"
#include "save_failure.h"
#include "writers/text_encoding.h"

namespace writers {

namespace {

constexpr const char* kNotUtf8 = EXCELDATOS_TR_NOOP("writers", "is not valid UTF-8.");
constexpr const char* kNonCharacter = EXCELDATOS_TR_NOOP(
    "writers", "holds a character (U+FFFE or U+FFFF) that an .xlsx file cannot hold.");

// The fault of a name, or nullptr when it has none.
const char* nameFault(const std::string& name, TextLimit limit) {
    // A name with several faults reports the first in this order: broken UTF-8, a control
    // character, then U+FFFE or U+FFFF, which matters for the Xml limit alone.
    const TextContent content = examine(name);
    if (!content.valid) return kNotUtf8;
    if (content.control) return EXCELDATOS_TR_NOOP("writers", "contains a control character.");
    if (content.nonCharacter && limit == TextLimit::Xml) return kNonCharacter;
    return nullptr;
}

void checkName(const char* what, const std::string& name, const std::string& path,
               TextLimit limit) {
    if (const char* fault = nameFault(name, limit)) {
        // printable() escapes malformed bytes, so the message stays readable even when the name is
        // not valid UTF-8.
        throwSaveFailure(path,
                         automation::arg(EXCELDATOS_TR("writers", "%1 '%2' %3"),
                                         {automation::translate("writers", what), printable(name),
                                          automation::translate("writers", fault)}));
    }
}

}  // namespace

void checkNames(const WorkbookSource& book, const std::string& path, TextLimit limit) {
    for (int sheet = 0; sheet < book.sheetCount(); ++sheet) {
        checkName(EXCELDATOS_TR_NOOP("writers", "the sheet name"), book.sheetName(sheet), path,
                  limit);
    }
    for (uint32_t style = 0; style < book.styleCount(); ++style) {
        checkName(EXCELDATOS_TR_NOOP("writers", "the font name"), book.style(style).font.name, path,
                  limit);
    }
}

void checkCellText(const CellView& cell, const std::string& sheetName, const std::string& path,
                   TextLimit limit) {
    // Control characters pass here, unlike in names: content.control is not looked at.
    const TextContent content = examine(cell.text);
    if (!content.valid)
        failCell(cell, sheetName, path,
                 automation::arg(EXCELDATOS_TR("writers", "the text %1"),
                                 {automation::translate("writers", kNotUtf8)}));
    if (content.nonCharacter && limit == TextLimit::Xml) {
        failCell(cell, sheetName, path,
                 automation::arg(EXCELDATOS_TR("writers", "the text %1"),
                                 {automation::translate("writers", kNonCharacter)}));
    }
}

void checkCellLength(const CellView& cell, const std::string& sheetName, const std::string& path) {
    // The byte count can settle this without decoding: a text never has more UTF-16 units than
    // UTF-8 bytes, as a single unit takes at least one byte and a pair takes four.
    if (cell.text.size() <= kMaxCellTextLength) return;
    const size_t length = utf16Length(cell.text);
    if (length > kMaxCellTextLength)
        failCell(cell, sheetName, path,
                 automation::arg(EXCELDATOS_TR("writers",
                                               "the text has %1 characters, more than "
                                               "the %2 a cell of this file holds."),
                                 {groupedCount(length), groupedCount(kMaxCellTextLength)}));
}

std::string cellName(uint32_t row, uint32_t col) {
    std::string letters;
    // Base 26 without a zero digit, hence the n - 1 in both places. Column 28 gives 27 % 26 = 1,
    // 'B', then n = 27 / 26 = 1 gives 'A', so the letters are AB.
    for (uint32_t n = col; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letters + std::to_string(row);
}

void failCell(const CellView& cell, const std::string& sheetName, const std::string& path,
              const std::string& reason) {
    throwSaveFailure(path,
                     automation::arg(EXCELDATOS_TR("writers", "cell %1 of sheet '%2': %3"),
                                     {cellName(cell.row, cell.col), printable(sheetName), reason}));
}

}  // namespace writers
