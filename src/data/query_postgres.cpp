// PostgreSQL queries: the connection made by Qt SQL from the URI's parts, in a read-only session;
// the statement sent through the connection's libpq handle as one prepared statement and run
// once, into a cursor WITH HOLD that the server keeps when the read-only transaction ends; the
// rows are counted and read from there in batches.
#include <libpq-fe.h>
#include <poll.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <chrono>
#include <memory>

#include "automation/translation.h"
#include "query_connection.h"

namespace data {

using automation::Variant;
using namespace query_text;

namespace {

// Type identifiers of the server's built-in types.
enum Oid : unsigned {
    kBool = 16,
    kBytea = 17,
    kChar = 18,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat4 = 700,
    kFloat8 = 701,
    kMoney = 790,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

enum class Kind {
    Int32,
    Int64,
    Float,
    Decimal,
    Date,
    DateTime,
    DateTimeTz,
    Money,
    Time,
    Bool,
    Text,
    Blob
};

bool isClock(Kind kind) {
    return kind == Kind::DateTime || kind == Kind::DateTimeTz || kind == Kind::Time;
}

struct Column {
    Kind kind;
    TFieldType type;
    int size = 0;
    int decimals = 0;
};

Column column(unsigned oid, int mod) {
    switch (oid) {
        case kBool:
            return {Kind::Bool, ftBoolean};
        case kBytea:
            return {Kind::Blob, ftBlob};
        case kInt2:
        case kInt4:
            return {Kind::Int32, ftInteger};
        case kInt8:
            return {Kind::Int64, ftLargeint};
        case kFloat4:
        case kFloat8:
            return {Kind::Float, ftFloat};
        case kMoney:
            return {Kind::Money, ftCurrency};
        case kNumeric: {
            const int precision = mod >= 4 ? ((mod - 4) >> 16) & 0xffff : 0;
            const int scale = mod >= 4 ? (mod - 4) & 0xffff : 0;
            if (precision > 0 && precision <= 15) return {Kind::Float, ftFloat, precision, scale};
            return {Kind::Decimal, ftBCD, precision, scale};
        }
        case kDate:
            return {Kind::Date, ftDate};
        case kTimestamp:
            return {Kind::DateTime, ftDateTime};
        case kTimestampTz:
            return {Kind::DateTimeTz, ftDateTime};
        case kTime:
            return {Kind::Time, ftTime};
        case kText:
            return {Kind::Text, ftMemo};
        case kVarchar:
            return {Kind::Text, mod >= 4 ? ftString : ftMemo, mod >= 4 ? mod - 4 : 0};
        case kBpchar:
            return {Kind::Text, ftString, mod >= 4 ? mod - 4 : 0};
        default:
            return {Kind::Text, ftString};
    }
}

const char* holds(Kind k) {
    switch (k) {
        case Kind::Float:
            return EXCELDATOS_TR_NOOP("data", "a finite number");
        case Kind::Decimal:
        case Kind::Money:
            return EXCELDATOS_TR_NOOP("data", "a finite number");
        case Kind::Date:
            return EXCELDATOS_TR_NOOP("data", "a date from the year 1 to 9999");
        case Kind::DateTime:
        case Kind::DateTimeTz:
            return EXCELDATOS_TR_NOOP("data", "a date and time from the year 1 to 9999");
        default:
            return EXCELDATOS_TR_NOOP("data", "a value of its type");
    }
}

bool isDecimal(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-') return false;
    return true;
}

// "2020-01-02 03:04:05.5+01" (the offset as +hh, +hh:mm or +hh:mm:ss): the wall time the
// server gives in the session's time zone, its offset checked and dropped.
bool parseTimestampTz(std::string_view text, double& serial) {
    const size_t sign = text.find_last_of("+-");
    if (sign == std::string_view::npos || sign < 19) return false;
    int n = 0;
    for (size_t i = sign + 1; i < text.size() && n < 3; i += 3, ++n) {
        if (i + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[i])) ||
            !std::isdigit(static_cast<unsigned char>(text[i + 1])))
            return false;
        if (i + 2 < text.size() && text[i + 2] != ':') return false;
    }
    return n > 0 && parseDateTime(text.substr(0, sign), serial);
}

// An amount of money as the session writes it with lc_monetary set to C ("-$1,234.50"): its
// digits, point and sign, never read through a locale.
bool parseMoney(std::string_view text, double& value) {
    std::string digits;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') digits += c;
    return !digits.empty() && parseDouble(digits, value);
}

// The value of one text as kind; Empty when it doesn't fit.
Variant convert(std::string_view text, Kind kind) {
    double d = 0;
    int32_t i = 0;
    switch (kind) {
        case Kind::Int32:
            return parseInt32(text, i) ? Variant(i) : Variant();
        case Kind::Int64:
            return Variant(text);
        case Kind::Float:
            return parseDouble(text, d) ? Variant(d) : Variant();
        case Kind::Decimal:
            return isDecimal(text) ? Variant(text) : Variant();
        case Kind::Money:
            return parseMoney(text, d) ? Variant(d) : Variant();
        case Kind::Date:
            return parseDate(text, d) ? Variant::date(d) : Variant();
        case Kind::DateTime:
            return parseDateTime(text, d) ? Variant::date(d) : Variant();
        case Kind::DateTimeTz:
            return parseTimestampTz(text, d) ? Variant::date(d) : Variant();
        case Kind::Time:
            return parseTime(text, d) ? Variant::date(d) : Variant();
        case Kind::Bool:
            if (text == "t" || text == "f") return Variant(text == "t");
            return {};
        case Kind::Blob:
            if (text.size() >= 2 && text.substr(0, 2) == "\\x")
                return Variant(binaryText(static_cast<int64_t>(text.size() - 2) / 2));
            return {};
        default:
            return Variant(text);
    }
}

std::string oneLine(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    for (size_t at; (at = text.find("\n\t")) != std::string::npos;) text.replace(at, 2, " ");
    for (char& c : text)
        if (c == '\n' || c == '\t') c = ' ';
    return text;
}

// A libpq parameter for a connection string: quoted, with \ and ' escaped.
QString parameter(const char* key, const QString& value) {
    QString v = value;
    v.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
    return QLatin1String(key) + QLatin1String("='") + v + u'\'';
}

// The session is read-only from its start: no statement it runs can change the database.
constexpr const char* kReadOnly = "-c default_transaction_read_only=on";

class PostgresConnection : public QueryConnection {
  public:
    PostgresConnection(const std::string& uri, const std::string& source, int timeout)
        : source_(source), registration_("postgresql") {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), registration_.name);
        if (!db.isValid())
            fail(EXCELDATOS_TR(
                "data", "the PostgreSQL driver of Qt SQL (libqt6sql6-psql) is not installed."));
        configure(db, uri);
        if (!db.open())
            fail(automation::arg(EXCELDATOS_TR("data", "can't connect: %1"),
                                 {oneLine(db.lastError().databaseText().toStdString())}));
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "PGconn*") == 0 ||
            qstrcmp(handle.typeName(), "pg_conn*") == 0)
            conn_ = *static_cast<PGconn* const*>(handle.constData());
        if (!conn_) fail(EXCELDATOS_TR("data", "the connection has no PostgreSQL handle."));
        // The whole result is read: plan the cursor for that, not for its first rows.
        // Amounts of money come in the C locale's notation, whatever the server's lc_monetary.
        command(
            "SET datestyle TO ISO; SET bytea_output TO hex; SET cursor_tuple_fraction TO 1; "
            "SET lc_monetary TO 'C'");
        // A database in SQL_ASCII declares no encoding: its bytes are taken as they are, and
        // those that are not UTF-8 replaced, rather than the server refusing the whole result.
        const char* server = PQparameterStatus(conn_, "server_encoding");
        command(server && std::string_view(server) == "SQL_ASCII"
                    ? "SET client_encoding TO 'SQL_ASCII'"
                    : "SET client_encoding TO 'UTF8'");
        timeout_ = timeout;
        if (timeout > 0)
            command(("SET statement_timeout TO " + std::to_string(timeout * 1000LL)).c_str());
        cancel_ = canceller();
        hook_ = std::make_unique<CancelHook>(cancel_);
    }

    ~PostgresConnection() override {
        clearBatch();
        if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE) PQclear(PQexec(conn_, "ROLLBACK"));
    }

    std::string holdSnapshot() override {
        command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        PGresult* res = check(PQexec(conn_, "SELECT pg_export_snapshot()"), 0);
        std::string id = PQntuples(res) == 1 ? PQgetvalue(res, 0, 0) : "";
        PQclear(res);
        return id;
    }

    // The server names its snapshots with hexadecimal digits and dashes: any other name is
    // refused rather than written into the statement.
    void useSnapshot(const std::string& id) override {
        if (id.find_first_not_of("0123456789ABCDEFabcdef-") != std::string::npos)
            fail("\"" + id + "\" is not the name of a snapshot.");
        snapshot_ = id;
    }

    std::vector<TFieldDef> prepare(const std::string& sql) override {
        command("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        if (!snapshot_.empty()) command(("SET TRANSACTION SNAPSHOT '" + snapshot_ + "'").c_str());
        PQclear(check(PQprepare(conn_, "exceldatos_query", sql.c_str(), 0, nullptr), 0));
        PGresult* res = check(PQdescribePrepared(conn_, "exceldatos_query"), 0);
        const int n = PQnfields(res);
        std::vector<TFieldDef> defs;
        for (int i = 0; i < n; ++i) {
            columns_.push_back(column(PQftype(res, i), PQfmod(res, i)));
            names_.push_back(PQfname(res, i));
            const Column& c = columns_.back();
            defs.push_back({PQfname(res, i), c.type, c.size, c.decimals});
        }
        PQclear(res);
        if (n == 0) {
            // Run in the read-only transaction, it fails with the server's reason.
            PQclear(check(
                PQexecPrepared(conn_, "exceldatos_query", 0, nullptr, nullptr, nullptr, 0), 0));
            fail(EXCELDATOS_TR("data", "the statement returns no records."));
        }
        sql_ = innerStatement(sql);
        return defs;
    }

    // Runs the query into the cursor, then counts its rows there.
    int64_t count() override {
        materialise();
        PGresult* res = check(PQexec(conn_, "MOVE FORWARD ALL IN exceldatos_cursor"), 0);
        const int64_t n = std::strtoll(PQcmdTuples(res), nullptr, 10);
        PQclear(res);
        execute();
        return n;
    }

    // Goes back to the first row: the server reads the rows it keeps, it does not run the query.
    void execute() override {
        clearBatch();
        command("MOVE ABSOLUTE 0 IN exceldatos_cursor");
        done_ = false;
    }

    // The first timestamptz field, named with the session's time zone, whose wall time its
    // values keep.
    std::vector<std::string> notes() const override {
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (columns_[i].kind != Kind::DateTimeTz) continue;
            const char* zone = PQparameterStatus(conn_, "TimeZone");
            return {"field " + names_[i] +
                    ": date-times with a time zone are shown in the session's time zone, " +
                    (zone && *zone ? zone : "unknown") + ", without their offset."};
        }
        return {};
    }

    bool fetch(std::vector<Variant>& row, const RowReport& report) override {
        if (!batch_ || next_ >= PQntuples(batch_)) {
            clearBatch();
            if (done_) return false;
            batch_ = check(PQexec(conn_, kFetch), 0);
            done_ = PQntuples(batch_) < kBatch;
            if (PQntuples(batch_) == 0) return false;
        }
        const int r = next_++;
        row.resize(columns_.size());
        for (size_t i = 0; i < columns_.size(); ++i) {
            const int c = static_cast<int>(i);
            if (PQgetisnull(batch_, r, c)) {
                row[i] = Variant::null();
                continue;
            }
            std::string_view text(PQgetvalue(batch_, r, c),
                                  static_cast<size_t>(PQgetlength(batch_, r, c)));
            // A database in SQL_ASCII gives its bytes as they were stored (see the constructor).
            std::string repaired;
            if (columns_[i].kind == Kind::Text && !isUtf8(text)) {
                repaired = text;
                if (repairUtf8(repaired)) {
                    report.repaired(c, repaired);
                    text = repaired;
                }
            }
            row[i] = convert(text, columns_[i].kind);
            if (isClock(columns_[i].kind) && finerThanMilliseconds(text)) report.cut(c);
            if (row[i].isEmpty()) {
                row[i] = Variant(text);
                report.misfit(c, row[i].asString(), holds(columns_[i].kind));
            }
        }
        return true;
    }

  private:
    static constexpr int kBatch = 2000;
    static constexpr const char* kFetch = "FETCH 2000 FROM exceldatos_cursor";

    [[noreturn]] void fail(const std::string& reason) const {
        throw DatabaseError(source_ + ": " + reason);
    }

    void clearBatch() {
        PQclear(batch_);
        batch_ = nullptr;
        next_ = 0;
    }

    // Declares the cursor WITH HOLD in the read-only transaction and commits it: the server runs
    // the query once and keeps its rows. A statement that can't be a cursor's (a data-changing
    // one, SHOW...) is run as it is, so that it fails with its own reason.
    void materialise() {
        command("SAVEPOINT exceldatos_declare");
        const std::string head = "DECLARE exceldatos_cursor SCROLL CURSOR WITH HOLD FOR\n";
        const std::string text = head + sql_;
        PGresult* res = PQprepare(conn_, "exceldatos_declare", text.c_str(), 0, nullptr);
        if (PQresultStatus(res) == PGRES_COMMAND_OK) {
            PQclear(res);
            res = PQexecPrepared(conn_, "exceldatos_declare", 0, nullptr, nullptr, nullptr, 0);
        }
        if (PQresultStatus(res) != PGRES_COMMAND_OK) {
            const std::string reason = errorText(res, static_cast<int>(head.size()));
            PQclear(res);
            command("ROLLBACK TO SAVEPOINT exceldatos_declare");
            PQclear(check(
                PQexecPrepared(conn_, "exceldatos_query", 0, nullptr, nullptr, nullptr, 0), 0));
            fail(reason);
        }
        PQclear(res);
        commitWithinLimit();
    }

    // The commit runs the query into the cursor, beyond the reach of statement_timeout: the time
    // limit is kept here, by cancelling the statement on the server.
    void commitWithinLimit() {
        if (timeout_ <= 0) return command("COMMIT");
        if (!PQsendQuery(conn_, "COMMIT")) fail(oneLine(PQerrorMessage(conn_)));
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeout_);
        bool late = false;
        while (PQisBusy(conn_)) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0 && !late) {
                late = true;
                cancel_();
            }
            pollfd socket{PQsocket(conn_), POLLIN, 0};
            ::poll(&socket, 1, late ? -1 : static_cast<int>(left.count()));
            if (!PQconsumeInput(conn_)) break;
        }
        PGresult* result = nullptr;
        while (PGresult* next = PQgetResult(conn_)) {
            if (result)
                PQclear(next);
            else
                result = next;
        }
        if (late) {
            PQclear(result);
            fail(timeLimitText(timeout_));
        }
        PQclear(check(result, 0));
    }

    // Cancels the statement running on the connection; callable from any thread.
    std::function<void()> canceller() {
        std::shared_ptr<PGcancel> cancel(PQgetCancel(conn_), PQfreeCancel);
        return [cancel] {
            char error[256];
            if (cancel) PQcancel(cancel.get(), error, sizeof error);
        };
    }

    // Gives the driver the URI's parts, as libpq reads them, and a read-only session.
    void configure(QSqlDatabase& db, const std::string& uri) const {
        char* error = nullptr;
        PQconninfoOption* options = PQconninfoParse(uri.c_str(), &error);
        if (!options) {
            const std::string reason = error ? oneLine(error) : "out of memory";
            PQfreemem(error);
            fail(automation::arg(EXCELDATOS_TR("data", "not a valid connection URI: %1."),
                                 {reason}));
        }
        QStringList extra;
        QString sessionOptions = QLatin1String(kReadOnly);
        std::string semicolon;  // the parameter whose value holds a ';'
        for (PQconninfoOption* o = options; o->keyword; ++o) {
            if (!o->val) continue;
            const QString key = QString::fromUtf8(o->keyword);
            const QString value = QString::fromUtf8(o->val);
            if (key == QLatin1String("host"))
                db.setHostName(value);
            else if (key == QLatin1String("dbname"))
                db.setDatabaseName(value);
            else if (key == QLatin1String("user"))
                db.setUserName(value);
            else if (key == QLatin1String("password"))
                db.setPassword(value);
            else if (value.contains(u';'))
                semicolon = key.toStdString();
            else if (key == QLatin1String("options"))
                sessionOptions = value + u' ' + sessionOptions;
            else
                extra << parameter(o->keyword, value);
        }
        PQconninfoFree(options);
        // Qt SQL splits its connection options at ';', and would pass on a blank instead.
        if (!semicolon.empty())
            fail("the URI's " + semicolon +
                 " holds a ';', which the connection can't pass on to the server unchanged; give "
                 "that setting in PGOPTIONS or in the role's settings instead.");
        extra << parameter("options", sessionOptions);
        db.setConnectOptions(extra.join(u';'));
    }

    void command(const char* sql) { PQclear(check(PQexec(conn_, sql), 0)); }

    // res when it succeeded; otherwise a DatabaseError with the server's message. shift is the
    // length of text put before the query's own.
    PGresult* check(PGresult* res, int shift) const {
        const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return res;
        const std::string reason = res ? errorText(res, shift) : oneLine(PQerrorMessage(conn_));
        PQclear(res);
        fail(reason);
    }

    std::string errorText(const PGresult* res, int shift) const {
        const char* primary = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
        if (!primary) return oneLine(PQresultErrorMessage(res));
        std::string text = std::string("SQL error: ") + primary;
        if (const char* position = PQresultErrorField(res, PG_DIAG_STATEMENT_POSITION)) {
            const int at = std::atoi(position) - shift;
            if (at > 0) text += " (at character " + std::to_string(at) + ")";
        }
        if (const char* detail = PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL))
            text += ". " + std::string(detail);
        return oneLine(text) + (text.back() == '.' ? "" : ".");
    }

    std::string source_;
    ConnectionName registration_;
    PGconn* conn_ = nullptr;
    std::vector<Column> columns_;
    std::vector<std::string> names_;
    std::string sql_;
    std::string snapshot_;  // the snapshot another connection holds, read in; empty: its own
    int timeout_ = 0;
    std::function<void()> cancel_;
    bool done_ = false;  // the cursor has given its last row
    PGresult* batch_ = nullptr;
    int next_ = 0;  // the next row of batch_
    std::unique_ptr<CancelHook> hook_;
};

}  // namespace

std::unique_ptr<QueryConnection> openPostgres(const std::string& uri, const std::string& source,
                                              int timeout) {
    return std::make_unique<PostgresConnection>(uri, source, timeout);
}

}  // namespace data
