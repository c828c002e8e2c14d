/*
 * Gathers the fonts, fills, borders, number formats and cell formats that a workbook's styles
 * need, and writes them as the styles part. The constructor seeds the entries that must come
 * first, addFormat() turns a style into a format made of indexes into the lists, and write() puts
 * the lists out in order. Those indexes are positions in the written file, so the lists must not
 * be reordered, and write() belongs after the last addFormat().
 */
#include "xlsx_styles.h"

#include <algorithm>
#include <cstdio>

#include "style_mapping.h"
#include "xml_out.h"

namespace writers {

namespace {

const char* lineName(BorderLine line) {
    // Indexed by the value of BorderLine, so the names must stay in the order of that enum. A
    // value past the end gives an empty name.
    static constexpr const char* kNames[] = {"",      "thin",   "medium", "dashed",      "dotted",
                                             "thick", "double", "hair",   "mediumDashed"};
    const auto index = static_cast<size_t>(line);
    return index < std::size(kNames) ? kNames[index] : "";
}

// An opaque colour as the files write it, "FFRRGGBB".
void writeRgb(XmlOut& out, uint32_t rgb) {
    char text[9];
    // The mask keeps the number to six digits, so the text always fills the buffer exactly: eight
    // characters and the terminator. The value 0xFF gives "FF0000FF".
    std::snprintf(text, sizeof text, "FF%06X", rgb & 0xFFFFFF);
    out.raw(text);
}

void writeCount(XmlOut& out, const char* element, size_t count) {
    out.put('<');
    out.raw(element);
    out.raw(" count=\"");
    out.integer(count);
    out.raw("\">");
}

void writeIdAttribute(XmlOut& out, const char* name, uint32_t value) {
    out.put(' ');
    out.raw(name);
    out.raw("=\"");
    out.integer(value);
    out.put('"');
}

}  // namespace

// Each style has two slots, one plain and one for dates, set to -1 until addFormat() fills them. A
// book without styles still gets the pair of style 0.
XlsxStyles::XlsxStyles(const WorkbookSource& book)
    : book_(book), slots_(static_cast<size_t>(std::max(book.styleCount(), 1u)) * 2, -1) {
    FontStyle normal;
    if (book.styleCount() > 0) {
        // The default font takes only the name and size of style 0; its other properties, such as
        // bold or colour, stay at their defaults.
        normal.name = book.style(0).font.name;
        normal.size = book.style(0).font.size;
    }
    fonts_.push_back(normal);
    // Spreadsheet readers reserve the first two fills for "none" and "gray125" (-1 here), so solid
    // fills have to start at index 2.
    fills_ = {0, -1};
    borders_.push_back({});
    // Format 0 applies to cells written without a format attribute, so it must exist and stay
    // plain.
    formats_.push_back({});
}

uint32_t XlsxStyles::addFormat(uint32_t style, bool date) {
    const CellStyle empty;
    const CellStyle& cellStyle = book_.styleCount() > 0 ? book_.style(style) : empty;
    Format format;
    format.font = intern(fonts_, cellStyle.font);
    const int fill = cellStyle.fillColorIndex;
    // Only palette indexes 1 to 56 give a solid fill; anything else falls back to entry 0, no
    // fill.
    format.fill = fill >= 1 && fill <= 56 ? intern(fills_, fill) : 0;
    Borders borders{};
    for (int edge = 0; edge < 4; ++edge) borders[edge] = borderLine(cellStyle.borders[edge]);
    format.border = intern(borders_, borders);
    format.numberFormat = numberFormatIndex(cellStyle, date, numberFormats_);
    const uint32_t index = intern(formats_, format);
    // Style 5 uses slot 10, or slot 11 as a date.
    slots_[style * 2 + (date ? 1 : 0)] = static_cast<int32_t>(index);
    return index;
}

void XlsxStyles::write(XmlOut& out) const {
    out.raw(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
    // The schema fixes the order of these lists, with cellStyleXfs between the borders and the
    // cell formats.
    writeNumberFormats(out);
    writeFonts(out);
    writeFills(out);
    writeBorders(out);
    // The one base format points at the seeded entries 0, and each cell format refers to it
    // through xfId 0.
    out.raw(
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\"/></cellStyleXfs>");
    writeFormats(out);
    out.raw(
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
        "</cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" "
        "defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleLight16\"/>"
        "</styleSheet>\n");
}

void XlsxStyles::writeNumberFormats(XmlOut& out) const {
    // A numFmts element needs at least one entry, so an empty list is left out.
    if (numberFormats_.empty()) return;
    writeCount(out, "numFmts", numberFormats_.size());
    for (size_t i = 0; i < numberFormats_.size(); ++i) {
        out.raw("<numFmt");
        // The id comes from the position in the list and must agree with the index that
        // numberFormatIndex() gave the format in addFormat().
        writeIdAttribute(out, "numFmtId", static_cast<uint32_t>(kFirstCustomFormat + i));
        out.raw(" formatCode=\"");
        out.attribute(numberFormats_[i]);
        out.raw("\"/>");
    }
    out.raw("</numFmts>");
}

void XlsxStyles::writeFonts(XmlOut& out) const {
    writeCount(out, "fonts", fonts_.size());
    for (const FontStyle& font : fonts_) {
        out.raw("<font>");
        if (font.bold) out.raw("<b/>");
        if (font.italic) out.raw("<i/>");
        if (font.strikeOut) out.raw("<strike/>");
        if (font.underline) out.raw("<u/>");
        out.raw("<sz val=\"");
        out.number(font.size);
        out.raw("\"/>");
        // Colour 0 is not written, which leaves the text in the reader's default colour.
        if (font.color != 0) {
            out.raw("<color rgb=\"");
            writeRgb(out, bgrToRgb(font.color));
            out.raw("\"/>");
        }
        out.raw("<name val=\"");
        out.attribute(font.name);
        out.raw("\"/></font>");
    }
    out.raw("</fonts>");
}

void XlsxStyles::writeFills(XmlOut& out) const {
    writeCount(out, "fills", fills_.size());
    for (int fill : fills_) {
        if (fill == 0) {
            out.raw("<fill><patternFill patternType=\"none\"/></fill>");
        } else if (fill < 0) {
            out.raw("<fill><patternFill patternType=\"gray125\"/></fill>");
        } else {
            out.raw("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"");
            // Palette indexes count from 1 and the table from 0. addFormat() has already limited
            // the index to 56.
            writeRgb(out, kDefaultPaletteRgb[fill - 1]);
            out.raw("\"/><bgColor indexed=\"64\"/></patternFill></fill>");
        }
    }
    out.raw("</fills>");
}

void XlsxStyles::writeBorders(XmlOut& out) const {
    // The file's order of the edges: left, right, top, bottom.
    static constexpr std::pair<Edge, const char*> kEdges[] = {
        {Edge::Left, "left"}, {Edge::Right, "right"}, {Edge::Top, "top"}, {Edge::Bottom, "bottom"}};
    writeCount(out, "borders", borders_.size());
    for (const Borders& borders : borders_) {
        out.raw("<border>");
        for (const auto& [edge, name] : kEdges) {
            // The array is in the order of Edge, so the line is looked up by edge and not by its
            // place in kEdges.
            const BorderLine line = borders[static_cast<size_t>(edge)];
            out.put('<');
            out.raw(name);
            // An edge without a line is still written, as an empty element.
            if (line == BorderLine::None) {
                out.raw("/>");
                continue;
            }
            out.raw(" style=\"");
            out.raw(lineName(line));
            out.raw("\"><color auto=\"1\"/></");
            out.raw(name);
            out.put('>');
        }
        out.raw("<diagonal/></border>");
    }
    out.raw("</borders>");
}

void XlsxStyles::writeFormats(XmlOut& out) const {
    writeCount(out, "cellXfs", formats_.size());
    for (const Format& format : formats_) {
        out.raw("<xf");
        writeIdAttribute(out, "numFmtId", format.numberFormat);
        writeIdAttribute(out, "fontId", format.font);
        writeIdAttribute(out, "fillId", format.fill);
        writeIdAttribute(out, "borderId", format.border);
        out.raw(" xfId=\"0\"");
        // The flags are set only for indexes other than 0, so the plain format 0 carries none.
        if (format.numberFormat) out.raw(" applyNumberFormat=\"1\"");
        if (format.font) out.raw(" applyFont=\"1\"");
        if (format.fill) out.raw(" applyFill=\"1\"");
        if (format.border) out.raw(" applyBorder=\"1\"");
        out.raw("/>");
    }
    out.raw("</cellXfs>");
}

}  // namespace writers
