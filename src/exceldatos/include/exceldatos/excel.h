#pragma once

#include <cstdint>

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

// A new instance of the application; throws AutomationError when none can be created.
automation::Variant CreateApplication();
// The running instance of the application; throws AutomationError when none runs.
automation::Variant GetActiveApplication();

// Member names, one object per kind of object they are called on, so that each name keeps the
// id it resolved to for that kind and is looked up once rather than on every call.
struct ApplicationMembers {
    automation::Name Visible{"Visible"};
    automation::Name DisplayAlerts{"DisplayAlerts"};
    automation::Name Quit{"Quit"};
    automation::Name Workbooks{"Workbooks"};
    automation::Name ActiveWorkbook{"ActiveWorkbook"};
    automation::Name ActiveCell{"ActiveCell"};
    automation::Name Windows{"Windows"};
};
struct WorkbooksMembers {
    automation::Name Add{"Add"};
    automation::Name Count{"Count"};
};
struct WorkbookMembers {
    automation::Name Name{"Name"};
    automation::Name ActiveSheet{"ActiveSheet"};
    automation::Name Worksheets{"Worksheets"};
    automation::Name Sheets{"Sheets"};
    automation::Name SaveAs{"SaveAs"};
};
struct WorksheetsMembers {
    automation::Name Add{"Add"};
    automation::Name Count{"Count"};
};
struct WindowMembers {
    automation::Name Activate{"Activate"};
};
struct WorksheetMembers {
    automation::Name Name{"Name"};
    automation::Name Cells{"Cells"};
    automation::Name Activate{"Activate"};
};
struct RangeMembers {
    automation::Name Row{"Row"};
    automation::Name Column{"Column"};
    automation::Name Font{"Font"};
    automation::Name Interior{"Interior"};
    automation::Name Borders{"Borders"};
};
struct FontMembers {
    automation::Name Size{"Size"};
    automation::Name Color{"Color"};
    automation::Name Bold{"Bold"};
    automation::Name Italic{"Italic"};
    automation::Name Underline{"Underline"};
    automation::Name Name{"Name"};
};
struct BorderMembers {
    automation::Name LineStyle{"LineStyle"};
    automation::Name Weight{"Weight"};
};
struct InteriorMembers {
    automation::Name ColorIndex{"ColorIndex"};
};

inline ApplicationMembers Application;
inline WorkbooksMembers Workbooks;
inline WorkbookMembers Workbook;
inline WorksheetsMembers Worksheets;
inline WindowMembers Window;
inline WorksheetMembers Worksheet;
inline RangeMembers Range;
inline FontMembers Font;
inline BorderMembers Border;
inline InteriorMembers Interior;

}  // namespace exceldatos::excel
