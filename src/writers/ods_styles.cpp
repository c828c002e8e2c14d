/*
 * Turns the workbook's cell styles, column widths and row heights into named OpenDocument styles.
 * The constructor does all the collecting: it interns equal formats, sizes and number format
 * codes, so that each is defined once, and fixes their names. After that the const methods only
 * look names up and write definitions, which is why the names used in the tables agree with those
 * in the automatic styles. The helpers above the class methods translate single values, above all
 * number format codes, which CodeReader splits into tokens for writeDateParts or which
 * writeNumberParts scans directly.
 */
#include "ods_styles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "style_mapping.h"
#include "xml_out.h"

namespace writers {

namespace {

constexpr std::string_view kCellStylePrefix = "ce";
constexpr std::string_view kColumnStylePrefix = "co";
constexpr std::string_view kRowStylePrefix = "ro";
constexpr std::string_view kDataStylePrefix = "N";
constexpr std::string_view kDefaultStyle = "Default";
constexpr double kPixelsPerInch = 96;
constexpr double kPointsPerInch = 72;
constexpr double kDigitPixels = 7;
constexpr double kColumnPaddingPixels = 5;

std::string styleName(std::string_view prefix, size_t number) {
    return std::string(prefix) + std::to_string(number);
}

// A length in inches as the file writes it, to 1/10000 inch.
void writeInches(XmlOut& out, double inches) {
    char text[32];
    // A row of 12.75 points, for example, is 12.75 / 72 inches and comes out as 0.1771in.
    const int n = std::snprintf(text, sizeof text, "%.4fin", inches);
    out.raw(std::string_view(text, static_cast<size_t>(n)));
}

// A width in characters of the default font's digit, as the other writers store it: the digits'
// pixels and the column's padding, at 96 pixels an inch.
double columnInches(double characters) {
    // A zero width stays zero instead of getting the padding; the negated test also catches a NaN.
    // The usual 8.43 characters give round(59.01) + 5 = 64 pixels, or 0.6667 inch.
    if (!(characters > 0)) return 0;
    return (std::round(characters * kDigitPixels) + kColumnPaddingPixels) / kPixelsPerInch;
}

// Takes 0xRRGGBB. The mask keeps the text at "#" and six digits, which with the terminator fills
// the buffer exactly; a font colour is stored the other way round and must go through bgrToRgb
// first.
void writeColor(XmlOut& out, uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xFFFFFF);
    out.raw(std::string_view(text, 7));
}

// Leaves the attribute's value open: the caller writes the value and then the closing quote.
void writeAttributeStart(XmlOut& out, std::string_view name) {
    out.put(' ');
    out.raw(name);
    out.raw("=\"");
}

// A font family as the text properties name it: quoted, so that blanks and commas stay in it.
void writeFontFamily(XmlOut& out, const std::string& name) {
    // A name that holds an apostrophe is put in double quotes instead. The quote characters go
    // through attribute() like the name, because a bare double quote would end the XML attribute.
    const char quote = name.find('\'') == std::string::npos ? '\'' : '"';
    writeAttributeStart(out, "fo:font-family");
    out.attribute(std::string_view(&quote, 1));
    out.attribute(name);
    out.attribute(std::string_view(&quote, 1));
    out.put('"');
}

// The width, line and colour of a border edge, as fo:border-* writes it.
const char* borderValue(BorderLine line) {
    switch (line) {
        case BorderLine::None:
            // Null tells writeFormat to leave the edge's attribute out.
            return nullptr;
        case BorderLine::Thin:
            return "0.74pt solid #000000";
        case BorderLine::Medium:
            return "1.76pt solid #000000";
        case BorderLine::Dashed:
            return "0.74pt dashed #000000";
        case BorderLine::Dotted:
            return "0.74pt dotted #000000";
        case BorderLine::Thick:
            return "2.49pt solid #000000";
        case BorderLine::Double:
            return "1.76pt double #000000";
        case BorderLine::Hair:
            return "0.06pt solid #000000";
        case BorderLine::MediumDashed:
            return "1.76pt dashed #000000";
    }
    return nullptr;
}

// Bold, italic, underline, strike-out and colour are written only when they differ from a plain
// black font. Nothing is written to switch them off, so this relies on the parent style never
// having them on; the constructor therefore copies only the name and size into the default font.
void writeTextProperties(XmlOut& out, const FontStyle& font) {
    out.raw("<style:text-properties");
    writeFontFamily(out, font.name);
    writeAttributeStart(out, "fo:font-size");
    out.number(font.size);
    out.raw("pt\"");
    if (font.bold) out.raw(" fo:font-weight=\"bold\"");
    if (font.italic) out.raw(" fo:font-style=\"italic\"");
    if (font.underline) {
        out.raw(
            " style:text-underline-style=\"solid\" style:text-underline-width=\"auto\" "
            "style:text-underline-color=\"font-color\"");
    }
    if (font.strikeOut) out.raw(" style:text-line-through-style=\"solid\"");
    if (font.color != 0) {
        writeAttributeStart(out, "fo:color");
        writeColor(out, bgrToRgb(font.color));
        out.put('"');
    }
    out.raw("/>");
}

// The parts of a number format code: runs of one letter (or of digits and their marks) and the
// literal text between them.
class CodeReader {
  public:
    // Keeps a view of the code, so the text must outlive the reader. Call next() only while done()
    // is false, as it reads the current character unchecked.
    explicit CodeReader(std::string_view code) : code_(code) {}
    bool done() const { return at_ >= code_.size(); }
    // The next token: a run of the same letter, a quoted or escaped literal, or one character.
    std::string next(bool& literal) {
        literal = false;
        const char c = code_[at_];
        if (c == '"') {
            const size_t end = code_.find('"', at_ + 1);
            // A quote that is never closed takes the rest of the code as its text, and the min
            // below keeps the position within the code.
            const size_t stop = end == std::string_view::npos ? code_.size() : end;
            std::string text(code_.substr(at_ + 1, stop - at_ - 1));
            at_ = std::min(code_.size(), stop + 1);
            literal = true;
            return text;
        }
        // A backslash at the very end has nothing to escape and falls through to become a literal
        // token of its own.
        if (c == '\\' && at_ + 1 < code_.size()) {
            at_ += 2;
            literal = true;
            return std::string(1, code_[at_ - 1]);
        }
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t end = at_ + 1;
        // Only the date letters form runs, compared without regard to case: "dd/mm" gives "dd",
        // "/" and "mm". Each digit, point or bracket is a token of one character, which the
        // fraction count in writeDateParts depends on.
        if (std::string_view("ymdhs").find(lower) != std::string_view::npos) {
            while (end < code_.size() &&
                   std::tolower(static_cast<unsigned char>(code_[end])) == lower)
                ++end;
        }
        std::string token(code_.substr(at_, end - at_));
        at_ = end;
        literal = std::string_view("ymdhs").find(lower) == std::string_view::npos;
        return token;
    }

