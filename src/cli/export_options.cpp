#include "export_options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "control_character.h"
#include "data/query.h"
#include "providers/providers.h"
#include "usage_error.h"
#include "writers/save.h"
#include "writers/text_encoding.h"

namespace cli {

namespace {

bool listed(const std::vector<std::string>& formats, const QString& suffix) {
    return std::find(formats.begin(), formats.end(), suffix.toStdString()) != formats.end();
}
constexpr int kMaxColumn = 16384;
constexpr int kMaxRow = 1048576;
// The largest query file read by --sql @FILE.
constexpr qint64 kMaxQueryBytes = 16 * 1024 * 1024;
// The longest --timeout, in seconds: PostgreSQL takes it in milliseconds, in 32 bits.
constexpr int kMaxTimeout = 2147483;

std::string str(const QString& s) {
    return s.toStdString();
}

// "X,Y": the first cell, column and row counted from 1.
void parseStart(const QString& text, ExportOptions& o) {
    const QStringList parts = text.split(',');
    bool okX = false, okY = false;
    if (parts.size() == 2) {
        o.startX = parts[0].trimmed().toInt(&okX);
        o.startY = parts[1].trimmed().toInt(&okY);
    }
    if (!okX || !okY || o.startX < 1 || o.startY < 1 || o.startX > kMaxColumn || o.startY > kMaxRow)
        throw UsageError("--start '" + str(text) +
                         "': expected X,Y, a column from 1 to 16384 and a row from 1 to 1048576");
}

std::vector<std::string> parseFields(const QString& text) {
    std::vector<std::string> fields;
    for (const QString& name : text.split(',')) {
        if (name.trimmed().isEmpty())
            throw UsageError("--fields '" + str(text) + "': a field name is empty");
        fields.push_back(str(name.trimmed()));
    }
    return fields;
}

// A worksheet name holds no control characters (a tab would be turned into a blank).
void checkSheet(const QString& name) {
    if (name.trimmed().isEmpty()) throw UsageError("--sheet: the worksheet name is empty");
    refuseControlCharacters("--sheet", "worksheet name", name);
}

bool isPostgresUri(const QString& text) {
    return data::TQuery::SchemeOf(text) == data::TQuery::Scheme::Postgres;
}

// An argument as messages may show it: a URI with its password masked.
std::string shown(const QString& argument) {
    if (!isPostgresUri(argument)) return str(argument);
    data::TQuery query;
    query.SetDatabaseName(argument);
    return query.SourceName();
}

// An SQL source is written as one, or is a file with the SQLite header. With --table or --sql,
// any other source but a .dbf is taken for a database, so that opening it says what is wrong.
SourceKind sourceKind(const QString& source, bool sqlAsked) {
    if (data::TQuery::SchemeOf(source) != data::TQuery::Scheme::None) return SourceKind::Sql;
    if (data::TQuery::IsSqliteFile(str(source))) return SourceKind::Sql;
    if (sqlAsked && !source.endsWith(".dbf", Qt::CaseInsensitive)) return SourceKind::Sql;
    return SourceKind::Dbf;
}

// "@FILE": the query held in FILE, a regular file of at most kMaxQueryBytes. A FIFO or a device
// is refused before it is opened, as reading it could wait for ever or never end.
std::string readQuery(const QString& value) {
    if (!value.startsWith('@')) return str(value);
    const std::string head = "--sql '" + str(value) + "': ";
    if (value.size() == 1) throw UsageError(head + "no file name after @");
    const QByteArray path = value.mid(1).toLocal8Bit();
    struct stat info {};
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        throw UsageError(head + "the query file is not a regular file");
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) throw UsageError(head + "cannot read the query file: " + std::strerror(errno));
    QFile file;
    const bool opened = file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (!opened || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (!opened) ::close(fd);
        throw UsageError(head + "the query file is not a regular file");
    }
    const QByteArray text = file.read(kMaxQueryBytes + 1);
    if (text.size() > kMaxQueryBytes)
        throw UsageError(head + "the query file is larger than 16 MiB");
    return text.toStdString();
}

// --timeout SECONDS: a whole number from 1 to kMaxTimeout, for a database source.
void chooseTimeout(const QCommandLineParser& p, ExportOptions& o, const std::string& source) {
    if (!p.isSet("timeout")) return;
    if (o.kind == SourceKind::Dbf)
        throw UsageError("--timeout: SOURCE '" + source +
                         "' is a dBase table, read without a query; the option limits the "
                         "queries of an SQLite or PostgreSQL source");
    bool ok = false;
    o.timeout = p.value("timeout").trimmed().toInt(&ok);
    if (!ok || o.timeout < 1 || o.timeout > kMaxTimeout)
        throw UsageError("--timeout '" + str(p.value("timeout")) +
                         "': expected a whole number of seconds from 1 to " +
                         std::to_string(kMaxTimeout));
}

// Exactly one of --table and --sql, and only for an SQL source.
void chooseQuery(const QCommandLineParser& p, ExportOptions& o, const std::string& source) {
    const bool table = p.isSet("table"), sql = p.isSet("sql");
    if (o.kind == SourceKind::Dbf) {
        if (table || sql)
            throw UsageError(std::string(table ? "--table" : "--sql") + ": SOURCE '" + source +
                             "' is a dBase table; --table and --sql read an SQLite database or a "
                             "PostgreSQL URI");
        return;
    }
    if (table == sql)
        throw UsageError("SOURCE '" + source + "' is a database: give " +
                         (table ? "only one of --table NAME and --sql QUERY"
                                : "--table NAME or --sql QUERY to say what to export"));
    if (table) {
        o.sqlTable = str(p.value("table"));
        if (p.value("table").trimmed().isEmpty())
            throw UsageError("--table: the table name is empty");
        return;
    }
    o.sql = readQuery(p.value("sql"));
    if (QString::fromStdString(o.sql).trimmed().isEmpty())
        throw UsageError("--sql: the query is empty");
}

// --spreadsheet, else EXCELDATOS_SPREADSHEET: which application answers "Excel.Application".
void chooseSpreadsheet(const QCommandLineParser& p, ExportOptions& o) {
    const bool given = p.isSet("spreadsheet");
    const std::string name = given ? str(p.value("spreadsheet"))
                                   : qEnvironmentVariable("EXCELDATOS_SPREADSHEET").toStdString();
    const std::string origin = given ? "--spreadsheet" : "EXCELDATOS_SPREADSHEET";
    try {
        o.spreadsheet = providers::providerNamed(name);
    } catch (const std::invalid_argument& e) {
        throw UsageError(origin + ": " + e.what());
    }
    o.spreadsheetChoice = given ? origin + " " + name : origin + "=" + name;
}

// --calc-connection, else EXCELDATOS_CALC_CONNECTION or the user's own pipe.
void chooseConnection(const QCommandLineParser& p, ExportOptions& o) {
    if (!p.isSet("calc-connection")) {
        if (o.calc()) o.calcConnection = providers::connectionFromEnvironment();
        return;
    }
    if (!o.calc())
        throw UsageError(
            "--calc-connection: only LibreOffice Calc is reached through a connection; add "
            "--spreadsheet calc");
    o.calcConnection = str(p.value("calc-connection").trimmed());
    if (o.calcConnection.empty()) throw UsageError("--calc-connection: the connection is empty");
}

// --open-mode: a new spreadsheet, or the running one. The in-process spreadsheet lives only as
// long as this run: there is never one running to attach to.
void chooseOpenMode(const QCommandLineParser& p, ExportOptions& o) {
    if (!p.isSet("open-mode")) return;
    static const std::pair<const char*, OpenMode> kModes[] = {
        {"new-excel", OpenMode::NewExcel},
        {"new-book", OpenMode::NewBook},
        {"new-sheet", OpenMode::NewSheet},
        {"active-sheet", OpenMode::ActiveSheet}};
    const std::string value = str(p.value("open-mode"));
    auto it = std::find_if(std::begin(kModes), std::end(kModes),
                           [&](const auto& mode) { return value == mode.first; });
    if (it == std::end(kModes))
        throw UsageError("--open-mode '" + value +
                         "': expected new-excel, new-book, new-sheet or active-sheet");
    o.openMode = it->second;
    if (o.openMode != OpenMode::NewExcel && !o.calc())
        throw UsageError("--open-mode " + value +
                         ": the in-process spreadsheet lives only as long as this run, so none is "
                         "running to attach to; add --spreadsheet calc to use a running "
                         "LibreOffice Calc");
}

// SOURCE, and OUTPUT unless the export goes into a running Calc that stays open.
void readPositional(const QStringList& positional, ExportOptions& o) {
    const bool outputNeeded = o.openMode == OpenMode::NewExcel;
    if (positional.size() > 2) throw UsageError("too many arguments");
    if (positional.empty() && !outputNeeded) throw UsageError("SOURCE is required");
    if (positional.size() < 2 && outputNeeded)
        throw UsageError(o.calc()
                             ? "SOURCE and OUTPUT are required: with --open-mode new-excel the "
                               "Calc started for the export closes when it ends"
                             : "SOURCE and OUTPUT are required");
    o.source = str(positional[0]);
    if (positional.size() == 2) o.output = str(positional[1]);
}

// The extension of OUTPUT names its format.
void checkOutputFormat(const QString& output) {
    const QString suffix = QFileInfo(output).suffix().toLower();
    // Both spreadsheets write every format of the writers (LibreOffice Calc through its own
    // filters).
    if (!listed(writers::formats(), suffix))
        throw UsageError("OUTPUT '" + shown(output) + "' must end in " +
                         writers::listExtensions(writers::formats()) + " to name the format");
}

// LibreOffice Calc writes a .csv itself, with text cells as they are: the guard against text
// read as formulas, which a .csv has by default, would be lost without a word.
void checkCalcCsv(const ExportOptions& o) {
    if (!o.calc() || o.csvRaw) return;
    if (QFileInfo(QString::fromStdString(o.output)).suffix().toLower() != "csv") return;
    throw UsageError("OUTPUT '" + o.output +
                     "': LibreOffice Calc writes text cells that begin with = + - @ as they are, "
                     "without the apostrophe that keeps spreadsheets from running them as "
                     "formulas; add --csv-raw to accept that, or use the in-process spreadsheet");
}

// The help text names the program as users call it, not by the path it was started from.
[[noreturn]] void showHelp(const QCommandLineParser& p) {
    QString text = p.helpText();
    const QString started = "Usage: " + QCoreApplication::arguments().constFirst();
    if (text.startsWith(started))
        text.replace(0, started.size(), QStringLiteral("Usage: exceldatos-export"));
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::exit(std::fflush(stdout) == 0 ? 0 : 1);
}

std::optional<FontSpec> fontOption(const QCommandLineParser& p, const QString& name) {
    if (!p.isSet(name)) return std::nullopt;
    return FontSpec::parse(str(name), str(p.value(name)));
}

}  // namespace

