/*
 * Runs an SQL statement, or reads a whole table, on PostgreSQL or SQLite and gives the dataset its
 * rows one at a time, forward only. readStructure prepares the statement on a new connection;
 * openCursor counts and executes on that same connection, and seek then fetches row after row into
 * row_, which fieldValue and valueFits read. Changing a property drops the connection, so nothing
 * prepared for the old settings is used. Running statements can be stopped from another thread
 * through a locked, process-wide set of cancel hooks. The query_text functions at the end convert
 * and check the text of values, names and statements.
 */
#include "data/query.h"

#include <fcntl.h>
#include <unistd.h>
#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "automation/translation.h"
#include "query_connection.h"

namespace data {

using automation::Variant;

namespace {

constexpr size_t kMaxWarnings = 100;
// In bytes, not characters.
constexpr size_t kMaxShownValue = 60;

// Serves both to recognise the scheme and to cut it off, so the two can't disagree.
constexpr QLatin1StringView kSqliteScheme("sqlite:");

bool isServerUri(const QString& name) {
    return TQuery::SchemeOf(name) == TQuery::Scheme::Postgres;
}

// The SQLite file a database name stands for ("sqlite:PATH" or a plain path).
QString sqlitePath(const QString& name) {
    return TQuery::SchemeOf(name) == TQuery::Scheme::Sqlite ? name.mid(kSqliteScheme.size()) : name;
}

// The part of a URI that holds "user:password@host:port", and where its query starts.
struct UriParts {
    // Positions in the URI, each end exclusive. queryBegin is just past the '?', or -1 when there
    // is none.
    qsizetype authorityBegin = 0, authorityEnd = 0, queryBegin = -1, queryEnd = 0;
};

UriParts uriParts(const QString& uri) {
    UriParts p;
    p.authorityBegin = uri.indexOf(QLatin1String("://")) + 3;
    qsizetype end = p.authorityBegin;
    while (end < uri.size() && uri[end] != u'/' && uri[end] != u'?' && uri[end] != u'#') ++end;
    p.authorityEnd = end;
    const qsizetype q = uri.indexOf(u'?', end);
    if (q >= 0) {
        p.queryBegin = q + 1;
        const qsizetype hash = uri.indexOf(u'#', q);
        p.queryEnd = hash >= 0 ? hash : uri.size();
    }
    return p;
}

// Replaces every password in a connection URI with "***"; found tells whether there was one.
QString maskPassword(const QString& uri, bool& found) {
    found = false;
    const UriParts p = uriParts(uri);
    QString authority = uri.mid(p.authorityBegin, p.authorityEnd - p.authorityBegin);
    // The last '@' ends the password, which may itself hold an unescaped one: "u:p@q@h" becomes
    // "u:***@h". The first ':' starts it; a ':' after the '@' belongs to the port and is left
    // alone.
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0) {
        const qsizetype colon = authority.indexOf(u':');
        if (colon >= 0 && colon < at) {
            // An empty password, as in "u:@h", is masked too but doesn't count as found.
            found = found || colon + 1 < at;
            authority = authority.left(colon + 1) + QLatin1String("***") + authority.mid(at);
        }
    }
    QString query;
    if (p.queryBegin >= 0) {
        QStringList items = uri.mid(p.queryBegin, p.queryEnd - p.queryBegin).split(u'&');
        for (QString& item : items) {
            const qsizetype eq = item.indexOf(u'=');
            // The key is decoded before it is compared, so "pass%77ord=x" is masked as well.
            const QString key = QUrl::fromPercentEncoding(item.left(eq).toUtf8());
            if (eq < 0 || key.compare(QLatin1String("password"), Qt::CaseInsensitive) != 0)
                continue;
            found = found || eq + 1 < item.size();
            item = item.left(eq + 1) + QLatin1String("***");
        }
        query = u'?' + items.join(u'&');
    }
    // Stops before the '?', which query already puts back. A fragment after the query is kept.
    const qsizetype pathEnd = p.queryBegin >= 0 ? p.queryBegin - 1 : uri.size();
    const QString rest = p.queryBegin >= 0 ? query + uri.mid(p.queryEnd) : QString();
    return uri.left(p.authorityBegin) + authority +
           uri.mid(p.authorityEnd, pathEnd - p.authorityEnd) + rest;
}

std::string shown(const std::string& text) {
    if (text.size() <= kMaxShownValue) return text;
    // The cut moves back over UTF-8 continuation bytes so that no character is split: if a
    // two-byte letter fills bytes 59 and 60, the text is cut at 59.
    size_t cut = kMaxShownValue;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...";
}

}  // namespace

