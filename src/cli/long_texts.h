#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "automation/variant.h"

namespace data {
class TDataSet;
}

namespace cli {

// Texts longer than a cell of an .xlsx or .xls file holds, seen by the component's
// OnExportDataField handler. With cutting on (--truncate-text) they are cut to fit and each
// field gets one warning; otherwise they pass whole (a .csv keeps them) and the first one is
// noted, so that a save refused for it can name the record and field it came from.
class LongTexts {
  public:
    LongTexts(const data::TDataSet& dataset, bool cut) : dataset_(dataset), cut_(cut) {}

    // The handler: looks at one data value before it is written.
    void check(const std::string& field, automation::Variant& value);

    // One warning per field whose texts were cut.
    std::vector<std::string> warnings() const;
    // "record 3, field SINOPSIS holds a text of 40,000 characters", or empty.
    const std::string& first() const { return first_; }

  private:
    const data::TDataSet& dataset_;
    bool cut_;
    std::map<std::string, int64_t> cutCells_;  // by field: the cells cut
    std::string first_;
};

}  // namespace cli