  private:
    std::string_view code_;
    size_t at_ = 0;
};

// A code without its fractions of a second ("ss.000" → "ss").
std::string withoutFractions(std::string_view code) {
    std::string out;
    for (size_t i = 0; i < code.size(); ++i) {
        const bool afterSeconds = !out.empty() && (out.back() == 's' || out.back() == 'S');
        // The inner loop stops on the last zero and the continue drops the point too. In "ss.000"
        // i goes from 2 to 5, and the outer loop's step then moves past the fraction.
        if (code[i] == '.' && afterSeconds && i + 1 < code.size() && code[i + 1] == '0') {
            while (i + 1 < code.size() && code[i + 1] == '0') ++i;
            continue;
        }
        out += code[i];
    }
    return out;
}

// A digit placeholder marks a number code, but a time such as "hh:mm:ss.000" has zeros as well, so
// its fraction is removed before looking. "dd/mm/yyyy" and "ss.000" are date codes; "#,##0.00" is
// not.
bool isDateCode(std::string_view code) {
    const std::string plain = withoutFractions(code);
    return plain.find_first_of("ymdhsYMDHS") != std::string::npos &&
           plain.find_first_of("0#") == std::string::npos;
}

// Elapsed time ("[hh]:mm:ss"): hours past 23 are shown, not wrapped into days.
bool isElapsedCode(std::string_view code) {
    return code.find('[') != std::string_view::npos;
}

void writeDataText(XmlOut& out, const std::string& text) {
    out.raw("<number:text>");
    out.attribute(text);
    out.raw("</number:text>");
}

// A date or time code's parts: y, m (a month, or minutes next to hours or seconds), d, h, s.
void writeDateParts(XmlOut& out, std::string_view code) {
    CodeReader reader(code);
    std::string pending;  // literal text not written yet
    bool afterHours = false;
    // All tokens are read before any is written, because the meaning of an "m" depends on the
    // letter run after it, and the seconds take in the fraction that follows them.
    std::vector<std::pair<std::string, bool>> tokens;
    while (!reader.done()) {
        bool literal = false;
        std::string token = reader.next(literal);
        tokens.emplace_back(std::move(token), literal);
    }
    // Neighbouring literals gather in pending and become a single text element. It has to be
    // written before the next part, and once more after the loop, to keep the text in its place.
    auto flush = [&] {
        if (!pending.empty()) writeDataText(out, pending);
        pending.clear();
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const auto& [token, literal] = tokens[i];
        if (literal) {
            // The brackets of an elapsed time are not text to show; writeDataStyle expresses them
            // as an attribute of the style.
            if (token != "[" && token != "]") pending += token;
            continue;
        }
        flush();
        // Tokens that are not literal are runs of at least one date letter, so there is a first
        // character to read. An empty quoted text is flagged literal and never gets here.
        const char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(token[0])));
        const bool isLong = token.size() >= 2;
        const char* style = isLong ? " number:style=\"long\"" : "";
        bool beforeSeconds = false;
        // Only the next letter run counts, with the literals between skipped, so the ":" in
        // "mm:ss" does not hide the seconds.
        for (size_t j = i + 1; j < tokens.size(); ++j) {
            if (tokens[j].second) continue;
            beforeSeconds = std::tolower(static_cast<unsigned char>(tokens[j].first[0])) == 's';
            break;
        }
        switch (kind) {
            case 'y':
                out.raw(token.size() >= 3 ? "<number:year number:style=\"long\"/>"
                                          : "<number:year/>");
                break;
            case 'm':
                // In "dd/mm/yyyy hh:mm:ss" the first mm follows days and precedes years, so it is
                // a month; the second follows hours and is minutes. Three or more letters are a
                // month's name wherever they stand: "mmm" the short one, "mmmm" the full one.
                if ((afterHours || beforeSeconds) && token.size() <= 2) {
                    out.raw("<number:minutes");
                    out.raw(style);
                    out.raw("/>");
                } else if (token.size() >= 3) {
                    out.raw(token.size() >= 4
                                ? "<number:month number:style=\"long\" number:textual=\"true\"/>"
                                : "<number:month number:textual=\"true\"/>");
                } else {
                    out.raw("<number:month");
                    out.raw(style);
                    out.raw("/>");
                }
                break;
            case 'd':
                // One or two letters give the day of the month, three the short weekday name, and
                // four or more the full one.
                if (token.size() >= 3) {
                    out.raw(token.size() >= 4 ? "<number:day-of-week number:style=\"long\"/>"
                                              : "<number:day-of-week/>");
                } else {
                    out.raw("<number:day");
                    out.raw(style);
                    out.raw("/>");
                }
                break;
            case 'h':
                out.raw("<number:hours");
                out.raw(style);
                out.raw("/>");
                break;
            default: {
                out.raw("<number:seconds");
                out.raw(style);
                size_t places = 0;
                // The zeros after the point become decimal places instead of literal text. For
                // "ss.000" places is 3 and i advances by 4 to the last zero, from where the loop
                // steps on. A point without zeros after it stays a literal.
                if (i + 2 < tokens.size() && tokens[i + 1].first == ".") {
                    while (i + 2 + places < tokens.size() && tokens[i + 2 + places].first == "0")
                        ++places;
                    if (places > 0) i += 1 + places;
                }
                if (places > 0)
                    out.raw(" number:decimal-places=\"" + std::to_string(places) + "\"");
                out.raw("/>");
                break;
            }
        }
        // Set only by letter runs, since literals leave the loop body earlier; the ":" in "hh:mm"
        // therefore does not clear it.
        afterHours = kind == 'h';
    }
    flush();
}