namespace {

// A static inside a function is built on first use, so a hook made during the start of the program
// still finds its lock.
std::mutex& hooksLock() {
    static std::mutex lock;
    return lock;
}

// Use only while holding hooksLock.
std::unordered_set<CancelHook*>& hooks() {
    static std::unordered_set<CancelHook*> all;
    return all;
}

}  // namespace

CancelHook::CancelHook(std::function<void()> cancel) : cancel_(std::move(cancel)) {
    // By now cancel_ is set, so a thread that walks the set never meets a half-built hook.
    const std::lock_guard<std::mutex> guard(hooksLock());
    hooks().insert(this);
}

// Taking the lock makes the destructor wait for a cancelRunningQueries in progress, so no callback
// runs on a hook that is gone.
CancelHook::~CancelHook() {
    const std::lock_guard<std::mutex> guard(hooksLock());
    hooks().erase(this);
}

// The callbacks run with the lock held. It is not recursive, so a callback must not create or
// destroy a CancelHook, or it would wait for itself.
void cancelRunningQueries() {
    const std::lock_guard<std::mutex> guard(hooksLock());
    for (CancelHook* hook : hooks()) hook->cancel_();
}

// Qt registers connections by name, and adding one under a name in use replaces the earlier one,
// so each name gets its own number. Relaxed order is enough, as only uniqueness matters.
ConnectionName::ConnectionName(const char* kind) {
    static QAtomicInt number;
    name = QStringLiteral("exceldatos-%1-%2")
               .arg(QLatin1String(kind))
               .arg(number.fetchAndAddRelaxed(1));
}

ConnectionName::~ConnectionName() {
    // The false keeps Qt from opening the connection just to close it. The temporary handle is
    // gone by the end of this statement, as removeDatabase needs; other handles and queries on the
    // connection must be gone too.
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

TQuery::TQuery(QObject* owner) : TDataSet(owner) {}

// Defined here because destroying the unique_ptr needs the complete QueryConnection.
TQuery::~TQuery() = default;

void TQuery::requireClosed(const char* property) const {
    if (Active())
        throw DatabaseError(
            automation::arg(EXCELDATOS_TR("data", "%1: %2 can't change while the query is open."),
                            {displayName(), property}));
}

void TQuery::SetDatabaseName(const QString& name) {
    requireClosed("DatabaseName");
    // The connection may hold a statement prepared on the old database, or a snapshot held there.
    // The other setters drop it for the same reason.
    connection_.reset();
    databaseName_ = name;
}

void TQuery::SetSQL(const QString& text) {
    requireClosed("SQL");
    connection_.reset();
    sql_ = text;
}

void TQuery::SetTimeout(int seconds) {
    requireClosed("Timeout");
    connection_.reset();
    // A negative limit counts as none.
    timeout_ = std::max(seconds, 0);
}

void TQuery::SetSnapshot(const QString& name) {
    requireClosed("Snapshot");
    connection_.reset();
    snapshot_ = name;
}

QString TQuery::HoldSnapshot() {
    requireClosed("HoldSnapshot");
    // Kept in the member because other transactions can take up a PostgreSQL snapshot only while
    // the one that exported it is still open.
    connection_ = connect();
    return QString::fromStdString(connection_->holdSnapshot());
}

void TQuery::SetTableName(const QString& name) {
    requireClosed("TableName");
    connection_.reset();
    tableName_ = name;
}

std::string TQuery::SourceName() const {
    if (!isServerUri(databaseName_)) return sqlitePath(databaseName_).toStdString();
    bool found = false;
    return maskPassword(databaseName_, found).toStdString();
}

bool TQuery::PasswordInName() const {
    bool found = false;
    // Only the flag is wanted here; the masked text is discarded.
    if (isServerUri(databaseName_)) maskPassword(databaseName_, found);
    return found;
}

std::vector<std::string> TQuery::SourceFiles() const {
    if (isServerUri(databaseName_) || databaseName_.isEmpty()) return {};
    const std::string path = QFileInfo(sqlitePath(databaseName_)).absoluteFilePath().toStdString();
    // The two side files are listed whether or not they exist.
    return {path, path + "-wal", path + "-journal"};
}

TQuery::Scheme TQuery::SchemeOf(const QString& name) {
    if (name.startsWith(QLatin1StringView("postgresql://"), Qt::CaseInsensitive) ||
        name.startsWith(QLatin1StringView("postgres://"), Qt::CaseInsensitive))
        return Scheme::Postgres;
    if (name.startsWith(kSqliteScheme, Qt::CaseInsensitive)) return Scheme::Sqlite;
    return Scheme::None;
}

bool TQuery::IsSqliteFile(const std::string& path) {
    int error = 0;
    return IsSqliteFile(path, error);
}

// True only for a regular file whose first 16 bytes match, the final null included. A shorter file
// or something that is no regular file gives false with error 0; error is set only when opening or
// reading fails.
bool TQuery::IsSqliteFile(const std::string& path, int& error) {
    static const char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                     'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    error = 0;
    if (!QFileInfo(QString::fromStdString(path)).isFile()) return false;
    // Should the path turn into a FIFO after the check above, O_NONBLOCK keeps open from waiting
    // for a writer. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return false;
    }
    char head[16] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    // Saved before close, which may change errno.
    if (n < 0) error = errno;
    ::close(fd);
    return n == sizeof head && std::equal(head, head + 16, kHeader);
}

