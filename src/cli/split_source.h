#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "data/data_view.h"

namespace data {
class TDataSet;
class TQuery;
}  // namespace data

namespace cli {

// The most sheets --split-by makes, and the sheet of an empty (Null or blank) value.
inline constexpr size_t kMaxSplitValues = 1000;
inline constexpr const char* kEmptyValueSheet = "(vac\u00edo)";

// One value of the field and the records that hold it.
struct SplitPart {
    std::string value;  // the value as text; empty for Null or blank
    std::unique_ptr<data::TDataView> view;
};

// Splits an open dBase table by one of its fields in one counting pass: a view per distinct
// value over the numbers of its records, in table order, the values in ascending order (numbers
// by their value, empty last). More than kMaxSplitValues values is a UsageError naming the count;
// owner names the source in messages.
std::vector<SplitPart> splitTable(data::TDataSet& table, const std::string& field,
                                  const std::string& owner);

// Splits a query (its table or SQL set, closed) by one of its fields: the values and their
// counts first (GROUP BY), then ordered, the rows read once by ordered, a run of them per value.
// ordered is opened here, on the same database. A field the result lacks, or more than
// kMaxSplitValues values, is a UsageError; DatabaseError when a statement fails.
std::vector<SplitPart> splitQuery(data::TQuery& query, data::TQuery& ordered,
                                  const std::string& field, const std::string& owner);

}  // namespace cli
