// SQLite queries: the file opened read-only through Qt SQL, then the statement read through the
// connection's own handle, which also gets an authoriser that lets nothing but reads through.
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

#include "automation/dates.h"
#include "automation/translation.h"
#include "data/query.h"
#include "query_connection.h"

namespace data {

using automation::Variant;
using namespace query_text;

namespace {

// How the values of a column are read.
enum class Kind { Int32, Int64, Float, Decimal, Date, DateTime, Time, Bool, Text, Blob, Scanned };

// How a scanned column's values decide its kind: by the generic rule (undeclared columns, BLOB
// and REAL affinity not matched by name), as whole numbers (INT affinity), or as numbers
// (NUMERIC affinity without a usable precision).
enum class Rule { Generic, Int, Numeric };

struct Column {
    Kind kind;
    int size = 0;
    int decimals = 0;
    Rule rule = Rule::Generic;
    // A DATE or DATETIME column whose numbers are Julian days (it holds a real number); otherwise
    // its numbers are Unix times.
    bool julian = false;
};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

bool has(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// "NUMERIC(20, 2)": the name and the numbers in parentheses.
void splitType(const std::string& declared, std::string& base, int& first, int& second) {
    const size_t open = declared.find('(');
    base = upper(declared.substr(0, open));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    while (!base.empty() && base.front() == ' ') base.erase(0, 1);
    first = second = 0;
    if (open == std::string::npos) return;
    std::sscanf(declared.c_str() + open + 1, "%d , %d", &first, &second);
}

// The column's reading by its declared type; Scanned when its values decide (INT and NUMERIC
// affinity, and undeclared columns). The affinity follows SQLite's rules: INT, then CHAR, CLOB
// or TEXT, then BLOB or no type, then REAL, FLOA or DOUB; NUMERIC for anything else.
Column declaredColumn(const char* declared) {
    if (!declared) return {Kind::Scanned};
    std::string base;
    int p = 0, s = 0;
    splitType(declared, base, p, s);
    if (base == "BIGINT" || base == "INT8" || base == "UNSIGNED BIG INT") return {Kind::Int64};
    if (has(base, "INT")) return {Kind::Scanned, 0, 0, Rule::Int};
    if (base == "REAL" || base == "DOUBLE" || base == "DOUBLE PRECISION" || base == "FLOAT")
        return {Kind::Float};
    if ((base == "NUMERIC" || base == "DECIMAL") && p > 0)
        return {p <= 15 ? Kind::Float : Kind::Decimal, p, s};
    if (base == "DATE") return {Kind::Date};
    if (base == "DATETIME" || base == "TIMESTAMP") return {Kind::DateTime};
    if (base == "TIME") return {Kind::Time};
    if (base == "BOOL" || base == "BOOLEAN") return {Kind::Bool};
    if (has(base, "CHAR") || has(base, "CLOB") || has(base, "TEXT")) return {Kind::Text, p};
    if (base == "BLOB") return {Kind::Blob};
    if (base.empty() || has(base, "BLOB") || has(base, "REAL") || has(base, "FLOA") ||
        has(base, "DOUB"))
        return {Kind::Scanned};
    return {Kind::Scanned, 0, 0, Rule::Numeric};
}

TFieldType fieldType(Kind k) {
    switch (k) {
        case Kind::Int32:
            return ftInteger;
        case Kind::Int64:
            return ftLargeint;
        case Kind::Float:
            return ftFloat;
        case Kind::Decimal:
            return ftBCD;
        case Kind::Date:
            return ftDate;
        case Kind::DateTime:
            return ftDateTime;
        case Kind::Time:
            return ftTime;
        case Kind::Bool:
            return ftBoolean;
        case Kind::Blob:
            return ftBlob;
        default:
            return ftString;
    }
}

const char* holds(Kind k) {
    switch (k) {
        case Kind::Int32:
            return EXCELDATOS_TR_NOOP("data", "a whole number of 32 bits");
        case Kind::Int64:
            return EXCELDATOS_TR_NOOP("data", "a whole number of 64 bits");
        case Kind::Float:
            return EXCELDATOS_TR_NOOP("data", "a finite number");
        case Kind::Decimal:
            return EXCELDATOS_TR_NOOP("data", "a finite number");
        case Kind::Date:
            return EXCELDATOS_TR_NOOP(
                "data", "a date (yyyy-mm-dd, or a Julian day or Unix time at midnight)");
        case Kind::DateTime:
            return EXCELDATOS_TR_NOOP(
                "data", "a date and time (yyyy-mm-dd hh:mm:ss, a Julian day or a Unix time)");
        case Kind::Time:
            return EXCELDATOS_TR_NOOP("data", "a time (hh:mm:ss)");
        case Kind::Bool:
            return EXCELDATOS_TR_NOOP("data", "a boolean (0 or 1)");
        case Kind::Blob:
            return EXCELDATOS_TR_NOOP("data", "binary data");
        default:
            return EXCELDATOS_TR_NOOP("data", "text");
    }
}

// What a scan found in a column: whether it holds values of each storage class, and whole
// numbers that do not fit 32 bits.
struct Classes {
    int64_t integer = 0, wide = 0, real = 0, text = 0, blob = 0;
};

// A column of NUMERIC affinity that holds no numbers at all (texts such as "2024-01-15 10:00:00
// +01:00" in a TIMESTAMP WITH TIME ZONE column) goes by the generic rule; one that does is read
// as its numbers, and its other values are misfits.
Kind scannedKind(const Column& c, const Classes& n) {
    if (c.rule == Rule::Int) return n.wide > 0 ? Kind::Int64 : Kind::Int32;
    if (c.rule == Rule::Numeric && n.integer + n.real > 0)
        return n.real > 0 ? Kind::Float : n.wide > 0 ? Kind::Int64 : Kind::Int32;
    if (n.text > 0 || (n.blob > 0 && n.integer + n.real > 0)) return Kind::Text;
    if (n.blob > 0) return Kind::Blob;
    if (n.real > 0) return Kind::Float;
    if (n.integer > 0) return n.wide > 0 ? Kind::Int64 : Kind::Int32;
    return Kind::Text;
}

std::string columnText(sqlite3_stmt* st, int i) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, i)))
                : std::string();
}