int64_t TQuery::RecordCount() const {
    return count_;
}

std::string TQuery::displayName() const {
    const std::string name = SourceName();
    return name.empty() ? TDataSet::displayName() : name;
}

// The statement the query runs: SQL, else the whole table named by TableName.
std::string TQuery::Statement() const {
    // SQL made only of blanks counts as empty.
    if (!sql_.trimmed().isEmpty()) return sql_.toStdString();
    const std::string table = tableName_.trimmed().toStdString();
    if (table.empty())
        throw DatabaseError(automation::arg(
            EXCELDATOS_TR("data", "%1: the query has neither SQL nor a table name."),
            {displayName()}));
    std::string quoted;
    for (size_t from = 0;;) {
        // Only the first dot separates, since quoted is empty just on the first pass: "s.t" gives
        // "s"."t", and "a.b.c" gives "a"."b.c". ".t" and "s." leave an empty part and are refused.
        const size_t dot = quoted.empty() ? table.find('.', from) : std::string::npos;
        const std::string part = table.substr(from, dot == std::string::npos ? dot : dot - from);
        if (part.empty())
            throw DatabaseError(automation::arg(
                EXCELDATOS_TR("data", "%1: \"%2\" is not a table name."), {displayName(), table}));
        quoted += (quoted.empty() ? "" : ".") + query_text::quoteIdentifier(part);
        if (dot == std::string::npos) break;
        from = dot + 1;
    }
    return "SELECT * FROM " + quoted;
}

std::unique_ptr<QueryConnection> TQuery::connect() const {
    // The base class's name is used in the message because displayName would return the blanks
    // themselves.
    if (databaseName_.trimmed().isEmpty())
        throw DatabaseError(automation::arg(EXCELDATOS_TR("data", "%1: no database is named."),
                                            {TDataSet::displayName()}));
    std::unique_ptr<QueryConnection> connection =
        isServerUri(databaseName_)
            ? openPostgres(databaseName_.toStdString(), SourceName(), timeout_)
            : openSqlite(sqlitePath(databaseName_).toStdString(), SourceName(), timeout_);
    // Done before anything is prepared: PostgreSQL accepts a snapshot only before the first query
    // of the transaction.
    if (!snapshot_.isEmpty()) connection->useSnapshot(snapshot_.toStdString());
    return connection;
}

// Prepares the statement on a new connection, kept for the cursor; while open, the structure is
// that of the result being read.
std::vector<TFieldDef> TQuery::readStructure() {
    if (Active()) return FieldDefs().items();
    connection_.reset();
    const std::string sql = Statement();
    std::unique_ptr<QueryConnection> connection = connect();
    std::vector<TFieldDef> defs = connection->prepare(sql);
    // Stored only once the statement is prepared, so after a failure connection_ stays null and
    // nothing half-prepared reaches the cursor.
    connection_ = std::move(connection);
    return defs;
}

