#include "style_mapping.h"

namespace spreadsheet {

BorderLine borderLine(const BorderStyle& border) {
    const bool heavy =
        border.weight == BorderWeight::Medium || border.weight == BorderWeight::Thick;
    switch (border.lineStyle) {
        case LineStyle::None:
            return BorderLine::None;
        case LineStyle::Continuous:
            switch (border.weight) {
                case BorderWeight::Hairline:
                    return BorderLine::Hair;
                case BorderWeight::Medium:
                    return BorderLine::Medium;
                case BorderWeight::Thick:
                    return BorderLine::Thick;
                default:
                    return BorderLine::Thin;
            }
        case LineStyle::Dash:
            return heavy ? BorderLine::MediumDashed : BorderLine::Dashed;
        case LineStyle::Dot:
            return BorderLine::Dotted;
        case LineStyle::Double:
            return BorderLine::Double;
    }
    return BorderLine::None;
}

}  // namespace spreadsheet