// A number code's first section: decimal places, grouping and a percent sign.
void writeNumberParts(XmlOut& out, std::string_view code, bool& percent) {
    // The sections after the first, such as one for negative numbers, are dropped. Without a
    // semicolon find returns npos and the whole code stays.
    code = code.substr(0, code.find(';'));
    const size_t point = code.find('.');
    size_t decimals = 0;
    if (point != std::string_view::npos) {
        // Optional places count like required ones: "0.0#" gives two decimals.
        for (size_t i = point + 1; i < code.size() && (code[i] == '0' || code[i] == '#'); ++i)
            ++decimals;
    }
    percent = code.find('%') != std::string_view::npos;
    size_t integerDigits = 0;
    // Only zeros before the point are required digits, and without a point the min limits the scan
    // to the code's length. "#,##0.00" gives one integer digit, two decimals and grouping.
    for (size_t i = 0; i < std::min(point, code.size()); ++i) integerDigits += code[i] == '0';
    out.raw("<number:number number:decimal-places=\"");
    out.integer(decimals);
    out.raw("\" number:min-integer-digits=\"");
    out.integer(integerDigits);
    out.put('"');
    if (code.find(',') != std::string_view::npos) out.raw(" number:grouping=\"true\"");
    out.raw("/>");
    // The percent sign is written as text because the percentage style does not supply one itself.
    if (percent) writeDataText(out, "%");
}

}  // namespace

