/*
 * Lets automation callers read and write the line style and weight of one edge of a cell's border.
 * A member table binds both property names to their getters and setters. A getter picks the edge's
 * entry from the cell's current style and turns the stored enum into an automation code; a setter
 * checks the incoming code, looks it up and writes the enum back through the cell reference. Both
 * directions share the same two code tables.
 */
#include "objects/border_object.h"

#include "spreadsheet/rules.h"
#include "surface/binding.h"
#include "surface/colors.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

namespace {

struct Code {
    int32_t code;
    uint8_t value;
};
constexpr Code kLineStyles[] = {{surface::kContinuous, uint8_t(writers::LineStyle::Continuous)},
                                {surface::kDash, uint8_t(writers::LineStyle::Dash)},
                                {surface::kDot, uint8_t(writers::LineStyle::Dot)},
                                {surface::kDouble, uint8_t(writers::LineStyle::Double)},
                                {surface::kNone, uint8_t(writers::LineStyle::None)}};
constexpr Code kWeights[] = {{surface::kHairline, uint8_t(writers::BorderWeight::Hairline)},
                             {surface::kThin, uint8_t(writers::BorderWeight::Thin)},
                             {surface::kMedium, uint8_t(writers::BorderWeight::Medium)},
                             {surface::kThick, uint8_t(writers::BorderWeight::Thick)}};

template <size_t N>
int findCode(const Code (&codes)[N], int32_t code) {
    for (size_t i = 0; i < N; ++i)
        if (codes[i].code == code) return static_cast<int>(i);
    return -1;
}

template <size_t N>
int32_t codeOf(const Code (&codes)[N], uint8_t value) {
    for (const Code& c : codes)
        if (c.value == value) return c.code;
    return codes[0].code;
}

// Relies on the four edges of a property being consecutive in StyleProp and on Edge counting from
// 0 to 3. LineStyle is 10 and Weight 14, so edge 2 gives 12 and 16; a larger edge would spill into
// the next property.
StyleProp edgeProp(StyleProp base, writers::Edge edge) {
    return static_cast<StyleProp>(static_cast<uint8_t>(base) + static_cast<uint8_t>(edge));
}

}  // namespace

const automation::MemberTable<BorderObject>& BorderObject::table() {
    using B = BorderObject;
    constexpr auto methods = [] {
        return std::to_array<surface::Method<BorderObject>>({
            {.name = "LineStyle", .get = &B::lineStyle, .put = &B::setLineStyle},
            {.name = "Weight", .get = &B::weight, .put = &B::setWeight},
        });
    };
    EXCELDATOS_CHECK_BINDING(surface::kBorder, methods());
    static const automation::MemberTable<BorderObject> t =
        surface::bind<decltype(methods)>(surface::kBorder);
    return t;
}

writers::Edge BorderObject::edgeOf(int32_t index) {
    return static_cast<writers::Edge>(surface::edgeOf(index));
}

Variant BorderObject::lineStyle(Args, std::string_view) {
    return Variant(codeOf(kLineStyles, uint8_t(cell_.style().borders[size_t(edge_)].lineStyle)));
}

void BorderObject::setLineStyle(Args args, std::string_view member) {
    int32_t code = automation::intArg(args, 0, member);
    surface::checkLineStyle(code);
    int i = findCode(kLineStyles, code);
    cell_.set(edgeProp(StyleProp::LineStyle, edge_), kLineStyles[i].value);
}

Variant BorderObject::weight(Args, std::string_view) {
    return Variant(codeOf(kWeights, uint8_t(cell_.style().borders[size_t(edge_)].weight)));
}

// The code is checked before either write, so a refused weight cannot leave a new line on a bare
// edge.
void BorderObject::setWeight(Args args, std::string_view member) {
    int32_t code = automation::intArg(args, 0, member);
    surface::checkWeight(code);
    int i = findCode(kWeights, code);
    // A weight makes an edge without a line visible, as a spreadsheet does.
    if (cell_.style().borders[size_t(edge_)].lineStyle == writers::LineStyle::None)
        cell_.set(edgeProp(StyleProp::LineStyle, edge_), uint8_t(writers::LineStyle::Continuous));
    cell_.set(edgeProp(StyleProp::Weight, edge_), kWeights[i].value);
}

}  // namespace spreadsheet
