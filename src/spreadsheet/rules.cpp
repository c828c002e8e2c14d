/*
 * Gathers the checks and name rules shared by the spreadsheet objects. Broken rules end in fail,
 * which throws an AutomationError, so code after a failed check does not run.
 */
#include "spreadsheet/rules.h"

#include <algorithm>
#include <cctype>

#include <QString>

#include "automation/error.h"
#include "writers/text_encoding.h"

namespace spreadsheet {

void fail(const std::string& message) {
    throw automation::AutomationError(automation::ErrorCode::Failed, message);
}

// Call it only when the row or the column is known to be out of range: the row is tested, and if
// it is fine the column is blamed without a test.
void cellOutside(int32_t row, int32_t col) {
    if (row < 1 || row > kMaxRows)
        fail("Row " + std::to_string(row) + " is outside the worksheet (1 to 1048576)");
    fail("Column " + std::to_string(col) + " is outside the worksheet (1 to 16384)");
}

void checkSheetName(std::string_view name) {
    std::string quoted = "'" + std::string(name) + "'";
    // Length is counted in UTF-16 units, not in bytes, so accented letters do not use up the limit
    // faster.
    size_t n = utf16Length(name);
    if (n == 0) fail("A sheet name cannot be empty");
    if (n > kMaxSheetNameLength) fail("The sheet name " + quoted + " is longer than 31 characters");
    if (name.find_first_of("[]:*?/\\") != std::string_view::npos)
        fail("The sheet name " + quoted + " contains one of the characters [ ] : * ? / \\");
    // front and back need a name that is not empty, which the first check has ensured.
    if (name.front() == '\'' || name.back() == '\'')
        fail("The sheet name " + quoted + " cannot start or end with an apostrophe");
}

namespace {
// Bytes are compared as unsigned, since with a signed char the bytes of accented UTF-8 letters
// would be negative and be cut off as blanks.
std::string_view trimmedName(std::string_view name) {
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= 32) name.remove_prefix(1);
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) name.remove_suffix(1);
    return name;
}
}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    a = trimmedName(a);
    b = trimmedName(b);
    // Equal bytes settle the common case without building two QStrings.
    if (a == b) return true;
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                        Qt::CaseInsensitive) == 0;
}

// Row 5 and column 3 give "C5", or "$C$5" when absolute.
std::string cellAddress(int32_t row, int32_t col, bool absolute) {
    std::string d = absolute ? "$" : "";
    return d + columnName(col) + d + std::to_string(row);
}

}  // namespace spreadsheet
