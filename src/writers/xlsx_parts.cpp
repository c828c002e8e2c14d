/*
 * Builds the content types, relationships, document properties and workbook parts by joining
 * strings, and formats cell ranges as references. No state is shared; the parts fit together
 * through numbering alone. The sheet at position N, counted from 1, is sheetN.xml, rIdN and
 * sheetId N, so contentTypesXml(), workbookXml() and workbookRelsXml() must be given the same
 * number of sheets. Sheet names are escaped on the way in, while the other pieces are fixed text
 * or numbers and go in as they are.
 */
#include "xlsx_parts.h"

#include "text_check.h"
#include "xml_out.h"

namespace writers {

namespace {

constexpr const char* kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kPackageRelNs =
    "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kOfficeType = "application/vnd.openxmlformats-officedocument.";

// Text for an attribute value or element content (names hold no control characters).
std::string relationship(size_t id, const std::string& type, const std::string& target) {
    // Type and target are not escaped, which works because the callers here pass only fixed URIs
    // and part names built from numbers.
    return "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" + type + "\" Target=\"" +
           target + "\"/>";
}

std::string columnLetters(uint32_t col) {
    // Row 1 is used because it is exactly one digit long: column 28 gives "AB1", and dropping the
    // last character leaves "AB".
    const std::string name = cellName(1, col);
    return name.substr(0, name.size() - 1);
}

// A sheet name as a formula writes it: always quoted, its apostrophes doubled.
std::string quotedSheetName(const std::string& name) {
    std::string quoted = "'";
    // Going byte by byte is enough for UTF-8, where an apostrophe's byte never occurs inside a
    // longer character. The name O'Neil becomes 'O''Neil'.
    for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string contentTypesXml(size_t sheets) {
    std::string xml = std::string(kDeclaration) +
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                      "content-types\"><Default Extension=\"rels\" ContentType=\"application/"
                      "vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
                      "ContentType=\"application/xml\"/>";
    // Each override replaces the general "xml" default for one part. Part names here start with a
    // slash, unlike the relationship targets.
    auto override = [&](const std::string& part, const std::string& type) {
        xml += "<Override PartName=\"" + part + "\" ContentType=\"" + type + "\"/>";
    };
    override("/docProps/app.xml", kOfficeType + std::string("extended-properties+xml"));
    // This type belongs to the package standard, not to the office document family, so it cannot
    // be built from kOfficeType.
    override("/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    override("/xl/styles.xml", kOfficeType + std::string("spreadsheetml.styles+xml"));
    override("/xl/workbook.xml", kOfficeType + std::string("spreadsheetml.sheet.main+xml"));
    for (size_t sheet = 1; sheet <= sheets; ++sheet) {
        override("/xl/worksheets/sheet" + std::to_string(sheet) + ".xml",
                 kOfficeType + std::string("spreadsheetml.worksheet+xml"));
    }
    return xml + "</Types>\n";
}

std::string packageRelsXml() {
    const std::string office = std::string(kRelNs) + "/";
    return std::string(kDeclaration) + "<Relationships xmlns=\"" + kPackageRelNs + "\">" +
           relationship(1, office + "officeDocument", "xl/workbook.xml") +
           relationship(2, std::string(kPackageRelNs) + "/metadata/core-properties",
                        "docProps/core.xml") +
           relationship(3, office + "extended-properties", "docProps/app.xml") +
           "</Relationships>\n";
}

std::string appXml(const std::vector<PackageSheet>& sheets) {
    // The count is written twice, as the number of worksheets and as the size of the title vector,
    // and both have to match the names appended in the loop.
    const std::string count = std::to_string(sheets.size());
    std::string xml =
        std::string(kDeclaration) +
        "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "extended-properties\" xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "docPropsVTypes\"><Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity>"
        "<ScaleCrop>false</ScaleCrop><HeadingPairs><vt:vector size=\"2\" baseType=\"variant\">"
        "<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>" +
        count +
        "</vt:i4></vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"" +
        count + "\" baseType=\"lpstr\">";
    for (const PackageSheet& sheet : sheets)
        xml += "<vt:lpstr>" + escapeAttribute(sheet.name) + "</vt:lpstr>";
    return xml +
           "</vt:vector></TitlesOfParts><Company></Company><LinksUpToDate>false</LinksUpToDate>"
           "<SharedDoc>false</SharedDoc><HyperlinksChanged>false</HyperlinksChanged>"
           "<AppVersion>12.0000</AppVersion></Properties>\n";
}

std::string coreXml(std::time_t created) {
    char stamp[32] = "1980-01-01T00:00:00Z";
    std::tm utc{};
    // The time is converted as UTC to agree with the "Z" suffix. When gmtime_r cannot represent it
    // and returns null, the 1980 stamp stays.
    if (gmtime_r(&created, &utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // Starts inside the opening tag, completing it with the type attribute, so that the created
    // and modified elements can share one string and one time.
    const std::string w3c = std::string(" xsi:type=\"dcterms:W3CDTF\">") + stamp;
    return std::string(kDeclaration) +
           "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
           "metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
           "xmlns:dcterms=\"http://purl.org/dc/terms/\" xmlns:dcmitype=\"http://purl.org/dc/"
           "dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy>"
           "<dcterms:created" +
           w3c + "</dcterms:created><dcterms:modified" + w3c +
           "</dcterms:modified></cp:coreProperties>\n";
}

std::string workbookXml(const std::vector<PackageSheet>& sheets, int activeSheet) {
    std::string xml = std::string(kDeclaration) + "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" +
                      kRelNs +
                      "\"><fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" "
                      "rupBuild=\"4505\"/><workbookPr/><bookViews><workbookView xWindow=\"240\" "
                      "yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"";
    // activeTab counts from 0 and defaults to 0, so it is left out for the first sheet, and for a
    // negative index too.
    if (activeSheet > 0) xml += " activeTab=\"" + std::to_string(activeSheet) + "\"";
    xml += "/></bookViews><sheets>";
    for (size_t i = 0; i < sheets.size(); ++i) {
        // The r:id must name the relationship that workbookRelsXml() gives the same sheet, so both
        // count from 1.
        const std::string id = std::to_string(i + 1);
        xml += "<sheet name=\"" + escapeAttribute(sheets[i].name) + "\" sheetId=\"" + id +
               "\" r:id=\"rId" + id + "\"/>";
    }
    // The schema fixes this order: sheets, defined names, calculation properties. fullCalcOnLoad
    // asks the reader to recalculate the formulas when it opens the file.
    return xml + "</sheets>" + definedNamesXml(sheets) +
           "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>\n";
}

std::string definedNamesXml(const std::vector<PackageSheet>& sheets) {
    std::string names;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const SheetLayout& layout = sheets[i].layout;
        if (!layout.autoFilter) continue;
        // localSheetId is the position from 0, unlike sheetId. A filter on A1:C9 of the second
        // sheet, named Q1, gives localSheetId 1 and 'Q1'!$A$1:$C$9. The name is quoted before it
        // is escaped, so the doubling sees its own apostrophes.
        names += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + std::to_string(i) +
                 "\" hidden=\"1\">" + escapeAttribute(quotedSheetName(sheets[i].name)) + "!" +
                 absoluteRange(*layout.autoFilter) + "</definedName>";
    }
    // Without any filter the result is an empty string, which workbookXml() can append without a
    // check.
    return names.empty() ? names : "<definedNames>" + names + "</definedNames>";
}

std::string workbookRelsXml(size_t sheets) {
    const std::string type = std::string(kRelNs) + "/";
    std::string xml = std::string(kDeclaration) + "<Relationships xmlns=\"" + kPackageRelNs + "\">";
    for (size_t sheet = 1; sheet <= sheets; ++sheet) {
        xml += relationship(sheet, type + "worksheet",
                            "worksheets/sheet" + std::to_string(sheet) + ".xml");
    }
    // The styles take the id after the last sheet, rId4 for three sheets, which leaves rId1
    // onwards to the sheets. Targets are relative to the workbook's own folder, xl.
    xml += relationship(sheets + 1, type + "styles", "styles.xml");
    return xml + "</Relationships>\n";
}

std::string absoluteRange(const CellArea& range) {
    auto cell = [](uint32_t row, uint32_t col) {
        return "$" + columnLetters(col) + "$" + std::to_string(row);
    };
    // The corners are written as given and never swapped, so the first must not lie below or to
    // the right of the last.
    const std::string first = cell(range.firstRow, range.firstCol);
    if (range.firstRow == range.lastRow && range.firstCol == range.lastCol) return first;
    return first + ":" + cell(range.lastRow, range.lastCol);
}

std::string rangeRef(const CellArea& range) {
    const std::string first = cellName(range.firstRow, range.firstCol);
    if (range.firstRow == range.lastRow && range.firstCol == range.lastCol) return first;
    return first + ":" + cellName(range.lastRow, range.lastCol);
}

}  // namespace writers
