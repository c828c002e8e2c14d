#include "objects/border_object.h"

#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;
using automation::Variant;

namespace {

struct Code {
    int32_t code;
    uint8_t value;
};
constexpr Code kLineStyles[] = {{1, uint8_t(spreadsheet::LineStyle::Continuous)},
                                {-4115, uint8_t(spreadsheet::LineStyle::Dash)},
                                {-4118, uint8_t(spreadsheet::LineStyle::Dot)},
                                {-4119, uint8_t(spreadsheet::LineStyle::Double)},
                                {-4142, uint8_t(spreadsheet::LineStyle::None)}};
constexpr Code kWeights[] = {{1, uint8_t(BorderWeight::Hairline)},
                             {2, uint8_t(BorderWeight::Thin)},
                             {-4138, uint8_t(BorderWeight::Medium)},
                             {4, uint8_t(BorderWeight::Thick)}};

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

StyleProp edgeProp(StyleProp base, Edge edge) {
    return static_cast<StyleProp>(static_cast<uint8_t>(base) + static_cast<uint8_t>(edge));
}

}  // namespace

const automation::MemberTable<BorderObject>& BorderObject::table() {
    using B = BorderObject;
    static const automation::MemberTable<BorderObject> t{
        {.name = "LineStyle", .get = &B::lineStyle, .put = &B::setLineStyle},
        {.name = "Weight", .get = &B::weight, .put = &B::setWeight},
    };
    return t;
}

Edge BorderObject::edgeOf(int32_t index) {
    switch (index) {
        case 7:
            return Edge::Left;
        case 8:
            return Edge::Top;
        case 9:
            return Edge::Bottom;
        case 10:
            return Edge::Right;
        default:
            fail("Borders takes 7 (left), 8 (top), 9 (bottom) or 10 (right) for a cell, not " +
                 std::to_string(index));
    }
}

Variant BorderObject::lineStyle(Args, std::string_view) {
    return Variant(codeOf(kLineStyles, uint8_t(cell_.style().borders[size_t(edge_)].lineStyle)));
}

void BorderObject::setLineStyle(Args args, std::string_view member) {
    int32_t code = automation::intArg(args, 0, member);
    int i = findCode(kLineStyles, code);
    if (i < 0) fail("LineStyle takes 1, -4115, -4118, -4119 or -4142, not " + std::to_string(code));
    cell_.set(edgeProp(StyleProp::LineStyle, edge_), kLineStyles[i].value);
}

Variant BorderObject::weight(Args, std::string_view) {
    return Variant(codeOf(kWeights, uint8_t(cell_.style().borders[size_t(edge_)].weight)));
}

void BorderObject::setWeight(Args args, std::string_view member) {
    int32_t code = automation::intArg(args, 0, member);
    int i = findCode(kWeights, code);
    if (i < 0) fail("Weight takes 1, 2, -4138 or 4, not " + std::to_string(code));
    // A weight makes an edge without a line visible, as a spreadsheet does.
    if (cell_.style().borders[size_t(edge_)].lineStyle == spreadsheet::LineStyle::None)
        cell_.set(edgeProp(StyleProp::LineStyle, edge_),
                  uint8_t(spreadsheet::LineStyle::Continuous));
    cell_.set(edgeProp(StyleProp::Weight, edge_), kWeights[i].value);
}

}  // namespace spreadsheet
