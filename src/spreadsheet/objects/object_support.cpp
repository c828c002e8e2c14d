#include "objects/object_support.h"

#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;

void CellRef::setArea(StyleProp prop, uint32_t value) const {
    book->setAreaStyleProp(
        *sheet, CellArea{uint32_t(row), uint32_t(col), uint32_t(lastRow()), uint32_t(lastCol())},
        prop, value);
}

CellRef CellRef::edge(Edge edge) const {
    CellRef strip = *this;
    switch (edge) {
        case Edge::Left:
            strip.cols = 1;
            break;
        case Edge::Right:
            strip.col = lastCol();
            strip.cols = 1;
            break;
        case Edge::Top:
            strip.rows = 1;
            break;
        case Edge::Bottom:
            strip.row = lastRow();
            strip.rows = 1;
            break;
    }
    return strip;
}

int itemIndex(const Args& args, std::string_view member, int count,
              const std::function<int(std::string_view)>& findByName, const char* what) {
    automation::expectArgs(args, 1, 1, member);
    if (args[0].isString()) {
        int i = findByName(args[0].asString());
        if (i < 0)
            fail("Subscript out of range: there is no " + std::string(what) + " named '" +
                 args[0].asString() + "'");
        return i;
    }
    int32_t n = automation::intArg(args, 0, member);
    if (n < 1 || n > count)
        fail("Subscript out of range: there is no " + std::string(what) + " " + std::to_string(n) +
             " (there are " + std::to_string(count) + ")");
    return n - 1;
}

}  // namespace spreadsheet
