#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "writers/workbook_source.h"

namespace writers {

class OdsStyles;
class XmlOut;

// The parts of an OpenDocument spreadsheet package other than the sheets' tables, one function
// per part or element. The package follows OpenDocument 1.3.
inline constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";
inline constexpr std::string_view kOdsVersion = "1.3";

// A sheet as the parts name it: its name and layout.
struct OdsSheet {
    std::string name;
    SheetLayout layout;
};

std::string odsManifestXml();
std::string odsMetaXml(std::time_t now);
// The view: each sheet's first visible cell and frozen rows and columns, and the active sheet.
std::string odsSettingsXml(const std::vector<OdsSheet>& sheets, int active);
std::string odsStylesXml(const OdsStyles& styles);

// content.xml up to the first table (the automatic styles included), and after the last one
// (the autofilters' database ranges).
void writeOdsContentStart(XmlOut& out, const OdsStyles& styles);
void writeOdsContentEnd(XmlOut& out, const std::vector<OdsSheet>& sheets);

// A range of a sheet as the tables address it: 'Datos'.A1:'Datos'.C4.
std::string odsRangeAddress(const std::string& sheet, const CellArea& area);

}  // namespace writers