OdsStyles::OdsStyles(const WorkbookSource& book, const std::vector<SheetLayout>& layouts) {
    if (book.styleCount() > 0) {
        // Name and size only: were style 0 bold, a bold parent style would make every other cell
        // bold too, as writeTextProperties never switches it off. Such a style 0 gets a numbered
        // format of its own instead.
        defaultFont_.name = book.style(0).font.name;
        defaultFont_.size = book.style(0).font.size;
    }
    Format normal;
    normal.font = defaultFont_;
    // Format 0 stands for the common default style, so it has an empty name and no automatic
    // style. formats_ and names_ run in parallel from here on.
    formats_.push_back(normal);
    names_.emplace_back();
    // At least one style is laid out, so that index 0 has its slots even for a workbook without
    // styles.
    const uint32_t count = std::max(book.styleCount(), 1u);
    slots_.resize(static_cast<size_t>(count) * kValues);
    const CellStyle empty;
    for (uint32_t style = 0; style < count; ++style) {
        const CellStyle& cellStyle = book.styleCount() > 0 ? book.style(style) : empty;
        for (size_t value = 0; value < kValues; ++value) {
            // The data style depends on the kind of value as well as on the cell style, so each
            // style owns a block of kValues slots, one per kind, starting at style * kValues.
            slots_[style * kValues + value] = addFormat(cellStyle, static_cast<Value>(value));
        }
    }
    for (const SheetLayout& layout : layouts) {
        // The default width is registered even when no column uses it explicitly, so that column()
        // can find it for the columns a layout does not list.
        intern(columnWidths_, layout.defaultColumnWidth);
        for (const ColumnLayout& column : layout.columns) {
            // A column without a set width is registered under the sheet's default, whatever its
            // own width field holds; lookups must pass the same number.
            intern(columnWidths_, column.widthSet ? column.width : layout.defaultColumnWidth);
        }
        for (const RowLayout& row : layout.rows) {
            intern(rowFormats_, RowFormat{row.height, row.heightSet});
        }
    }
    for (size_t i = 0; i < columnWidths_.size(); ++i)
        columnNames_.push_back(styleName(kColumnStylePrefix, i + 1));
    for (size_t i = 0; i < rowFormats_.size(); ++i)
        rowNames_.push_back(styleName(kRowStylePrefix, i + 1));
}