// Any value as the text it is exported as when it doesn't fit its column.
std::string anyText(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            return std::to_string(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT:
            return doubleText(sqlite3_column_double(st, i));
        case SQLITE_BLOB:
            return binaryText(sqlite3_column_bytes(st, i));
        default:
            return columnText(st, i);
    }
}

class SqliteConnection : public QueryConnection {
  public:
    SqliteConnection(const std::string& path, const std::string& source, int timeout)
        : source_(source), path_(path), timeout_(timeout), registration_("sqlite") {
        checkFile(path);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), registration_.name);
        if (!db.isValid())
            fail(EXCELDATOS_TR(
                "data", "the SQLite driver of Qt SQL (libqt6sql6-sqlite) is not installed."));
        db.setDatabaseName(QString::fromStdString(path));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            fail(db.lastError().driverText().toStdString() + ": " +
                 db.lastError().databaseText().toStdString() + explanation(SQLITE_CANTOPEN));
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
            db_ = *static_cast<sqlite3* const*>(handle.constData());
        if (!db_) fail(EXCELDATOS_TR("data", "the connection has no SQLite handle."));
        run("PRAGMA query_only = 1");
        sqlite3_set_authorizer(db_, &SqliteConnection::authorize, this);
        prepareDescribingPragmas();
        if (timeout_ > 0) sqlite3_progress_handler(db_, kProgressSteps, &overTime, this);
        hook_ = std::make_unique<CancelHook>([db = db_] { sqlite3_interrupt(db); });
    }

    ~SqliteConnection() override {
        sqlite3_finalize(stmt_);
        own_ = true;
        if (db_ && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (db_) sqlite3_set_authorizer(db_, nullptr, nullptr);
        if (db_) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }

    std::vector<TFieldDef> prepare(const std::string& sql) override {
        run("BEGIN");
        stmt_ = compile(sql);
        const int n = sqlite3_column_count(stmt_);
        if (n == 0) fail(EXCELDATOS_TR("data", "the statement returns no records."));
        std::vector<TFieldDef> defs;
        for (int i = 0; i < n; ++i) {
            columns_.push_back(declaredColumn(sqlite3_column_decltype(stmt_, i)));
            const char* name = sqlite3_column_name(stmt_, i);
            defs.push_back({name ? name : "", ftUnknown,
                            columns_.back().size > 0 ? columns_.back().size : 0,
                            columns_.back().decimals});
        }
        scan(sqlite3_sql(stmt_));
        for (int i = 0; i < n; ++i) defs[i].DataType = fieldType(columns_[i].kind);
        return defs;
    }

    int64_t count() override { return count_; }

    std::string holdSnapshot() override {
        run("BEGIN");
        run("SELECT count(*) FROM sqlite_master");
        return "";
    }

    void execute() override { sqlite3_reset(stmt_); }

    bool fetch(std::vector<Variant>& row, const RowReport& report) override {
        const int rc = step(stmt_);
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) failed(rc);
        row.resize(columns_.size());
        for (size_t i = 0; i < columns_.size(); ++i) {
            const int c = static_cast<int>(i);
            // Taken before any value is read, which may convert it.
            const int type = sqlite3_column_type(stmt_, c);
            row[i] = value(c, columns_[i], type);
            if ((columns_[i].kind == Kind::DateTime || columns_[i].kind == Kind::Time) &&
                type == SQLITE_TEXT && finerThanMilliseconds(columnText(stmt_, c)))
                report.cut(c);
            if (row[i].isEmpty()) {
                row[i] = Variant(anyText(stmt_, c));
                report.misfit(c, row[i].asString(), holds(columns_[i].kind));
            }
            if (row[i].isString() && type == SQLITE_TEXT && !isUtf8(row[i].asString())) {
                std::string text = row[i].asString();
                if (repairUtf8(text)) {
                    report.repaired(c, text);
                    row[i] = Variant(text);
                }
            }
        }
        return true;
    }

  private:
    [[noreturn]] void fail(const std::string& reason) const {
        throw DatabaseError(source_ + ": " + reason);
    }

    void checkFile(const std::string& path) const {
        const QFileInfo info(QString::fromStdString(path));
        if (!info.exists()) fail(EXCELDATOS_TR("data", "the database file does not exist."));
        if (!info.isFile()) fail(EXCELDATOS_TR("data", "not a file."));
        int error = 0;
        const bool sqlite = TQuery::IsSqliteFile(path, error);
        if (error != 0) fail(std::string("the file can't be read: ") + std::strerror(error) + ".");
        if (info.size() > 0 && !sqlite)
            fail(EXCELDATOS_TR(
                "data",
                "not an SQLite database (the file does not start with \"SQLite format 3\")."));
    }

    // Fails with SQLite's message for rc, and what it means for the files beside the database.
    [[noreturn]] void failed(int rc) const {
        if (rc == SQLITE_INTERRUPT && timedOut_) fail(timeLimitText(timeout_));
        fail(std::string(sqlite3_errmsg(db_)) + explanation(rc));
    }

    // What an error opening or reading the database says of its -journal, -wal and -shm files,
    // and what to do; empty when it says nothing of them.
    std::string explanation(int rc) const {
        const int base = rc & 0xff;
        if (base != SQLITE_CANTOPEN && base != SQLITE_READONLY && base != SQLITE_IOERR &&
            base != SQLITE_ERROR)
            return "";
        const QFileInfo journal(QString::fromStdString(path_ + "-journal"));
        const QFileInfo wal(QString::fromStdString(path_ + "-wal"));
        const QFileInfo shm(QString::fromStdString(path_ + "-shm"));
        const bool folderWritable =
            QFileInfo(QFileInfo(QString::fromStdString(path_)).absolutePath()).isWritable();
        if (journal.exists() && journal.size() > 0)
            return " (the journal " + path_ +
                   "-journal holds a change that a program writing the database left unfinished; "
                   "only a program that may write the database can roll it back: open the "
                   "database once with write access, e.g. with sqlite3, then export again)";
        if (wal.exists() && !wal.isReadable())
            return " (its write-ahead log " + path_ +
                   "-wal can't be read by this user: give read access to it, or export as the "
                   "user who owns the database)";
        if (walMode() && !shm.exists() && !folderWritable)
            return " (the database is in WAL mode and its shared-memory file " + path_ +
                   "-shm is missing in a folder this user can't write: open the database once "
                   "with write access so that SQLite makes it, or copy the database with its "
                   "-wal file into a folder you can write)";
        return "";
    }

    // Whether the database's header names the write-ahead log (bytes 18 and 19 are 2).
    bool walMode() const {
        const std::string head = headBytes();
        return head.size() >= 20 && head[18] == 2 && head[19] == 2;
    }

    std::string headBytes() const {
        QFile file(QString::fromStdString(path_));
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.read(20).toStdString();
    }

    // Steps a statement within the time limit.
    int step(sqlite3_stmt* st) {
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_);
        const int rc = sqlite3_step(st);
        deadline_ = Clock::time_point::max();
        return rc;
    }

    static int overTime(void* self) {
        auto* c = static_cast<SqliteConnection*>(self);
        if (Clock::now() < c->deadline_) return 0;
        c->timedOut_ = true;
        return 1;
    }

    // Runs one of our own statements, which the authoriser lets through.
    void run(const char* sql) {
        own_ = true;
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
        own_ = false;
        const std::string reason = error ? error : "";
        sqlite3_free(error);
        if (rc != SQLITE_OK) fail(reason + explanation(sqlite3_extended_errcode(db_)));
    }

    sqlite3_stmt* compile(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        const int rc =
            sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, &tail);
        if (rc != SQLITE_OK) {
            std::string reason = std::string("SQL error: ") + sqlite3_errmsg(db_);
            if (rc == SQLITE_AUTH || reason == "SQL error: not authorized")
                reason += ": the query may only read";
            const int offset = sqlite3_error_offset(db_);
            if (offset >= 0) reason += " (at character " + std::to_string(offset + 1) + ")";
            fail(reason + explanation(sqlite3_extended_errcode(db_)) + ".");
        }
        if (!st) fail(EXCELDATOS_TR("data", "the query is empty."));
        if (!sqlite3_stmt_readonly(st)) {
            sqlite3_finalize(st);
            fail(EXCELDATOS_TR(
                "data",
                "SQL error: the statement would change the database: the query may only read."));
        }
        if (tail && *tail) {
            sqlite3_stmt* next = nullptr;
            const int rc = sqlite3_prepare_v2(db_, tail, -1, &next, nullptr);
            sqlite3_finalize(next);
            if (rc != SQLITE_OK || next) {
                sqlite3_finalize(st);
                fail(EXCELDATOS_TR(
                    "data", "the query holds more than one statement; only one can be run."));
            }
        }
        return st;
    }

    static bool isScanned(const Column& c) {
        return c.kind == Kind::Scanned || c.kind == Kind::Date || c.kind == Kind::DateTime;
    }

    // Counts the records, and finds what the columns whose values decide their type hold (and
    // whether the numbers of date columns are Julian days): one aggregate per such column, in
    // groups that stay within SQLite's limit of result columns.
    void scan(const char* sql) {
        std::vector<size_t> scanned;
        for (size_t i = 0; i < columns_.size(); ++i)
            if (isScanned(columns_[i])) scanned.push_back(i);
        count_ = -1;
        for (size_t from = 0; from < scanned.size() || count_ < 0; from += kScanGroup) {
            const size_t to = std::min(scanned.size(), from + kScanGroup);
            scanGroup(sql, std::vector<size_t>(scanned.begin() + static_cast<long>(from),
                                               scanned.begin() + static_cast<long>(to)));
        }
    }

    // The bits of what a column holds: one aggregate per column, as SQLite allows at most 2,000
    // in a statement. The sum of the distinct bits of the values is their union.
    enum Holds { kInteger = 1, kWide = 2, kReal = 4, kText = 8, kBlob = 16 };

    static std::string holdsExpression(const std::string& c, bool declaredInt) {
        const std::string narrow = c + " BETWEEN -2147483648 AND 2147483647";
        if (declaredInt) return "2*max(typeof(" + c + ")='integer' AND NOT " + narrow + ")";
        return "total(DISTINCT CASE typeof(" + c + ") WHEN 'integer' THEN CASE WHEN " + narrow +
               " THEN 1 ELSE 2 END WHEN 'real' THEN 4 WHEN 'text' THEN 8 WHEN 'blob' THEN 16 "
               "ELSE 0 END)";
    }

    void scanGroup(const char* sql, const std::vector<size_t>& group) {
        std::string list, sums = count_ < 0 ? "count(*)" : "";
        for (size_t i = 0; i < columns_.size(); ++i)
            list += (i ? ",\"c" : "\"c") + std::to_string(i + 1) + "\"";
        for (size_t i : group)
            sums +=
                (sums.empty() ? "" : ", ") + holdsExpression("\"c" + std::to_string(i + 1) + "\"",
                                                             columns_[i].rule == Rule::Int);
        const std::string text = "WITH \"exceldatos_query\"(" + list + ") AS (\n" +
                                 innerStatement(sql) + "\n) SELECT " + sums +
                                 " FROM \"exceldatos_query\"";
        sqlite3_stmt* st = compile(text);
        const int rc = step(st);
        if (rc != SQLITE_ROW) {
            sqlite3_finalize(st);
            failed(rc);
        }
        int at = 0;
        if (count_ < 0) count_ = sqlite3_column_int64(st, at++);
        for (size_t i : group) {
            const int64_t bits = sqlite3_column_int64(st, at++);
            Classes n;
            n.integer = bits & (kInteger | kWide);
            n.wide = bits & kWide;
            n.real = bits & kReal;
            n.text = bits & kText;
            n.blob = bits & kBlob;
            if (columns_[i].kind == Kind::Scanned)
                columns_[i].kind = scannedKind(columns_[i], n);
            else
                columns_[i].julian = n.real > 0;
        }
        sqlite3_finalize(st);
    }

    // The date serial of a number in a DATE or DATETIME column, a Julian day or a Unix time, kept
    // to the millisecond; false outside the years 1 to 9999.
    bool numberSerial(int i, const Column& column, double& serial) const {
        double ms = 0;
        if (column.julian) {
            // Julian day 2415018.5 is 1899-12-30 at midnight.
            const double jd = sqlite3_column_double(stmt_, i);
            if (!std::isfinite(jd)) return false;
            ms = std::round((jd - 2415018.5) * automation::kMillisecondsPerDay);
        } else {
            if (sqlite3_column_type(stmt_, i) != SQLITE_INTEGER) return false;
            // 1970-01-01 is day 25569.
            ms = static_cast<double>(sqlite3_column_int64(stmt_, i)) * 1000.0 +
                 25569.0 * automation::kMillisecondsPerDay;
        }
        const double first = automation::dateSerial(1, 1, 1);
        const double last = automation::dateSerial(9999, 12, 31);
        const double day = std::floor(ms / automation::kMillisecondsPerDay);
        if (!(day >= first && day <= last)) return false;
        const double time = ms - day * automation::kMillisecondsPerDay;
        if (column.kind == Kind::Date && time != 0) return false;
        serial = day + time / automation::kMillisecondsPerDay;
        return true;
    }

    // The value of column i, of SQLite's type, read as its kind; Empty when it doesn't fit.
    Variant value(int i, const Column& column, int type) const {
        if (type == SQLITE_NULL) return Variant::null();
        double serial = 0;
        const bool number = type == SQLITE_INTEGER || type == SQLITE_FLOAT;
        switch (column.kind) {
            case Kind::Int32: {
                if (type != SQLITE_INTEGER) return {};
                const sqlite3_int64 v = sqlite3_column_int64(stmt_, i);
                if (v < INT32_MIN || v > INT32_MAX) return {};
                return Variant(static_cast<int32_t>(v));
            }
            case Kind::Int64:
                if (type != SQLITE_INTEGER) return {};
                return Variant(std::to_string(sqlite3_column_int64(stmt_, i)));
            case Kind::Float:
                if (type != SQLITE_INTEGER && type != SQLITE_FLOAT) return {};
                if (!std::isfinite(sqlite3_column_double(stmt_, i))) return {};
                return Variant(sqlite3_column_double(stmt_, i));
            case Kind::Decimal:
                if (type == SQLITE_INTEGER)
                    return Variant(std::to_string(sqlite3_column_int64(stmt_, i)));
                if (type == SQLITE_FLOAT && std::isfinite(sqlite3_column_double(stmt_, i)))
                    return Variant(doubleText(sqlite3_column_double(stmt_, i)));
                return {};
            case Kind::Date:
                if (number ? !numberSerial(i, column, serial)
                           : type != SQLITE_TEXT || !parseDate(columnText(stmt_, i), serial))
                    return {};
                return Variant::date(serial);
            case Kind::DateTime:
                if (number ? !numberSerial(i, column, serial)
                           : type != SQLITE_TEXT || !parseDateTime(columnText(stmt_, i), serial))
                    return {};
                return Variant::date(serial);
            case Kind::Time:
                if (type != SQLITE_TEXT || !parseTime(columnText(stmt_, i), serial)) return {};
                return Variant::date(serial);
            case Kind::Bool: {
                if (type != SQLITE_INTEGER) return {};
                const sqlite3_int64 v = sqlite3_column_int64(stmt_, i);
                if (v != 0 && v != 1) return {};
                return Variant(v == 1);
            }
            case Kind::Blob:
                if (type != SQLITE_BLOB) return {};
                return Variant(binaryText(sqlite3_column_bytes(stmt_, i)));
            default:
                return Variant(anyText(stmt_, i));
        }
    }

    // Lets reads through, and our own transaction; refuses everything else (writes, ATTACH,
    // VACUUM, pragmas that set a value...).
    static int authorize(void* self, int action, const char* name, const char* arg, const char*,
                         const char*) {
        if (static_cast<SqliteConnection*>(self)->own_) return SQLITE_OK;
        switch (action) {
            case SQLITE_SELECT:
            case SQLITE_READ:
            case SQLITE_FUNCTION:
            case SQLITE_RECURSIVE:
                return SQLITE_OK;
            case SQLITE_PRAGMA:
                return arg == nullptr || readsOnly(name) ? SQLITE_OK : SQLITE_DENY;
            default:
                return SQLITE_DENY;
        }
    }

    // Pragmas that only describe the schema, also with an argument (pragma_table_info('t')).
    static constexpr const char* kDescribing[] = {
        "table_info",  "table_xinfo",      "index_list",     "index_info",
        "index_xinfo", "foreign_key_list", "collation_list", "function_list",
        "module_list", "pragma_list",      "database_list",  "table_list"};

    static bool readsOnly(const char* pragma) {
        return pragma &&
               std::any_of(std::begin(kDescribing), std::end(kDescribing),
                           [&](const char* p) { return sqlite3_stricmp(p, pragma) == 0; });
    }

    // The table of a describing pragma is made on its first use, by steps the authoriser would
    // take for a write: they are made here, as our own statements.
    void prepareDescribingPragmas() {
        own_ = true;
        for (const char* pragma : kDescribing) {
            sqlite3_stmt* st = nullptr;
            const std::string sql = std::string("SELECT * FROM pragma_") + pragma;
            sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
            sqlite3_finalize(st);
        }
        own_ = false;
    }

    // Virtual machine steps between two looks at the clock, when there is a time limit.
    static constexpr int kProgressSteps = 10000;
    // Columns whose values are scanned in one statement, well within SQLite's 2,000 result columns.
    static constexpr size_t kScanGroup = 1000;

    std::string source_;
    std::string path_;
    int timeout_ = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point deadline_ = Clock::time_point::max();
    bool timedOut_ = false;
    ConnectionName registration_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<Column> columns_;
    int64_t count_ = 0;
    bool own_ = false;
    std::unique_ptr<CancelHook> hook_;
};

}  // namespace

std::unique_ptr<QueryConnection> openSqlite(const std::string& path, const std::string& source,
                                            int timeout) {
    return std::make_unique<SqliteConnection>(path, source, timeout);
}

}  // namespace data
