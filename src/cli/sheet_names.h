#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The names of the sheets one workbook gets, each a valid sheet name unlike every other by the
// spreadsheet's name comparison (surface::sameName: blanks around and case aside).
class SheetNames {
  public:
    // A name made from text: the characters a sheet name cannot hold, control characters and an
    // apostrophe at either end replaced with '_', cut to the longest sheet name; "_" for an
    // empty text.
    static std::string clean(std::string_view text);

    // clean(text), made unique among the names taken with " (2)", " (3)"... (the name cut to
    // leave room for it), and taken.
    std::string take(std::string_view text);
    // Marks a name as used without changing it (a sheet already in the workbook).
    void reserve(const std::string& name) { taken_.push_back(name); }
    bool taken(std::string_view name) const;

  private:
    std::vector<std::string> taken_;
};

}  // namespace cli
