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

// What fetching a row found wrong with its values: a value that does not fit its column's type
// (the field's index, the value as text and what the column holds), and a text whose bytes that
// are not UTF-8 were replaced with U+FFFD (the field's index and the text as replaced), and a
// date-time or time whose digits past the millisecond were dropped (the field's index).
struct RowReport {
    std::function<void(int field, const std::string& text, const char* holds)> misfit;
    std::function<void(int field, const std::string& text)> repaired;
    std::function<void(int field)> cut;
};

// A connection that runs one query in a read-only snapshot. prepare() starts the snapshot and
// describes the result's columns; count() counts the rows in the same snapshot; execute() goes
// back to the result's first row; fetch() reads the next row. The query itself runs once.
class QueryConnection {
  public:
    virtual ~QueryConnection() = default;
    virtual std::vector<TFieldDef> prepare(const std::string& sql) = 0;
    virtual int64_t count() = 0;
    virtual void execute() = 0;
    // Fills row with the next row's values; false when there are no more.
    virtual bool fetch(std::vector<automation::Variant>& row, const RowReport& report) = 0;
    // Starts a read-only transaction that lasts as long as the connection and returns the name of
    // its snapshot, for other connections to read in (useSnapshot). SQLite has none to give: its
    // open read transaction keeps other connections from committing instead (in a database not
    // in WAL mode), and the name is empty.
    virtual std::string holdSnapshot() = 0;
    // Makes prepare() read in the snapshot another connection holds (PostgreSQL).
    virtual void useSnapshot(const std::string&) {}
    // What the reader of the exported cells should know of some fields once, whatever the rows
    // (the clock their date-times show), each naming its field.
    virtual std::vector<std::string> notes() const { return {}; }
};

// Makes cancel reachable from cancelRunningQueries() for as long as the hook lives. A connection
// declares its hook after what cancel uses, so that the hook goes first.
class CancelHook {
  public:
    explicit CancelHook(std::function<void()> cancel);
    ~CancelHook();
    CancelHook(const CancelHook&) = delete;
    CancelHook& operator=(const CancelHook&) = delete;

  private:
    std::function<void()> cancel_;
    friend void cancelRunningQueries();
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
// timeout: the seconds a statement may run, 0 for no limit.
std::unique_ptr<QueryConnection> openSqlite(const std::string& path, const std::string& source,
                                            int timeout);
std::unique_ptr<QueryConnection> openPostgres(const std::string& uri, const std::string& source,
                                              int timeout);

// Text forms shared by both databases.
namespace query_text {

// Date serials of ISO texts: "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss[.fff]]" (also with 'T') and
// "hh:mm[:ss[.fff]]". False when the text is not one of them or not a valid date.
bool parseDate(std::string_view text, double& serial);
bool parseDateTime(std::string_view text, double& serial);
bool parseTime(std::string_view text, double& serial);
// Whether a date-time or time text holds a non-zero digit past the millisecond, which the
// parsers above drop.
bool finerThanMilliseconds(std::string_view text);
// A whole number in 32 bits.
bool parseInt32(std::string_view text, int32_t& value);
// A finite number.
bool parseDouble(std::string_view text, double& value);
// Whether text is UTF-8 throughout: repairUtf8() would leave it as it is.
bool isUtf8(std::string_view text);
// Replaces the bytes of text that are not UTF-8 with U+FFFD; false when there were none.
bool repairUtf8(std::string& text);
// The shortest digits that read back as d, without an exponent for ordinary magnitudes.
std::string doubleText(double d);
std::string binaryText(int64_t bytes);
// The reason given when a statement ran longer than the query's time limit.
std::string timeLimitText(int seconds);
// A name quoted as an SQL identifier: it can never change what the statement does.
std::string quoteIdentifier(std::string_view name);
// The query text without trailing blanks and semicolons, for use inside another statement.
std::string innerStatement(std::string_view sql);

}  // namespace query_text

}  // namespace data