// Counts first, then executes, both on the connection readStructure prepared. No row is read yet:
// position_ 0 stands before the first, and seek fetches from there.
void TQuery::openCursor() {
    try {
        if (!connection_) readStructure();
        warnings_.clear();
        warningCount_ = 0;
        count_ = connection_->count();
        for (const std::string& note : connection_->notes()) {
            // The connection's notes share the list and the limit with the warnings on values.
            ++warningCount_;
            if (warnings_.size() < kMaxWarnings) warnings_.push_back(note);
        }
        connection_->execute();
        position_ = 0;
    } catch (...) {
        // Undoes what was set up so far, so a failed opening leaves no connection or count behind.
        closeCursor();
        throw;
    }
}

// The warnings are left alone, so they can still be read after closing; openCursor clears them.
void TQuery::closeCursor() {
    connection_.reset();
    row_.clear();
    misfits_.clear();
    cutFields_.clear();
    position_ = 0;
    count_ = 0;
}

// Reads the next row into row_, or throws; it never returns false. position_ moves only after the
// row has arrived, so the callbacks are given recNo, the number of the row being read.
bool TQuery::fetch() {
    const int64_t recNo = position_ + 1;
    // Misfits belong to one row and start afresh here. cutFields_ lasts until the cursor closes,
    // so a field's dropped digits are reported once and not on every row.
    misfits_.assign(FieldDefs().items().size(), false);
    if (cutFields_.empty()) cutFields_.assign(FieldDefs().items().size(), false);
    RowReport report;
    report.misfit = [&](int field, const std::string& text, const char* holds) {
        if (static_cast<size_t>(field) < misfits_.size()) misfits_[field] = true;
        warn(recNo, field,
             automation::arg(EXCELDATOS_TR("data", "\"%1\" is not %2; exported as text."),
                             {shown(text), automation::translate("data", holds)}));
    };
    report.repaired = [&](int field, const std::string& text) {
        warn(recNo, field,
             "the text holds bytes that are not UTF-8, exported as U+FFFD: \"" + shown(text) +
                 "\".");
    };
    report.cut = [&](int field) {
        if (static_cast<size_t>(field) >= cutFields_.size() || cutFields_[field]) return;
        cutFields_[field] = true;
        warn(recNo, field,
             EXCELDATOS_TR("data",
                           "fractions of a second past the millisecond are dropped (the "
                           "first such value of the field; later ones are not reported)."));
    };
    // Running out of rows is an error here, because RecordCount has already announced count_ of
    // them.
    if (!connection_->fetch(row_, report)) {
        throw DatabaseError(automation::arg(
            EXCELDATOS_TR("data",
                          "%1: the query returned fewer records (%2) than it counted (%3)."),
            {displayName(), std::to_string(position_), std::to_string(count_)}));
    }
    position_ = recNo;
    return true;
}

// Moves forward to recNo, reading the records in between; going back is an error.
bool TQuery::seek(int64_t recNo) {
    if (!connection_) return false;
    // From record 3, seek(5) fetches 4 and 5, seek(3) reads nothing and seek(2) throws.
    if (recNo < position_)
        throw DatabaseError(
            automation::arg(EXCELDATOS_TR("data",
                                          "%1: the query's records are read forward only; record "
                                          "%2 can't be reached from record %3."),
                            {displayName(), std::to_string(recNo), std::to_string(position_)}));
    while (position_ < recNo) fetch();
    return true;
}

// First goes back to the first row (in the same snapshot) unless it stands on it: PostgreSQL
// reads the rows its cursor keeps, SQLite runs the query again.
void TQuery::rewind() {
    // At 0 nothing has been read, and at 1 row_ still holds the first row, so executing again
    // would be wasted work.
    if (!connection_ || position_ <= 1) return;
    row_.clear();
    misfits_.clear();
    // Back before the first row, so that the next seek(1) fetches it.
    position_ = 0;
    connection_->execute();
}

Variant TQuery::fieldValue(int index) const {
    // Before the first fetch row_ is empty, so each field reads as null.
    if (index < 0 || static_cast<size_t>(index) >= row_.size()) return Variant::null();
    return row_[index];
}

