#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "automation/variant.h"

// The component's side of the spreadsheet application's automation surface: how the
// application object is obtained, the member names called on each kind of object, and the
// constants passed to them. The application is reached by name only; nothing here knows how it
// is implemented.
namespace exceldatos::excel {

inline constexpr const char* ProgId = "Excel.Application";

// Border index of a cell's bottom edge.
inline constexpr int32_t xlEdgeBottom = 9;
// Line style of a continuous line.
inline constexpr int32_t xlContinuous = 1;
// Border weight of a thick line.
inline constexpr int32_t xlThick = 4;
// Colour index of light grey in the default palette.
inline constexpr int32_t LightGreyIndex = 15;
// The longest sheet name every provider accepts, in UTF-16 code units (the surface's limit,
// checked against it by ClientMemberNames).
inline constexpr int kMaxSheetNameLength = 31;

// A new instance of the application; throws AutomationError when none can be created.
automation::Variant CreateApplication();
// The running instance of the application; throws AutomationError when none runs.
automation::Variant GetActiveApplication();

// The names a members struct declares, in the order declared, so that they can be listed.
class MemberNames {
  public:
    const std::string_view* begin() const { return names_.data(); }
    const std::string_view* end() const { return names_.data() + count_; }

  protected:
    constexpr automation::Name listed(const char* text) {
        names_[count_++] = text;
        return automation::Name(text);
    }

  private:
    std::array<std::string_view, 12> names_{};
    size_t count_ = 0;
};

// Member names, one object per kind of object they are called on, so that each name keeps the
// id it resolved to for that kind and is looked up once rather than on every call.
struct ApplicationMembers : MemberNames {
    automation::Name Visible{listed("Visible")};
    automation::Name DisplayAlerts{listed("DisplayAlerts")};
    automation::Name Quit{listed("Quit")};
    automation::Name Workbooks{listed("Workbooks")};
    automation::Name ActiveWorkbook{listed("ActiveWorkbook")};
    automation::Name ActiveCell{listed("ActiveCell")};
    automation::Name Windows{listed("Windows")};
    automation::Name ActiveWindow{listed("ActiveWindow")};
    automation::Name SheetsInNewWorkbook{listed("SheetsInNewWorkbook")};
};
struct WorkbooksMembers : MemberNames {
    automation::Name Add{listed("Add")};
    automation::Name Count{listed("Count")};
};
struct WorkbookMembers : MemberNames {
    automation::Name Name{listed("Name")};
    automation::Name ActiveSheet{listed("ActiveSheet")};
    automation::Name Worksheets{listed("Worksheets")};
    automation::Name Sheets{listed("Sheets")};
    automation::Name SaveAs{listed("SaveAs")};
};
struct WorksheetsMembers : MemberNames {
    automation::Name Add{listed("Add")};
    automation::Name Count{listed("Count")};
};
struct WindowMembers : MemberNames {
    automation::Name Activate{listed("Activate")};
    automation::Name ScrollRow{listed("ScrollRow")};
    automation::Name ScrollColumn{listed("ScrollColumn")};
    automation::Name SplitRow{listed("SplitRow")};
    automation::Name SplitColumn{listed("SplitColumn")};
    automation::Name FreezePanes{listed("FreezePanes")};
};
struct WorksheetMembers : MemberNames {
    automation::Name Name{listed("Name")};
    automation::Name Cells{listed("Cells")};
    automation::Name Activate{listed("Activate")};
    automation::Name Range{listed("Range")};
    automation::Name AutoFilterMode{listed("AutoFilterMode")};
    automation::Name Rows{listed("Rows")};
};
struct RangeMembers : MemberNames {
    automation::Name Row{listed("Row")};
    automation::Name Column{listed("Column")};
    automation::Name Font{listed("Font")};
    automation::Name Interior{listed("Interior")};
    automation::Name Borders{listed("Borders")};
    automation::Name Columns{listed("Columns")};
    automation::Name AutoFit{listed("AutoFit")};
    automation::Name AutoFilter{listed("AutoFilter")};
    automation::Name NumberFormat{listed("NumberFormat")};
    automation::Name Count{listed("Count")};
};
struct FontMembers : MemberNames {
    automation::Name Size{listed("Size")};
    automation::Name Color{listed("Color")};
    automation::Name Bold{listed("Bold")};
    automation::Name Italic{listed("Italic")};
    automation::Name Underline{listed("Underline")};
    automation::Name Name{listed("Name")};
};
struct BorderMembers : MemberNames {
    automation::Name LineStyle{listed("LineStyle")};
    automation::Name Weight{listed("Weight")};
};
struct InteriorMembers : MemberNames {
    automation::Name ColorIndex{listed("ColorIndex")};
};

inline constinit ApplicationMembers Application;
inline constinit WorkbooksMembers Workbooks;
inline constinit WorkbookMembers Workbook;
inline constinit WorksheetsMembers Worksheets;
inline constinit WindowMembers Window;
inline constinit WorksheetMembers Worksheet;
inline constinit RangeMembers Range;
inline constinit FontMembers Font;
inline constinit BorderMembers Border;
inline constinit InteriorMembers Interior;

}  // namespace exceldatos::excel