uint32_t OdsStyles::addFormat(const CellStyle& style, Value value) {
    Format format;
    format.font = style.font;
    const int fill = style.fillColorIndex;
    // An index outside the palette counts as no fill, which keeps the lookup at fill - 1 in
    // writeFormat within its 56 entries.
    format.fill = fill >= 1 && fill <= 56 ? fill : 0;
    for (int edge = 0; edge < 4; ++edge) format.borders[edge] = borderLine(style.borders[edge]);
    // The order decides: a boolean ignores the cell's number format, an explicit code wins over
    // the date flag, and the short date is left for dates without a code. A date under "hh:mm"
    // keeps that code, while one under "General" gets the short date.
    if (value == Value::Boolean) {
        format.dataStyle = addDataStyle(std::string(kBooleanCode));
    } else if (!style.numberFormat.empty() && style.numberFormat != "General") {
        format.dataStyle = addDataStyle(style.numberFormat);
    } else if (value == Value::Date || style.dateFormat) {
        format.dataStyle = addDataStyle(std::string(kShortDateCode));
    }
    const uint32_t index = intern(formats_, format);
    // The index equals the size of names_ only when intern has just appended a format, so a
    // repeated format keeps its first name.
    if (index == names_.size()) names_.push_back(styleName(kCellStylePrefix, index));
    return index;
}

uint32_t OdsStyles::addDataStyle(const std::string& code) {
    // Counted from 1, so that 0 in a format can mean no data style. The first code gets 1, which
    // matches the name N1 that writeDataStyle gives to index 0.
    return intern(dataStyles_, code) + 1;
}

std::string_view OdsStyles::column(double width) const {
    // The match is exact, so the width must be one the constructor registered from the same
    // layouts. An unknown width would index past the end of columnNames_; row() has the same
    // precondition.
    const auto found = std::find(columnWidths_.begin(), columnWidths_.end(), width);
    return columnNames_[static_cast<size_t>(found - columnWidths_.begin())];
}

std::string_view OdsStyles::row(const RowLayout& row) const {
    const auto found =
        std::find(rowFormats_.begin(), rowFormats_.end(), RowFormat{row.height, row.heightSet});
    return rowNames_[static_cast<size_t>(found - rowFormats_.begin())];
}

void OdsStyles::writeAutomaticStyles(XmlOut& out) const {
    out.raw("<office:automatic-styles>");
    writeTableStyle(out);
    for (size_t i = 0; i < columnWidths_.size(); ++i) writeColumnStyle(out, i);
    for (size_t i = 0; i < rowFormats_.size(); ++i) writeRowStyle(out, i);
    for (size_t i = 0; i < dataStyles_.size(); ++i) writeDataStyle(out, i);
    // Starts at 1 because format 0 is the default style, which writeCommonStyles defines.
    for (size_t i = 1; i < formats_.size(); ++i) writeFormat(out, i);
    out.raw("</office:automatic-styles>");
}

// Defines the style that every automatic cell style names as its parent. It belongs in styles.xml,
// where odsStylesXml puts it.
void OdsStyles::writeCommonStyles(XmlOut& out) const {
    out.raw("<office:styles><style:style style:name=\"");
    out.raw(kDefaultStyle);
    out.raw("\" style:family=\"table-cell\">");
    writeTextProperties(out, defaultFont_);
    out.raw("</style:style></office:styles>");
}

void OdsStyles::writeTableStyle(XmlOut& out) const {
    out.raw("<style:style style:name=\"");
    out.raw(kTableStyle);
    out.raw(
        "\" style:family=\"table\"><style:table-properties table:display=\"true\" "
        "style:writing-mode=\"lr-tb\"/></style:style>");
}

void OdsStyles::writeColumnStyle(XmlOut& out, size_t index) const {
    out.raw("<style:style style:name=\"");
    out.raw(columnNames_[index]);
    out.raw(
        "\" style:family=\"table-column\"><style:table-column-properties "
        "fo:break-before=\"auto\" style:column-width=\"");
    writeInches(out, columnInches(columnWidths_[index]));
    out.raw("\"/></style:style>");
}

void OdsStyles::writeRowStyle(XmlOut& out, size_t index) const {
    const RowFormat& row = rowFormats_[index];
    out.raw("<style:style style:name=\"");
    out.raw(rowNames_[index]);
    out.raw(
        "\" style:family=\"table-row\"><style:table-row-properties fo:break-before=\"auto\" "
        "style:row-height=\"");
    writeInches(out, row.height / kPointsPerInch);
    // Both texts begin with the quote that closes the height. A height that was not set is still
    // written, but the optimal flag lets the reading program fit the row to its contents.
    out.raw(row.heightSet ? "\" style:use-optimal-row-height=\"false\"/></style:style>"
                          : "\" style:use-optimal-row-height=\"true\"/></style:style>");
}

