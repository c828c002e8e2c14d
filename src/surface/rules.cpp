/*
 * Turns broken spreadsheet rules into AutomationErrors with translated messages, and holds the
 * name comparison and index lookup that go with them. Functions that only raise an error build
 * their text and throw, mostly through fail; the check functions test a value first and return
 * normally when it is acceptable. A few helpers also hand back a result, such as a 0-based
 * position or a normalized number format. Nothing here keeps state between calls, so a caller can
 * run a check before it changes a document and leave the document untouched when the check throws.
 */
#include "surface/rules.h"

#include <QString>

#include "automation/error.h"
#include "automation/translation.h"
#include "automation/variant.h"

namespace surface {

namespace {
// Decodes UTF-8, so the length of the result counts UTF-16 code units rather than bytes.
QString toQString(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The result is a view into the caller's characters, so it must not outlive them. The cast matters
// where char is signed: the bytes of a non-ASCII UTF-8 letter would be negative there, compare as
// below 32 and be cut off.
std::string_view trimmedName(std::string_view name) {
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= 32) name.remove_prefix(1);
    while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) name.remove_suffix(1);
    return name;
}
}  // namespace

void fail(const std::string& message) {
    throw automation::AutomationError(automation::ErrorCode::Failed, message);
}

// Thrown directly rather than through fail, which would give it the generic Failed code instead of
// Disconnected.
void disconnected(const std::string& reason) {
    std::string message =
        reason.empty()
            ? EXCELDATOS_TR("surface", "The object invoked has disconnected from its clients")
            : automation::arg(
                  EXCELDATOS_TR("surface",
                                "The object invoked has disconnected from its clients: %1"),
                  {reason});
    throw automation::AutomationError(automation::ErrorCode::Disconnected, message);
}

void noFileName() {
    fail(EXCELDATOS_TR("surface", "SaveAs needs a file name"));
}

void autoFilterModeOnlyOff() {
    fail(EXCELDATOS_TR("surface",
                       "AutoFilterMode can only be set to False: use a range's AutoFilter to add a "
                       "filter"));
}

void rangeOfAnotherSheet(std::string_view member) {
    fail(automation::arg(EXCELDATOS_TR("surface", "%1 takes ranges of its own worksheet"),
                         {member}));
}

void notACellAddress(std::string_view text) {
    fail(automation::arg(EXCELDATOS_TR("surface", "'%1' is not a cell address"), {text}));
}

void notColumns(std::string_view text) {
    fail(automation::arg(EXCELDATOS_TR("surface", "'%1' does not name columns"), {text}));
}

void notRows(std::string_view text) {
    fail(automation::arg(EXCELDATOS_TR("surface", "'%1' does not name rows"), {text}));
}

// Call this only when isCell is false. The row is tested first, so row 0 with column 20000 reports
// the row; once the row proves valid, the column is blamed without another test.
void cellOutside(int32_t row, int32_t col) {
    if (row < 1 || row > kMaxRows)
        fail(automation::arg(
            EXCELDATOS_TR("surface", "Row %1 is outside the worksheet (1 to 1048576)"),
            {std::to_string(row)}));
    fail(
        automation::arg(EXCELDATOS_TR("surface", "Column %1 is outside the worksheet (1 to 16384)"),
                        {std::to_string(col)}));
}

std::string cellAddress(int32_t row, int32_t col, bool absolute) {
    std::string d = absolute ? "$" : "";
    return d + columnName(col) + d + std::to_string(row);
}

void notFinite(bool date) {
    fail(date ? EXCELDATOS_TR("surface", "A cell cannot hold an undefined date")
              : EXCELDATOS_TR("surface", "A cell cannot hold an infinite or undefined number"));
}

// Carries TypeMismatch, so it bypasses fail and its generic code.
void objectInCell() {
    throw automation::AutomationError(
        automation::ErrorCode::TypeMismatch,
        EXCELDATOS_TR("surface", "A cell cannot hold an automation object"));
}

