#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "automation/member_table.h"

// What every provider of "Excel.Application" answers: the members of each kind of object, and
// the rules they follow (rules.h, colors.h, cell_address.h).
namespace surface {

using automation::Arity;
using automation::kAnyArgs;

// The kinds of call a member serves.
enum Kinds : uint8_t { Get = 1, Put = 2, Call = 4 };

// One member: its name, the kinds of call it serves and the arguments each takes. A member whose
// method checks its arguments itself takes kAnyArgs.
struct MemberDecl {
    std::string_view name;
    uint8_t kinds = 0;
    Arity getArgs{0, 0};
    Arity putArgs{1, 1};
    Arity callArgs{0, 0};
};

// The members of one kind of object, in the order of their ids; the first is the default member.
struct ObjectDecl {
    std::string_view className;
    std::span<const MemberDecl> members;
};

namespace decl {
inline constexpr MemberDecl kApplication[] = {
    {.name = "Name", .kinds = Get},
    {.name = "Visible", .kinds = Get | Put},
    {.name = "DisplayAlerts", .kinds = Get | Put},
    {.name = "Quit", .kinds = Call},
    // Members taking an optional item, and those that give Nothing without an active workbook
    // whatever their arguments, check their arguments themselves.
    {.name = "Workbooks", .kinds = Get, .getArgs = kAnyArgs},
    {.name = "ActiveWorkbook", .kinds = Get},
    {.name = "ActiveSheet", .kinds = Get, .getArgs = kAnyArgs},
    {.name = "ActiveCell", .kinds = Get, .getArgs = kAnyArgs},
    {.name = "Windows", .kinds = Get, .getArgs = kAnyArgs},
    {.name = "ActiveWindow", .kinds = Get},
    {.name = "Worksheets", .kinds = Get, .getArgs = kAnyArgs},
    {.name = "Sheets", .kinds = Get, .getArgs = kAnyArgs},
    {.name = "SheetsInNewWorkbook", .kinds = Get | Put},
};
inline constexpr MemberDecl kWorkbooks[] = {
    {.name = "Item", .kinds = Get | Call, .getArgs = {1, 1}, .callArgs = {1, 1}},
    {.name = "Count", .kinds = Get | Call},
    {.name = "Add", .kinds = Call, .callArgs = {0, 1}},
};
inline constexpr MemberDecl kWorkbook[] = {
    {.name = "Name", .kinds = Get},
    {.name = "ActiveSheet", .kinds = Get},
    // Without an argument the collection, with one its item, which checks the argument.
    {.name = "Worksheets", .kinds = Get, .getArgs = kAnyArgs},
    {.name = "Sheets", .kinds = Get, .getArgs = kAnyArgs},
    {.name = "SaveAs", .kinds = Call, .callArgs = {1, 12}},
    {.name = "Saved", .kinds = Get | Put},
    {.name = "Close", .kinds = Call, .callArgs = {0, 3}},
    {.name = "Activate", .kinds = Call},
    {.name = "FullName", .kinds = Get},
};
inline constexpr MemberDecl kWorksheets[] = {
    {.name = "Item", .kinds = Get | Call, .getArgs = {1, 1}, .callArgs = {1, 1}},
    {.name = "Count", .kinds = Get | Call},
    {.name = "Add", .kinds = Call, .callArgs = {0, 2}},
};
inline constexpr MemberDecl kWorksheet[] = {
    {.name = "Name", .kinds = Get | Put},
    {.name = "Cells", .kinds = Get | Put, .getArgs = {2, 2}, .putArgs = {3, 3}},
    {.name = "Activate", .kinds = Call, .callArgs = {0, 1}},
    {.name = "Select", .kinds = Call, .callArgs = {0, 1}},
    {.name = "Index", .kinds = Get},
    {.name = "Range", .kinds = Get, .getArgs = {1, 2}},
    {.name = "Columns", .kinds = Get, .getArgs = {0, 1}},
    {.name = "Rows", .kinds = Get, .getArgs = {0, 1}},
    {.name = "AutoFilterMode", .kinds = Get | Put},
};
inline constexpr MemberDecl kRange[] = {
    {.name = "Value", .kinds = Get | Put},
    {.name = "Row", .kinds = Get},
    {.name = "Column", .kinds = Get},
    {.name = "Font", .kinds = Get},
    {.name = "Interior", .kinds = Get},
    {.name = "Borders", .kinds = Get, .getArgs = {1, 1}},
    {.name = "Select", .kinds = Call},
    {.name = "Activate", .kinds = Call},
    {.name = "Address", .kinds = Get},
    {.name = "Text", .kinds = Get},
    {.name = "Count", .kinds = Get},
    {.name = "Columns", .kinds = Get, .getArgs = {0, 1}},
    {.name = "Rows", .kinds = Get, .getArgs = {0, 1}},
    {.name = "EntireColumn", .kinds = Get},
    {.name = "EntireRow", .kinds = Get},
    {.name = "ColumnWidth", .kinds = Get | Put},
    {.name = "RowHeight", .kinds = Get | Put},
    {.name = "AutoFit", .kinds = Call},
    {.name = "AutoFilter", .kinds = Call},
    {.name = "NumberFormat", .kinds = Get | Put},
};
inline constexpr MemberDecl kFont[] = {
    {.name = "Name", .kinds = Get | Put},      {.name = "Size", .kinds = Get | Put},
    {.name = "Bold", .kinds = Get | Put},      {.name = "Italic", .kinds = Get | Put},
    {.name = "Underline", .kinds = Get | Put}, {.name = "Strikethrough", .kinds = Get | Put},
    {.name = "Color", .kinds = Get | Put},
};
inline constexpr MemberDecl kInterior[] = {
    {.name = "ColorIndex", .kinds = Get | Put},
    {.name = "Color", .kinds = Get},
};
inline constexpr MemberDecl kBorder[] = {
    {.name = "LineStyle", .kinds = Get | Put},
    {.name = "Weight", .kinds = Get | Put},
};
inline constexpr MemberDecl kWindows[] = {
    // Item checks its argument itself: its messages name the Windows collection.
    {.name = "Item", .kinds = Get, .getArgs = kAnyArgs},
    {.name = "Count", .kinds = Get},
};
inline constexpr MemberDecl kWindow[] = {
    {.name = "Caption", .kinds = Get},           {.name = "Activate", .kinds = Call},
    {.name = "ScrollRow", .kinds = Get | Put},   {.name = "ScrollColumn", .kinds = Get | Put},
    {.name = "SplitRow", .kinds = Get | Put},    {.name = "SplitColumn", .kinds = Get | Put},
    {.name = "FreezePanes", .kinds = Get | Put},
};
}  // namespace decl

inline constexpr ObjectDecl kApplication{"Application", decl::kApplication};
inline constexpr ObjectDecl kWorkbooks{"Workbooks", decl::kWorkbooks};
inline constexpr ObjectDecl kWorkbook{"Workbook", decl::kWorkbook};
inline constexpr ObjectDecl kWorksheets{"Sheets", decl::kWorksheets};
inline constexpr ObjectDecl kWorksheet{"Worksheet", decl::kWorksheet};
inline constexpr ObjectDecl kRange{"Range", decl::kRange};
inline constexpr ObjectDecl kFont{"Font", decl::kFont};
inline constexpr ObjectDecl kInterior{"Interior", decl::kInterior};
inline constexpr ObjectDecl kBorder{"Border", decl::kBorder};
inline constexpr ObjectDecl kWindows{"Windows", decl::kWindows};
inline constexpr ObjectDecl kWindow{"Window", decl::kWindow};

// Every kind of object, for listing.
inline constexpr const ObjectDecl* kObjects[] = {
    &kApplication, &kWorkbooks, &kWorkbook, &kWorksheets, &kWorksheet, &kRange,
    &kFont,        &kInterior,  &kBorder,   &kWindows,    &kWindow,
};

// The declaration of a class name ("Range"), or null.
constexpr const ObjectDecl* objectNamed(std::string_view className) {
    for (const ObjectDecl* o : kObjects)
        if (o->className == className) return o;
    return nullptr;
}

}  // namespace surface
