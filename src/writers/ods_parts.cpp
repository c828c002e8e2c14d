/*
 * Builds the XML that surrounds the tables of an OpenDocument spreadsheet. The manifest, meta,
 * settings and styles functions each return a complete document as a string, while content.xml is
 * streamed: writeOdsContentStart leaves the body elements open, the tables go in next, and
 * writeOdsContentEnd closes them. Within one call a sheet is known by its index in the OdsSheet
 * vector, which picks the active sheet and numbers the filter ranges. Nothing is kept between
 * calls, so the same vector has to be passed wherever indexes must agree.
 */
#include "ods_parts.h"

#include "ods_styles.h"
#include "surface/cell_address.h"
#include "xml_out.h"

namespace writers {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr const char* kGenerator = "exceldatos";
constexpr const char* kOfficeNs =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"";
// Starts with a blank, unlike kOfficeNs, because it is appended directly to an element name.
constexpr const char* kDocumentNs =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"";
// The parts of the package besides the mimetype and the manifest.
constexpr const char* kParts[] = {"content.xml", "styles.xml", "meta.xml", "settings.xml"};
// The split modes of the view: none, or frozen.
constexpr int kSplitNone = 0;
constexpr int kSplitFrozen = 2;
// The pane that has the cursor: the bottom-left one, or the bottom-right one when columns are
// frozen.
constexpr int kBottomLeftPane = 2;
constexpr int kBottomRightPane = 3;

std::string versionAttribute() {
    return " office:version=\"" + std::string(kOdsVersion) + "\"";
}

// The value is inserted as it is, so a caller passing free text such as a sheet name must escape
// it first, as odsSettingsXml does for the active table.
std::string configItem(const char* name, const char* type, const std::string& value) {
    return "<config:config-item config:name=\"" + std::string(name) + "\" config:type=\"" + type +
           "\">" + value + "</config:config-item>";
}

std::string configInt(const char* name, long value) {
    return configItem(name, "int", std::to_string(value));
}

std::string configShort(const char* name, int value) {
    return configItem(name, "short", std::to_string(value));
}

// One sheet's view: the split positions count the rows and columns above and left of the
// frozen ones' end; the positions are the first visible row and column of each pane.
std::string sheetViewEntry(const OdsSheet& sheet) {
    const SheetLayout& l = sheet.layout;
    // The layout counts from 1 and the view from 0. The subtraction is unsigned, so topRow and
    // leftCol must be at least 1.
    const long top = l.topRow - 1, left = l.leftCol - 1;
    const long rows = l.frozenRows, cols = l.frozenCols;
    // With topRow 3, frozenRows 2 and no frozen columns, top is 2 and rows is 2: the vertical
    // split position, the cursor row and PositionBottom are all 4, PositionTop is 2, and the
    // horizontal mode and split position are 0.
    std::string entry =
        "<config:config-item-map-entry config:name=\"" + escapeAttribute(sheet.name) + "\">";
    entry += configInt("CursorPositionX", left + cols);
    entry += configInt("CursorPositionY", top + rows);
    entry += configShort("HorizontalSplitMode", cols ? kSplitFrozen : kSplitNone);
    entry += configShort("VerticalSplitMode", rows ? kSplitFrozen : kSplitNone);
    entry += configInt("HorizontalSplitPosition", cols ? left + cols : 0);
    entry += configInt("VerticalSplitPosition", rows ? top + rows : 0);
    entry += configShort("ActiveSplitRange", cols ? kBottomRightPane : kBottomLeftPane);
    entry += configInt("PositionLeft", left);
    entry += configInt("PositionRight", left + cols);
    // Without frozen rows the sheet has only its bottom pane, so the first visible row goes into
    // PositionBottom and this one stays 0.
    entry += configInt("PositionTop", rows ? top : 0);
    entry += configInt("PositionBottom", top + rows);
    return entry + "</config:config-item-map-entry>";
}

// The sheet must have an autofilter, since it is dereferenced unchecked. The sheet's index keeps
// the names distinct; with filters on the first and third sheets only, they end in 0 and 2.
std::string databaseRange(size_t index, const OdsSheet& sheet) {
    return "<table:database-range table:name=\"__Anonymous_Sheet_DB__" + std::to_string(index) +
           "\" table:target-range-address=\"" +
           escapeAttribute(odsRangeAddress(sheet.name, *sheet.layout.autoFilter)) +
           "\" table:display-filter-buttons=\"true\"/>";
}

// An apostrophe inside the name is doubled so that it does not end the quoted name: L'an becomes
// 'L''an'.
std::string quotedSheetName(const std::string& name) {
    std::string quoted = "'";
    for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

// The result is plain text, not XML: a sheet name may hold characters such as &, so it is escaped
// when put into an attribute, as databaseRange does.
std::string odsRangeAddress(const std::string& sheet, const CellArea& area) {
    const std::string name = quotedSheetName(sheet);
    return name + "." + surface::columnName(static_cast<int32_t>(area.firstCol)) +
           std::to_string(area.firstRow) + ":" + name + "." +
           surface::columnName(static_cast<int32_t>(area.lastCol)) + std::to_string(area.lastRow);
}

std::string odsManifestXml() {
    // The entry for "/" describes the package itself and carries the spreadsheet's media type; the
    // parts follow as plain XML.
    std::string xml = std::string(kDeclaration) +
                      "<manifest:manifest "
                      "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                      "manifest:version=\"" +
                      std::string(kOdsVersion) +
                      "\"><manifest:file-entry manifest:full-path=\"/\" manifest:version=\"" +
                      std::string(kOdsVersion) + "\" manifest:media-type=\"" +
                      std::string(kOdsMimeType) + "\"/>";
    for (const char* part : kParts) {
        xml += "<manifest:file-entry manifest:full-path=\"" + std::string(part) +
               "\" manifest:media-type=\"text/xml\"/>";
    }
    return xml + "</manifest:manifest>\n";
}

std::string odsMetaXml(std::time_t now) {
    char created[32];
    std::tm utc{};
    // UTC, because the format string ends the time with a literal Z. The text takes 20 characters,
    // as in 2006-11-25T18:57:05Z, and so fits the buffer.
    gmtime_r(&now, &utc);
    std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(kDeclaration) + "<office:document-meta " + kOfficeNs +
           " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\"" + versionAttribute() +
           "><office:meta><meta:generator>" + kGenerator + "</meta:generator><meta:creation-date>" +
           created + "</meta:creation-date></office:meta></office:document-meta>\n";
}

// active is a 0-based index into sheets and is not checked, so sheets must hold at least that many
// entries plus one.
std::string odsSettingsXml(const std::vector<OdsSheet>& sheets, int active) {
    std::string xml = std::string(kDeclaration) + "<office:document-settings " + kOfficeNs +
                      " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\"" +
                      " xmlns:ooo=\"http://openoffice.org/2004/office\"" + versionAttribute() +
                      "><office:settings><config:config-item-set config:name=\"ooo:view-settings\">"
                      "<config:config-item-map-indexed config:name=\"Views\">"
                      "<config:config-item-map-entry>" +
                      configItem("ViewId", "string", "view1") +
                      "<config:config-item-map-named config:name=\"Tables\">";
    for (const OdsSheet& sheet : sheets) xml += sheetViewEntry(sheet);
    xml += "</config:config-item-map-named>" +
           configItem("ActiveTable", "string",
                      escapeAttribute(sheets[static_cast<size_t>(active)].name)) +
           "</config:config-item-map-entry></config:config-item-map-indexed>"
           "</config:config-item-set></office:settings></office:document-settings>\n";
    return xml;
}

std::string odsStylesXml(const OdsStyles& styles) {
    std::string xml = std::string(kDeclaration) + "<office:document-styles" + kDocumentNs +
                      versionAttribute() + ">";
    XmlOut out([&](std::string_view bytes) { xml.append(bytes); }, 4096);
    styles.writeCommonStyles(out);
    // The writer hands its bytes to xml through the callback; they must all have arrived before
    // the closing tag is appended.
    out.flush();
    return xml + "</office:document-styles>\n";
}

void writeOdsContentStart(XmlOut& out, const OdsStyles& styles) {
    out.raw(kDeclaration);
    out.raw("<office:document-content");
    out.raw(kDocumentNs);
    out.raw(versionAttribute());
    out.put('>');
    // The automatic styles have to precede the body, so styles must already know each format,
    // width and height the tables will refer to.
    styles.writeAutomaticStyles(out);
    out.raw("<office:body><office:spreadsheet>");
}

void writeOdsContentEnd(XmlOut& out, const std::vector<OdsSheet>& sheets) {
    // The ranges are collected first so that the enclosing element is left out when no sheet has
    // an autofilter.
    std::string ranges;
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i].layout.autoFilter) ranges += databaseRange(i, sheets[i]);
    }
    if (!ranges.empty()) {
        out.raw("<table:database-ranges>");
        out.raw(ranges);
        out.raw("</table:database-ranges>");
    }
    out.raw("</office:spreadsheet></office:body></office:document-content>\n");
}

}  // namespace writers