void checkSheetName(std::string_view name) {
    // The limit is in UTF-16 code units, so a character outside the Basic Multilingual Plane, such
    // as an emoji, counts as two of the 31.
    auto n = static_cast<size_t>(toQString(name).size());
    if (n == 0) fail(EXCELDATOS_TR("surface", "A sheet name cannot be empty"));
    if (n > kMaxSheetNameLength)
        fail(automation::arg(
            EXCELDATOS_TR("surface", "The sheet name '%1' is longer than %2 characters"),
            {name, std::to_string(kMaxSheetNameLength)}));
    // A search by bytes is enough: the forbidden characters are ASCII, and no byte of a multi-byte
    // UTF-8 sequence has an ASCII value.
    if (name.find_first_of(kSheetNameForbidden) != std::string_view::npos)
        fail(automation::arg(
            EXCELDATOS_TR("surface",
                          "The sheet name '%1' contains one of the characters [ ] : * ? / \\"),
            {name}));
    // front and back need a non-empty name, which the length test above has already ensured.
    if (name.front() == '\'' || name.back() == '\'')
        fail(automation::arg(
            EXCELDATOS_TR("surface", "The sheet name '%1' cannot start or end with an apostrophe"),
            {name}));
}

void sheetExists(std::string_view name, std::string_view workbook) {
    fail(automation::arg(
        EXCELDATOS_TR("surface", "A sheet named '%1' already exists in the workbook '%2'"),
        {name, workbook}));
}

void notASheetOf(size_t argument, std::string_view workbook) {
    fail(automation::arg(
        EXCELDATOS_TR("surface", "Argument %1 of 'Add' must be a sheet of the workbook '%2'"),
        {std::to_string(argument), workbook}));
}

// Only joins stem and number; whether the name is already taken is left to the caller.
std::string sheetName(int n, std::string_view stem) {
    return std::string(stem) + std::to_string(n);
}

bool sameName(std::string_view a, std::string_view b) {
    a = trimmedName(a);
    b = trimmedName(b);
    // Identical bytes settle the common case without building two QStrings. Two names made only of
    // blanks are both empty by now and so match.
    if (a == b) return true;
    return toQString(a).compare(toQString(b), Qt::CaseInsensitive) == 0;
}

int itemIndex(const automation::Args& args, std::string_view member, int count,
              const std::function<int(std::string_view)>& findByName, const char* what) {
    automation::expectArgs(args, 1, 1, member);
    // A string is always looked up as a name, even if it holds digits: "2" means the item called
    // 2, not the second one.
    if (args[0].isString()) {
        int i = findByName(args[0].asString());
        if (i < 0)
            fail(automation::arg(
                EXCELDATOS_TR("surface", "Subscript out of range: there is no %1 named '%2'"),
                {automation::translate("surface", what), args[0].asString()}));
        return i;
    }
    int32_t n = automation::intArg(args, 0, member);
    // With a count of 3, the numbers 1 to 3 give positions 0 to 2, while 0 and 4 throw. An empty
    // collection refuses every number.
    if (n < 1 || n > count)
        fail(automation::arg(
            EXCELDATOS_TR("surface", "Subscript out of range: there is no %1 %2 (there are %3)"),
            {automation::translate("surface", what), std::to_string(n), std::to_string(count)}));
    return n - 1;
}

// The count is 64-bit because a whole worksheet has 1048576 * 16384 = 17179869184 cells, too many
// for an int32_t.
void tooManyToRead(int64_t cells) {
    fail(automation::arg(
        EXCELDATOS_TR("surface",
                      "The value of %1 cells cannot be read at once: read it cell by cell"),
        {std::to_string(cells)}));
}

void noLine(const char* what, int32_t i) {
    fail(automation::arg(EXCELDATOS_TR("surface", "There is no %1 %2 in the range"),
                         {automation::translate("surface", what), std::to_string(i)}));
}