// A number format code as a data style: a date style when it shows a date or a time, a boolean
// style, else a number style (general when it has no digits).
void OdsStyles::writeDataStyle(XmlOut& out, size_t index) const {
    const std::string& code = dataStyles_[index];
    const std::string name = styleName(kDataStylePrefix, index + 1);
    // Tested before the code is analysed, because the boolean code is a marker from addFormat and
    // not a pattern to split into parts.
    if (code == kBooleanCode) {
        out.raw("<number:boolean-style style:name=\"");
        out.raw(name);
        out.raw("\"><number:boolean/></number:boolean-style>");
        return;
    }
    if (isDateCode(code)) {
        // A code with both day and time parts becomes a date style, which may hold hours too. An
        // "m" alone decides only when there are no hours or seconds: "mm" is a date, "mm:ss" a
        // time.
        const bool time = code.find_first_of("hsHS") != std::string::npos;
        const bool date = code.find_first_of("ydYD") != std::string::npos ||
                          (!time && code.find_first_of("mM") != std::string::npos);
        const char* element = date ? "number:date-style" : "number:time-style";
        out.put('<');
        out.raw(element);
        out.raw(" style:name=\"");
        out.raw(name);
        out.put('"');
        // The short date follows the reader's locale, as the built-in format of the other files.
        if (code == kShortDateCode) out.raw(" number:automatic-order=\"true\"");
        if (isElapsedCode(code)) out.raw(" number:truncate-on-overflow=\"false\"");
        out.put('>');
        writeDateParts(out, code);
        out.raw("</");
        out.raw(element);
        out.put('>');
        return;
    }
    bool percent = false;
    const bool digits = code.find_first_of("0#") != std::string::npos;
    // A code without digit placeholders, such as "@", becomes a plain number style with at least
    // one integer digit and no decimals stated.
    const char* element = !digits                               ? "number:number-style"
                          : code.find('%') != std::string::npos ? "number:percentage-style"
                                                                : "number:number-style";
    out.put('<');
    out.raw(element);
    out.raw(" style:name=\"");
    out.raw(name);
    out.raw("\">");
    if (digits) {
        writeNumberParts(out, code, percent);
    } else {
        out.raw("<number:number number:min-integer-digits=\"1\"/>");
    }
    out.raw("</");
    out.raw(element);
    out.put('>');
}

void OdsStyles::writeFormat(XmlOut& out, size_t index) const {
    const Format& format = formats_[index];
    out.raw("<style:style style:name=\"");
    out.raw(names_[index]);
    out.raw("\" style:family=\"table-cell\" style:parent-style-name=\"");
    out.raw(kDefaultStyle);
    out.put('"');
    if (format.dataStyle != 0) {
        writeAttributeStart(out, "style:data-style-name");
        // The stored number already counts from 1, so it goes into the name without an offset.
        out.raw(styleName(kDataStylePrefix, format.dataStyle));
        out.put('"');
    }
    // The start tag can only be closed here, after the optional data style attribute.
    out.put('>');
    const bool borders = std::any_of(format.borders.begin(), format.borders.end(),
                                     [](BorderLine line) { return line != BorderLine::None; });
    // The cell properties are left out entirely when there is neither fill nor border, and come
    // before the text properties, as the format's schema orders them.
    if (format.fill != 0 || borders) {
        // The edges as the file names them, by Edge.
        static constexpr const char* kEdges[] = {"fo:border-left", "fo:border-top",
                                                 "fo:border-bottom", "fo:border-right"};
        out.raw("<style:table-cell-properties");
        if (format.fill != 0) {
            writeAttributeStart(out, "fo:background-color");
            // Fill numbers start at 1 and the palette array at 0.
            writeColor(out, kDefaultPaletteRgb[format.fill - 1]);
            out.put('"');
        }
        for (size_t edge = 0; edge < 4; ++edge) {
            const char* value = borderValue(format.borders[edge]);
            if (!value) continue;
            writeAttributeStart(out, kEdges[edge]);
            out.raw(value);
            out.put('"');
        }
        out.raw("/>");
    }
    writeTextProperties(out, format.font);
    out.raw("</style:style>");
}

}  // namespace writers