bool TQuery::valueFits(int index) const {
    // An index without an entry counts as fitting, as before the first row.
    return index < 0 || static_cast<size_t>(index) >= misfits_.size() || !misfits_[index];
}

Variant TQuery::valueAt(int64_t recNo, int index) {
    // Only the record already in row_ can be had by its number.
    if (recNo == position_) return fieldValue(index);
    throw DatabaseError(
        automation::arg(EXCELDATOS_TR("data",
                                      "%1: the query's records are read forward only; record %2 "
                                      "can't be read by its number."),
                        {displayName(), std::to_string(recNo)}));
}

// Throws unconditionally; writeRecord and deleteRecord rely on that to refuse.
void TQuery::checkWritable() {
    throw DatabaseError(automation::arg(
        EXCELDATOS_TR("data", "%1: the query is read-only; its records can't be changed."),
        {displayName()}));
}

void TQuery::writeRecord(const std::vector<Variant>&, bool) {
    checkWritable();
}

void TQuery::deleteRecord() {
    checkWritable();
}

void TQuery::warn(int64_t recNo, int field, const std::string& problem) {
    // Counted before the limit is checked, so WarningCount includes the warnings that are not
    // kept.
    ++warningCount_;
    if (warnings_.size() >= kMaxWarnings) return;
    // field counts from 0. One without a definition is shown by its number from 1, so index 2
    // appears as "3".
    const std::string name = static_cast<size_t>(field) < FieldDefs().items().size()
                                 ? FieldDefs()[field].Name
                                 : std::to_string(field + 1);
    warnings_.push_back(automation::arg(EXCELDATOS_TR("data", "record %1, field %2: %3"),
                                        {std::to_string(recNo), name, problem}));
}