void autoFitNeedsLines() {
    fail(EXCELDATOS_TR("surface",
                       "AutoFit needs whole columns or rows, or a range's Columns or Rows"));
}

void checkColumnWidth(double width, const automation::Variant& given) {
    // Written as a negated range so that NaN, for which every comparison is false, is refused too;
    // width < 0 || width > kMaxColumnWidth would let it through. The given variant serves only to
    // show the caller's own value in the message.
    if (!(width >= 0 && width <= kMaxColumnWidth))
        fail(automation::arg(
            EXCELDATOS_TR("surface", "A column width must be between 0 and 255 characters, not %1"),
            {given.toString()}));
}

void checkRowHeight(double height, const automation::Variant& given) {
    if (!(height >= 0 && height <= kMaxRowHeight))
        fail(automation::arg(
            EXCELDATOS_TR("surface", "A row height must be between 0 and 409 points, not %1"),
            {given.toString()}));
}

// Both limits are themselves allowed.
void checkBetween(int32_t value, int32_t low, int32_t high, std::string_view member) {
    if (value < low || value > high)
        fail(automation::arg(
            EXCELDATOS_TR("surface", "%1 must be between %2 and %3, not %4"),
            {member, std::to_string(low), std::to_string(high), std::to_string(value)}));
}

// Returns the count unchanged, so the check can stand inside an assignment.
int32_t checkSheetsInNewWorkbook(int32_t count) {
    checkBetween(count, 1, kMaxSheetsInNewWorkbook, "SheetsInNewWorkbook");
    return count;
}

void checkFontName(std::string_view name) {
    if (name.empty() || name.size() > 255) [[unlikely]]
        fail(automation::arg(EXCELDATOS_TR("surface", "'%1' is not a font name"), {name}));
}

std::string checkNumberFormat(std::string_view code) {
    if (code.size() > 255) [[unlikely]]
        fail(automation::arg(
            EXCELDATOS_TR("surface", "A number format has at most 255 characters, not %1"),
            {std::to_string(code.size())}));
    // sameName ignores case but also trims blanks, so the length test limits the match to the bare
    // word: "GENERAL" becomes the empty code, while " General " is kept as a custom format.
    if (code.size() == 7 && sameName(code, "General")) return {};
    return std::string(code);
}

void checkFontSize(double size, const automation::Variant& given) {
    // The negated range refuses NaN here as well.
    if (!(size >= 1 && size <= 409))
        fail(automation::arg(
            EXCELDATOS_TR("surface", "A font size must be between 1 and 409 points, not %1"),
            {given.toString()}));
}

int edgeOf(int32_t index) {
    if (index < 7 || index > 10)
        fail(automation::arg(
            EXCELDATOS_TR(
                "surface",
                "Borders takes 7 (left), 8 (top), 9 (bottom) or 10 (right) for a cell, not %1"),
            {std::to_string(index)}));
    // Shifts the classic codes 7 to 10 onto 0 to 3, so 9 (bottom) gives 2.
    return index - 7;
}

void checkLineStyle(int32_t code) {
    // Besides the four named styles, -4142 is accepted, the same number as kNone in colors.h.
    if (code != kContinuous && code != kDash && code != kDot && code != kDouble && code != -4142)
        fail(automation::arg(
            EXCELDATOS_TR("surface", "LineStyle takes 1, -4115, -4118, -4119 or -4142, not %1"),
            {std::to_string(code)}));
}

void checkWeight(int32_t code) {
    // The weights are a list and not a range: 3 lies between kThin and kThick but is refused.
    if (code != kHairline && code != kThin && code != kMedium && code != kThick)
        fail(automation::arg(EXCELDATOS_TR("surface", "Weight takes 1, 2, -4138 or 4, not %1"),
                             {std::to_string(code)}));
}

}  // namespace surface
