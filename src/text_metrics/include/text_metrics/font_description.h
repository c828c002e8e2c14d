#pragma once

#include <string>

namespace text_metrics {

// What of a font decides the width of a text in it.
struct FontDescription {
    std::string name = "Arial";
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
};

}  // namespace text_metrics
