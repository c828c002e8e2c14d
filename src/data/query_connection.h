#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"
#include "data/dataset.h"

namespace data {

// Reports a value that does not fit its column's type: the field's index, the value as text and
// what the column holds.
using MisfitReport = std::function<void(int field, const std::string& text, const char* holds)>;

// A connection that runs one query in a read-only snapshot. prepare() starts the snapshot and
// describes the result's columns; count() counts the rows in the same snapshot; execute() runs
// the query from its first row, also again; fetch() reads the next row.
class QueryConnection {
  public:
    virtual ~QueryConnection() = default;
    virtual std::vector<TFieldDef> prepare(const std::string& sql) = 0;
    virtual int64_t count() = 0;
    virtual void execute() = 0;
    // Fills row with the next row's values; false when there are no more.
    virtual bool fetch(std::vector<automation::Variant>& row, const MisfitReport& misfit) = 0;
};

// A unique name for a Qt SQL connection; the connection is closed and removed with it.
struct ConnectionName {
    explicit ConnectionName(const char* kind);
    ~ConnectionName();
    ConnectionName(const ConnectionName&) = delete;
    ConnectionName& operator=(const ConnectionName&) = delete;
    QString name;
};

// source is the name messages give the database (a password masked).
std::unique_ptr<QueryConnection> openSqlite(const std::string& path, const std::string& source);
std::unique_ptr<QueryConnection> openPostgres(const std::string& uri, const std::string& source);

// Text forms shared by both databases.
namespace query_text {

// Date serials of ISO texts: "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss[.fff]]" (also with 'T') and
// "hh:mm[:ss[.fff]]". False when the text is not one of them or not a valid date.
bool parseDate(std::string_view text, double& serial);
bool parseDateTime(std::string_view text, double& serial);
bool parseTime(std::string_view text, double& serial);
// A whole number in 32 bits.
bool parseInt32(std::string_view text, int32_t& value);
// A finite number.
bool parseDouble(std::string_view text, double& value);
// The shortest digits that read back as d, without an exponent for ordinary magnitudes.
std::string doubleText(double d);
std::string binaryText(int64_t bytes);
// The query text without trailing blanks and semicolons, for use inside another statement.
std::string innerStatement(std::string_view sql);

}  // namespace query_text

}  // namespace data
