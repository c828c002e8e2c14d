#include "text_check.h"

#include "save_failure.h"
#include "writers/text_encoding.h"

namespace writers {

namespace {

constexpr const char* kNotUtf8 = "is not valid UTF-8.";
constexpr const char* kNonCharacter =
    "holds a character (U+FFFE or U+FFFF) that an .xlsx file "
    "cannot hold.";

// The fault of a name, or nullptr when it has none.
const char* nameFault(const std::string& name, TextLimit limit) {
    const TextContent content = examine(name);
    if (!content.valid) return kNotUtf8;
    if (content.control) return "contains a control character.";
    if (content.nonCharacter && limit == TextLimit::Xml) return kNonCharacter;
    return nullptr;
}

void checkName(const char* what, const std::string& name, const std::string& path,
               TextLimit limit) {
    if (const char* fault = nameFault(name, limit)) {
        throwSaveFailure(path, std::string(what) + " '" + printable(name) + "' " + fault);
    }
}

}  // namespace

void checkNames(const WorkbookSource& book, const std::string& path, TextLimit limit) {
    for (int sheet = 0; sheet < book.sheetCount(); ++sheet) {
        checkName("the sheet name", book.sheetName(sheet), path, limit);
    }
    for (uint32_t style = 0; style < book.styleCount(); ++style) {
        checkName("the font name", book.style(style).font.name, path, limit);
    }
}

void checkCellText(const CellView& cell, const std::string& sheetName, const std::string& path,
                   TextLimit limit) {
    const TextContent content = examine(cell.text);
    if (!content.valid) failCell(cell, sheetName, path, std::string("the text ") + kNotUtf8);
    if (content.nonCharacter && limit == TextLimit::Xml) {
        failCell(cell, sheetName, path, std::string("the text ") + kNonCharacter);
    }
}

void checkCellLength(const CellView& cell, const std::string& sheetName, const std::string& path) {
    if (cell.text.size() <= kMaxCellTextLength) return;
    const size_t length = utf16Length(cell.text);
    if (length > kMaxCellTextLength)
        failCell(cell, sheetName, path,
                 "the text has " + groupedCount(length) + " characters, more than the " +
                     groupedCount(kMaxCellTextLength) + " a cell of this file holds.");
}

std::string cellName(uint32_t row, uint32_t col) {
    std::string letters;
    for (uint32_t n = col; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letters + std::to_string(row);
}

void failCell(const CellView& cell, const std::string& sheetName, const std::string& path,
              const std::string& reason) {
    throwSaveFailure(path, "cell " + cellName(cell.row, cell.col) + " of sheet '" +
                               printable(sheetName) + "': " + reason);
}

}  // namespace writers