namespace query_text {

namespace {

// Exactly n digits, with no sign or blank: "07" gives 7. value may be changed even when the result
// is false.
bool digits(std::string_view s, size_t at, size_t n, int& value) {
    if (at + n > s.size()) return false;
    value = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// "hh:mm[:ss[.fff]]" at the start of s, as seconds since midnight.
bool timeOfDay(std::string_view s, double& seconds) {
    int h = 0, m = 0, sec = 0;
    if (!digits(s, 0, 2, h) || s.size() < 5 || s[2] != ':' || !digits(s, 3, 2, m)) return false;
    double fraction = 0;
    size_t end = 5;
    if (s.size() > 5) {
        if (s[5] != ':' || !digits(s, 6, 2, sec)) return false;
        end = 8;
        if (s.size() > 8) {
            if (s[8] != '.' || s.size() == 9) return false;
            // Kept to the millisecond, cut rather than rounded: 23:59:59.9999 stays on its day.
            int ms = 0;
            for (size_t i = 9; i < s.size(); ++i) {
                if (s[i] < '0' || s[i] > '9') return false;
                // Digits past the third are checked but add nothing. In "08:30:15.25" the 2 adds
                // 200 and the 5 adds 50, so the result is 28800 + 1800 + 15 + 0.25 = 30615.25.
                if (i < 12) ms += (s[i] - '0') * (i == 9 ? 100 : i == 10 ? 10 : 1);
            }
            fraction = ms / 1000.0;
            end = s.size();
        }
    }
    // Hour 24 passes only as the end of the day, 24:00, which gives 86400 seconds. Text left over,
    // such as a time zone, is refused.
    if (end != s.size() || m > 59 || sec > 59 || h > 24 || (h == 24 && (m || sec || fraction)))
        return false;
    seconds = h * 3600.0 + m * 60.0 + sec + fraction;
    return true;
}

// Checks only the first ten characters; the callers decide what may follow.
bool calendarDate(std::string_view s, int& y, int& mo, int& d) {
    return s.size() >= 10 && digits(s, 0, 4, y) && s[4] == '-' && digits(s, 5, 2, mo) &&
           s[7] == '-' && digits(s, 8, 2, d) && automation::isValidDate(y, mo, d);
}

}  // namespace

bool parseDate(std::string_view text, double& serial) {
    int y = 0, m = 0, d = 0;
    if (text.size() != 10 || !calendarDate(text, y, m, d)) return false;
    serial = automation::dateSerial(y, m, d);
    return true;
}

bool parseDateTime(std::string_view text, double& serial) {
    if (text.size() == 10) return parseDate(text, serial);
    int y = 0, m = 0, d = 0;
    double seconds = 0;
    // 16 is the length of the shortest form, "yyyy-mm-dd hh:mm". Noon adds 43200 seconds, half a
    // day, to the date's serial.
    if (!calendarDate(text, y, m, d) || text.size() < 16 || (text[10] != ' ' && text[10] != 'T') ||
        !timeOfDay(text.substr(11), seconds))
        return false;
    serial = automation::dateSerial(y, m, d);
    serial += seconds / automation::kSecondsPerDay;
    return true;
}

// The result is a fraction of a day: "18:00" gives 0.75, and "24:00" gives 1.
bool parseTime(std::string_view text, double& serial) {
    double seconds = 0;
    if (!timeOfDay(text, seconds)) return false;
    serial = seconds / automation::kSecondsPerDay;
    return true;
}

// Tells whether timeOfDay would lose something: ".1234" does, but ".123000" doesn't, since the
// digits past the third are zeros.
bool finerThanMilliseconds(std::string_view text) {
    const size_t point = text.find('.');
    if (point == std::string_view::npos) return false;
    for (size_t i = point + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (i > point + 3 && text[i] != '0') return true;
    return false;
}

// The whole text must be the number: "12a", " 12" and "+12" are refused, and so is 2147483648,
// which is out of range.
bool parseInt32(std::string_view text, int32_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseDouble(std::string_view text, double& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", so the result must be checked for being finite.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Without a precision, to_chars writes the shortest text that reads back as the same number, so
// 0.1 stays "0.1". Below 1e21 no exponent is used; 1e21 itself becomes "1e+21".
std::string doubleText(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    // The smallest doubles need over 300 characters in fixed notation, which this leaves room for.
    char buf[400];
    const auto format = std::isfinite(d) && std::abs(d) < 1e21 ? std::chars_format::fixed
                                                               : std::chars_format::general;
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, format);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(d);
}

namespace {

// Whether text is plain ASCII and two-byte characters (all a Latin script needs), all of them
// well formed; anything else is left to Qt's decoder.
bool asciiOrTwoByteUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) continue;
        // C0 and C1 could only start overlong forms, and E0 or above starts longer characters. A
        // lead byte at the very end has no second byte.
        if (c < 0xC2 || c > 0xDF || i + 1 == text.size() ||
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80)
            return false;
        ++i;
    }
    return true;
}

}  // namespace

// The quick check settles most Latin text without a conversion. Otherwise the text goes through
// QString and back: bad bytes come out as U+FFFD, so the result differs from the input.
bool isUtf8(std::string_view text) {
    if (asciiOrTwoByteUtf8(text)) return true;
    // Borrows the text's bytes without copying them, so it must not outlive text.
    const QByteArray bytes =
        QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// Returns true only when the text was changed, so the caller can report it.
bool repairUtf8(std::string& text) {
    if (isUtf8(text)) return false;
    text =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8().toStdString();
    return true;
}

std::string timeLimitText(int seconds) {
    return automation::arg(
        seconds == 1
            ? EXCELDATOS_TR("data", "the query ran longer than its time limit of %1 second.")
            : EXCELDATOS_TR("data", "the query ran longer than its time limit of %1 seconds."),
        {std::to_string(seconds)});
}

std::string binaryText(int64_t bytes) {
    return "(binary, " + std::to_string(bytes) + " bytes)";
}

// Quotes inside the name are doubled, so a"b becomes "a""b" and can't end the identifier early.
// Quoting also keeps the case of the name and lets it be a reserved word.
std::string quoteIdentifier(std::string_view name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

// Drops blanks and semicolons from the end only: "SELECT 1 ; " gives "SELECT 1". The cast is
// needed because isspace is undefined for negative char values, as non-ASCII bytes can be.
std::string innerStatement(std::string_view sql) {
    size_t end = sql.size();
    while (end > 0 &&
           (std::isspace(static_cast<unsigned char>(sql[end - 1])) || sql[end - 1] == ';'))
        --end;
    return std::string(sql.substr(0, end));
}

}  // namespace query_text

}  // namespace data