bool ExportOptions::calc() const {
    return spreadsheet == providers::kCalc;
}

ExportOptions ExportOptions::parse(const QStringList& arguments) {
    QCommandLineParser p;
    const QString formats = QString::fromStdString(writers::listExtensions(writers::formats()));
    p.setApplicationDescription(
        "Exports the records of a dBase table, or of a table or query of an SQLite or "
        "PostgreSQL database, into a workbook. The extension of OUTPUT picks the format: " +
        formats +
        ". A database is only read; give a PostgreSQL password in "
        "PGPASSWORD or "
        "~/.pgpass, not in the URI.\n\nFonts are given as "
        "\"Name,Size[,bold][,italic][,underline][,#RRGGBB]\".");
    p.addOptions({
        {"table", "Export this table of an SQL source (NAME or SCHEMA.NAME).", "NAME"},
        {"sql", "Export the result of this query on an SQL source; @FILE reads it from FILE.",
         "QUERY"},
        {{"f", "fields"}, "Export only these fields (comma-separated names).", "LIST"},
        {{"t", "title"}, "Write a title line with this text.", "TEXT"},
        {{"c", "condition"}, "Write a condition line with this text.", "TEXT"},
        {"no-header", "Leave out the header row of field names."},
        {"plain",
         "Leave the columns at the default width, the header row unfrozen and without an "
         "autofilter (by default the columns are fitted to the header and the data, the rows "
         "down to the header frozen and an autofilter put on the header row)."},
        {"text-values",
         "Write only integers, floating-point numbers and dates as typed cells and every other "
         "value as its text in the user's locale (by default every number, date-time, time "
         "and boolean is written as the type it has)."},
        {{"s", "start"},
         "First cell, column and row counted from 1 (default 1,1). The title goes on its row; "
         "without a title, the condition line, the header row or the first record does.",
         "X,Y"},
        {"sheet", "Name of the worksheet.", "NAME"},
        {"font", "Font of the data cells (default Arial,10).", "FONT"},
        {"title-font", "Font of the title line.", "FONT"},
        {"condition-font", "Font of the condition line.", "FONT"},
        {"encoding", "Read the table's text in this code page (e.g. cp850).", "CP"},
        {"truncate-text",
         QString::fromStdString(
             "Cut texts longer than the " + writers::groupedCount(writers::kMaxCellTextLength) +
             " characters a cell of .xlsx and .xls holds, with a warning for each field cut "
             "(without it such a text stops the save; a .csv keeps it whole).")},
        {"timeout",
         "Stop a query of an SQL source that runs longer than SECONDS in the database "
         "(PostgreSQL's statement_timeout; with SQLite, counting the rows or reading any one).",
         "SECONDS"},
        {"csv-raw",
         "In .csv, write text cells that begin with = + - @ as they are, without the "
         "apostrophe that keeps spreadsheets from running them as formulas."},
        {{"q", "quiet"}, "Print nothing but errors."},
        {"spreadsheet",
         "The spreadsheet that takes the export: in-process (the default) or calc, a LibreOffice "
         "Calc driven through UNO. Default: EXCELDATOS_SPREADSHEET, else in-process.",
         "NAME"},
        {"open-mode",
         "With calc: new-excel (the default) starts a Calc of its own, saves OUTPUT and closes "
         "it; new-book, new-sheet and active-sheet export into the running Calc (a new workbook, "
         "a new sheet in the workbook in front, the sheet in front), which stays open, and save "
         "its workbook as OUTPUT when it is given.",
         "MODE"},
        {"calc-connection",
         "The UNO connection of the running Calc (default: EXCELDATOS_CALC_CONNECTION, else "
         "pipe,name=exceldatos-USER).",
         "CONNECTION"},
    });
    p.addHelpOption();
    p.addVersionOption();
    p.addPositionalArgument("SOURCE",
                            "The dBase table (.dbf), the SQLite database (its file, or "
                            "sqlite:PATH) or the postgresql:// URI to read.");
    p.addPositionalArgument("OUTPUT", "The workbook to write (" + formats +
                                          "). "
                                          "Optional when exporting into a running Calc.");

    if (!p.parse(arguments)) throw UsageError(str(p.errorText()));
    if (p.isSet("help")) showHelp(p);
    if (p.isSet("version")) p.showVersion();

    const QStringList positional = p.positionalArguments();
    ExportOptions o;
    chooseSpreadsheet(p, o);
    chooseConnection(p, o);
    chooseOpenMode(p, o);
    readPositional(positional, o);
    if (!o.output.empty()) checkOutputFormat(positional[1]);
    o.kind = sourceKind(positional[0], p.isSet("table") || p.isSet("sql"));
    chooseQuery(p, o, shown(positional[0]));
    chooseTimeout(p, o, shown(positional[0]));
    if (p.isSet("fields")) o.fields = parseFields(p.value("fields"));
    if (p.isSet("title")) o.title = str(p.value("title"));
    if (p.isSet("condition")) o.condition = str(p.value("condition"));
    o.header = !p.isSet("no-header");
    o.plain = p.isSet("plain");
    o.textValues = p.isSet("text-values");
    if (p.isSet("start")) parseStart(p.value("start"), o);
    o.sheet = str(p.value("sheet"));
    if (p.isSet("sheet")) checkSheet(p.value("sheet"));
    if (auto font = fontOption(p, "font")) o.font = *font;
    o.titleFont = fontOption(p, "title-font");
    o.conditionFont = fontOption(p, "condition-font");
    o.encoding = str(p.value("encoding"));
    if (!o.encoding.empty() && o.kind == SourceKind::Sql)
        throw UsageError(
            "--encoding: a database gives its text as Unicode; the option is for "
            "dBase tables");
    o.csvRaw = p.isSet("csv-raw");
    o.truncateText = p.isSet("truncate-text");
    checkCalcCsv(o);
    o.quiet = p.isSet("quiet");
    return o;
}

}  // namespace cli
