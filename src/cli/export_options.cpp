/*
 * Turns the command line into one ExportOptions, or stops with a UsageError whose text tells the
 * user which argument is wrong. ExportOptions::parse declares the options to a QCommandLineParser
 * and then runs the helpers above it in a fixed order, each filling part of the same object and
 * reading what earlier ones stored. The spreadsheet and open mode come first, since they decide
 * how the positional arguments are read; the kind of source follows, and with it which table,
 * query, split and sheet options are allowed. Checks that combine several options run once their
 * inputs are filled in. Apart from the files named as SOURCE and by --sql @FILE, the result
 * depends on the arguments and the environment.
 */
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

#include "automation/translation.h"
#include "control_character.h"
#include "data/query.h"
#include "providers/providers.h"
#include "split_source.h"
#include "usage_error.h"
#include "writers/save.h"
#include "writers/text_encoding.h"

namespace cli {

namespace {

// The comparison is exact, so the caller passes the suffix in lower case and without its dot, as
// checkOutputFormat does.
bool listed(const std::vector<std::string>& formats, const QString& suffix) {
    return std::find(formats.begin(), formats.end(), suffix.toStdString()) != formats.end();
}
// These two limits bound --start in parseStart, whose message spells the same numbers out, so a
// change here needs one there.
constexpr int kMaxColumn = 16384;
constexpr int kMaxRow = 1048576;
// The largest query file read by --sql @FILE.
constexpr qint64 kMaxQueryBytes = 16 * 1024 * 1024;
// The longest --timeout, in seconds: PostgreSQL takes it in milliseconds, in 32 bits.
constexpr int kMaxTimeout = 2147483;

// The result is UTF-8, whatever the locale. Paths handed straight to system calls go through
// toLocal8Bit instead, as in readQuery.
std::string str(const QString& s) {
    return s.toStdString();
}

// Goes by the name alone, without opening the file, so CLIENTES.DBF counts and a dBase table under
// another extension does not.
bool isDbf(const QString& path) {
    return path.endsWith(".dbf", Qt::CaseInsensitive);
}

// "X,Y": the first cell, column and row counted from 1.
void parseStart(const QString& text, ExportOptions& o) {
    // An empty part is kept by split, so "3," gives two parts and fails on the second, while "3"
    // and "1,2,3" give one and three parts and never reach the conversion.
    const QStringList parts = text.split(',');
    bool okX = false, okY = false;
    if (parts.size() == 2) {
        // toInt clears its flag for text that is not a whole number or does not fit an int. "3, 5"
        // is accepted as column 3, row 5, because each part is trimmed first.
        o.startX = parts[0].trimmed().toInt(&okX);
        o.startY = parts[1].trimmed().toInt(&okY);
    }
    // With the wrong number of parts both flags are still false, so this one test also refuses a
    // malformed list. The values were already written to o by then, which does no harm because the
    // exception abandons the whole object.
    if (!okX || !okY || o.startX < 1 || o.startY < 1 || o.startX > kMaxColumn || o.startY > kMaxRow)
        throw UsageError(automation::arg(
            EXCELDATOS_TR("cli",
                          "--start '%1': expected X,Y, a column from 1 to 16384 and a row "
                          "from 1 to 1048576"),
            {str(text)}));
}

// Splits at each comma and trims the parts, so "ID, NOMBRE" gives two names and a name containing
// a comma cannot be written. Order and duplicates are kept as given. Whether the source has such
// fields is not looked at here.
std::vector<std::string> parseFields(const QString& text) {
    std::vector<std::string> fields;
    for (const QString& name : text.split(',')) {
        // split keeps empty parts, so "A,,B", a trailing comma and an empty LIST all end here
        // instead of passing on a nameless field.
        if (name.trimmed().isEmpty())
            throw UsageError(automation::arg(
                EXCELDATOS_TR("cli", "--fields '%1': a field name is empty"), {str(text)}));
        fields.push_back(str(name.trimmed()));
    }
    return fields;
}

// A worksheet name holds no control characters (a tab would be turned into a blank).
void checkSheet(const QString& name) {
    // Trimming serves only this test: the caller stores the name with its outer blanks.
    if (name.trimmed().isEmpty())
        throw UsageError(EXCELDATOS_TR("cli", "--sheet: the worksheet name is empty"));
    refuseControlCharacters("--sheet", EXCELDATOS_TR_NOOP("cli", "worksheet name"), name);
}

// Decided by how the text is written, with the same scheme test that sourceKind uses, so both
// agree on what a PostgreSQL source is.
bool isPostgresUri(const QString& text) {
    return data::TQuery::SchemeOf(text) == data::TQuery::Scheme::Postgres;
}

// An argument as messages may show it: a URI with its password masked.
std::string shown(const QString& argument) {
    // Anything but a PostgreSQL URI is returned unchanged. A URI is passed through a TQuery so
    // that the masking rule stays in one place.
    if (!isPostgresUri(argument)) return str(argument);
    data::TQuery query;
    query.SetDatabaseName(argument);
    return query.SourceName();
}

// An SQL source is written as one, or is a file with the SQLite header. With --table or --sql,
// any other source but a .dbf is taken for a database, so that opening it says what is wrong.
SourceKind sourceKind(const QString& source, bool sqlAsked) {
    // The scheme is tested before the file, so a URI is never looked up as a path.
    if (data::TQuery::SchemeOf(source) != data::TQuery::Scheme::None) return SourceKind::Sql;
    // The header outranks the name: an SQLite database called datos.dbf is read as a database.
    if (data::TQuery::IsSqliteFile(str(source))) return SourceKind::Sql;
    // A .dbf stays a dBase table even with --table or --sql, so that refuseForDbf can then explain
    // that those options do not apply to it.
    if (sqlAsked && !source.endsWith(".dbf", Qt::CaseInsensitive)) return SourceKind::Sql;
    // The fallback takes whatever is left, with or without the .dbf extension.
    return SourceKind::Dbf;
}

// "@FILE": the query held in FILE, a regular file of at most kMaxQueryBytes. A FIFO or a device
// is refused before it is opened, as reading it could wait for ever or never end.
std::string readQuery(const QString& value) {
    // Only a leading @ means a file; an @ further on is part of the query text.
    if (!value.startsWith('@')) return str(value);
    const std::string head = "--sql '" + str(value) + "': ";
    if (value.size() == 1) throw UsageError(head + EXCELDATOS_TR("cli", "no file name after @"));
    // stat and open take the path as bytes in the locale's encoding, so it is converted from the
    // QString and not taken from str, which gives UTF-8.
    const QByteArray path = value.mid(1).toLocal8Bit();
    struct stat info {};
    // Only a successful stat can refuse here. A missing file passes on to open, whose errno then
    // supplies the reason in the message.
    if (::stat(path.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        throw UsageError(head + EXCELDATOS_TR("cli", "the query file is not a regular file"));
    // The path may name another file by now, so the flags guard the open itself: O_NONBLOCK keeps
    // a FIFO without a writer from blocking it, O_NOCTTY keeps a terminal from becoming the
    // controlling one, and O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw UsageError(head +
                         automation::arg(EXCELDATOS_TR("cli", "cannot read the query file: %1"),
                                         {std::strerror(errno)}));
    QFile file;
    // With AutoCloseHandle the descriptor belongs to file once this succeeds, and is closed when
    // file goes out of scope, on the throwing paths too.
    const bool opened = file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    // fstat examines the descriptor that will be read, not the path, so the answer holds even if
    // the file was replaced after the first stat.
    if (!opened || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // After a failed open the descriptor still belongs to this function. Closing it when open
        // succeeded would close it twice, as file does so itself.
        if (!opened) ::close(fd);
        throw UsageError(head + EXCELDATOS_TR("cli", "the query file is not a regular file"));
    }
    // One byte more than the limit is enough to tell a file that is too large: 16777216 bytes are
    // accepted, and a larger file yields 16777217 and is refused without being read to its end.
    const QByteArray text = file.read(kMaxQueryBytes + 1);
    if (text.size() > kMaxQueryBytes)
        throw UsageError(head + EXCELDATOS_TR("cli", "the query file is larger than 16 MiB"));
    return text.toStdString();
}

// --timeout SECONDS: a whole number from 1 to kMaxTimeout, for a database source.
void chooseTimeout(const QCommandLineParser& p, ExportOptions& o, const std::string& source) {
    // Without the option o.timeout keeps the value ExportOptions starts with. o.kind must already
    // be set, so this runs after sourceKind.
    if (!p.isSet("timeout")) return;
    if (o.kind == SourceKind::Dbf)
        throw UsageError(automation::arg(
            EXCELDATOS_TR("cli",
                          "--timeout: SOURCE '%1' is a dBase table, read without a query; "
                          "the option limits the queries of an SQLite or PostgreSQL source"),
            {source}));
    bool ok = false;
    o.timeout = p.value("timeout").trimmed().toInt(&ok);
    // The upper bound keeps the conversion to milliseconds within a signed 32-bit number: 2147483
    // seconds are 2147483000 ms, below 2147483647, while one second more would exceed it. Text
    // such as "1.5", or a number too large for an int, is caught by the flag.
    if (!ok || o.timeout < 1 || o.timeout > kMaxTimeout)
        throw UsageError(automation::arg(
            EXCELDATOS_TR("cli", "--timeout '%1': expected a whole number of seconds from 1 to %2"),
            {str(p.value("timeout")), std::to_string(kMaxTimeout)}));
}

// --table, --sql and --all-tables say what a database source exports, and only for one.
void refuseForDbf(const QCommandLineParser& p, const std::string& source) {
    // The list also holds --views and --schema, which only modify --all-tables. When several are
    // set, the message names the first in this order, not the first on the command line.
    for (const char* option : {"table", "sql", "all-tables", "views", "schema"})
        if (p.isSet(option))
            throw UsageError(automation::arg(
                EXCELDATOS_TR("cli",
                              "--%1: SOURCE '%2' is a dBase table; --table, --sql and "
                              "--all-tables read an SQLite database or a PostgreSQL URI"),
                {option, source}));
}

// Returns the names in the order given, repeats included. An empty result means that --table was
// not used, which chooseQueries relies on.
std::vector<std::string> readTables(const QCommandLineParser& p) {
    std::vector<std::string> tables;
    for (const QString& table : p.values("table")) {
        // Only a blank name is refused; blanks around a real name are kept, since an SQL
        // identifier may contain them.
        if (table.trimmed().isEmpty())
            throw UsageError(EXCELDATOS_TR("cli", "--table: the table name is empty"));
        tables.push_back(str(table));
    }
    return tables;
}

// Resolves each --sql value to the text of its query, so nothing after this step needs to know
// whether it came from the command line or a file.
std::vector<std::string> readQueries(const QCommandLineParser& p) {
    std::vector<std::string> queries;
    for (const QString& value : p.values("sql")) {
        queries.push_back(readQuery(value));
        // The test runs on the resolved text, so a query file that is empty or holds only blanks
        // is refused like an empty argument.
        if (QString::fromStdString(queries.back()).trimmed().isEmpty())
            throw UsageError(EXCELDATOS_TR("cli", "--sql: the query is empty"));
    }
    return queries;
}

// --all-tables with --views and --schema, alone.
void chooseAllTables(const QCommandLineParser& p, ExportOptions& o, const std::string& source) {
    // The three fields are filled before any check, so the tests below can read them. Leaving them
    // set is harmless when a check fails, as the exception abandons o.
    o.allTables = p.isSet("all-tables");
    o.views = p.isSet("views");
    o.schema = str(p.value("schema"));
    if (!o.allTables) {
        // --schema is tested with isSet, since its value alone cannot tell an empty name from an
        // absent option. With both options given, the message names --views.
        if (o.views || p.isSet("schema"))
            throw UsageError(automation::arg(
                EXCELDATOS_TR("cli",
                              "%1: the option chooses what --all-tables exports; add "
                              "--all-tables"),
                {o.views ? "--views" : "--schema"}));
        return;
    }
    if (p.isSet("table") || p.isSet("sql"))
        throw UsageError(EXCELDATOS_TR(
            "cli", "--all-tables exports every table: give it without --table and --sql"));
    if (p.isSet("schema") && o.schema.empty())
        throw UsageError(EXCELDATOS_TR("cli", "--schema: the name is empty"));
    // source is the text prepared for messages, possibly with a masked password, so the masking
    // must leave the URI's scheme in place for this test to work. A database source that is not
    // such a URI is taken for SQLite.
    if (p.isSet("schema") && !isPostgresUri(QString::fromStdString(source)))
        throw UsageError(automation::arg(
            EXCELDATOS_TR("cli",
                          "--schema: SOURCE '%1' is an SQLite database, which has no "
                          "schemas; the option is for PostgreSQL"),
            {source}));
}

// What a database source exports: tables and queries (the --table ones first), or all tables.
void chooseQueries(const QCommandLineParser& p, ExportOptions& o, const std::string& source) {
    // A dBase table needs no choice of what to export, so the database options are only checked
    // for absence and o.tables and o.queries stay empty.
    if (o.kind == SourceKind::Dbf) return refuseForDbf(p, source);
    chooseAllTables(p, o, source);
    // chooseAllTables has already refused --table and --sql here, so skipping them loses nothing.
    if (o.allTables) return;
    o.tables = readTables(p);
    o.queries = readQueries(p);
    // --table and --sql may be combined; only the absence of both is an error, because a database
    // has no obvious table to export.
    if (o.tables.empty() && o.queries.empty())
        throw UsageError(automation::arg(
            EXCELDATOS_TR("cli",
                          "SOURCE '%1' is a database: give --table NAME, --sql QUERY or "
                          "--all-tables to say what to export"),
            {source}));
}

// The number of sources the arguments name (those of --all-tables are listed later).
size_t givenSources(const ExportOptions& o) {
    // A database is one SOURCE however much is read from it, so its tables and queries are counted
    // instead: two --table and one --sql give 3. With --all-tables the result is 0, which is why
    // callers test o.allTables separately.
    if (o.kind == SourceKind::Dbf) return o.sources.size();
    return o.tables.size() + o.queries.size();
}

// --sheet, checked against the sources once they are open; none with --split-by, whose sheets
// are named after the values.
void chooseSheets(const QCommandLineParser& p, ExportOptions& o) {
    // Names are checked even if --split-by refuses them afterwards, so a bad name is reported
    // first. Order is kept, as the names are matched to the sources by position.
    for (const QString& name : p.values("sheet")) {
        checkSheet(name);
        o.sheets.push_back(str(name));
    }
    if (o.sheets.empty()) return;
    // Reads o.splitBy, so chooseSplit has to run before this function.
    if (!o.splitBy.empty())
        throw UsageError(
            EXCELDATOS_TR("cli", "--sheet: with --split-by each sheet is named after its value"));
}

// --split-by FIELD: one source, into a workbook that holds several sheets.
void chooseSplit(const QCommandLineParser& p, ExportOptions& o) {
    if (!p.isSet("split-by")) return;
    o.splitBy = str(p.value("split-by").trimmed());
    if (o.splitBy.empty())
        throw UsageError(EXCELDATOS_TR("cli", "--split-by: the field name is empty"));
    // Needs the tables and queries already chosen. Two .dbf files count 2, as do one --table with
    // one --sql, and both are refused. --all-tables is refused even for a database with a single
    // table, whose number is not known yet.
    if (o.allTables || givenSources(o) != 1)
        throw UsageError(EXCELDATOS_TR(
            "cli", "--split-by splits one source: give one table, query or dBase table"));
}

// Several sheets need a format that holds them.
void checkSeveralSheets(const ExportOptions& o) {
    // No OUTPUT means that the export goes into a running Calc and is not saved, so no file format
    // limits the sheets.
    if (o.output.empty()) return;
    if (QFileInfo(QString::fromStdString(o.output)).suffix().toLower() != "csv") return;
    // --all-tables and --split-by count as several whatever the data turns out to hold, so the
    // refusal comes before the source is opened.
    const bool several = o.allTables || !o.splitBy.empty() || givenSources(o) > 1;
    if (!several) return;
    throw UsageError(automation::arg(
        o.splitBy.empty()
            ? EXCELDATOS_TR("cli",
                            "OUTPUT '%1': a .csv file holds one sheet; several sources "
                            "need a workbook of several sheets: %2")
            : EXCELDATOS_TR("cli",
                            "OUTPUT '%1': a .csv file holds one sheet; --split-by need "
                            "a workbook of several sheets: %2"),
        {o.output, writers::listExtensions(writers::severalSheetFormats())}));
}

// --spreadsheet, else EXCELDATOS_SPREADSHEET: which application answers "Excel.Application".
void chooseSpreadsheet(const QCommandLineParser& p, ExportOptions& o) {
    const bool given = p.isSet("spreadsheet");
    // An option that is given wins over the variable, even with an empty value. An unset variable
    // yields an empty name, which goes to providerNamed like any other, so the default is decided
    // there.
    const std::string name = given ? str(p.value("spreadsheet"))
                                   : qEnvironmentVariable("EXCELDATOS_SPREADSHEET").toStdString();
    const std::string origin = given ? "--spreadsheet" : "EXCELDATOS_SPREADSHEET";
    try {
        o.spreadsheet = providers::providerNamed(name);
    } catch (const std::invalid_argument& e) {
        // providerNamed cannot know where the name came from; adding the origin tells the user
        // whether to correct the option or the environment.
        throw UsageError(origin + ": " + e.what());
    }
    // Records the choice in the form the user would write it, "--spreadsheet calc" or
    // "EXCELDATOS_SPREADSHEET=calc".
    o.spreadsheetChoice = given ? origin + " " + name : origin + "=" + name;
}

// --calc-connection, else EXCELDATOS_CALC_CONNECTION or the user's own pipe.
void chooseConnection(const QCommandLineParser& p, ExportOptions& o) {
    if (!p.isSet("calc-connection")) {
        // The environment is consulted only for Calc, so a connection left set there does not
        // disturb an in-process export, whereas the explicit option without Calc is an error.
        if (o.calc()) o.calcConnection = providers::connectionFromEnvironment();
        return;
    }
    if (!o.calc())
        throw UsageError(EXCELDATOS_TR(
            "cli",
            "--calc-connection: only LibreOffice Calc is reached through a connection; add "
            "--spreadsheet calc"));
    o.calcConnection = str(p.value("calc-connection").trimmed());
    if (o.calcConnection.empty())
        throw UsageError(EXCELDATOS_TR("cli", "--calc-connection: the connection is empty"));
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
    // The match is exact, including case. Comparing a std::string with the table's C string
    // compares the characters, not the pointers.
    auto it = std::find_if(std::begin(kModes), std::end(kModes),
                           [&](const auto& mode) { return value == mode.first; });
    if (it == std::end(kModes))
        throw UsageError(automation::arg(
            EXCELDATOS_TR("cli",
                          "--open-mode '%1': expected new-excel, new-book, new-sheet or "
                          "active-sheet"),
            {value}));
    o.openMode = it->second;
    // Depends on o.spreadsheet, so chooseSpreadsheet has to run first.
    if (o.openMode != OpenMode::NewExcel && !o.calc())
        throw UsageError(automation::arg(
            EXCELDATOS_TR("cli",
                          "--open-mode %1: the in-process spreadsheet lives only as long as "
                          "this run, so none is running to attach to; add --spreadsheet "
                          "calc to use a running LibreOffice Calc"),
            {value}));
}

// SOURCE, and OUTPUT unless the export goes into a running Calc that stays open. OUTPUT is the
// last argument; where it may be left out, a last argument ending in .dbf is a SOURCE. Only
// dBase tables come several, each ending in .dbf, so OUTPUT, a workbook, is never taken for one.
void readPositional(const QStringList& positional, ExportOptions& o) {
    // A new Calc or the in-process spreadsheet is closed at the end, so without an OUTPUT the
    // result would be lost. The other modes leave the workbook open in Calc.
    const bool outputNeeded = o.openMode == OpenMode::NewExcel;
    if (positional.empty() && !outputNeeded)
        throw UsageError(EXCELDATOS_TR("cli", "SOURCE is required"));
    if (positional.size() < 2 && outputNeeded)
        throw UsageError(o.calc() ? EXCELDATOS_TR("cli",
                                                  "SOURCE and OUTPUT are required: with "
                                                  "--open-mode new-excel the Calc started for "
                                                  "the export closes when it ends")
                                  : EXCELDATOS_TR("cli", "SOURCE and OUTPUT are required"));
    QStringList sources = positional;
    // With new-sheet, "a.dbf b.dbf" is two sources and no OUTPUT, while "a.dbf libro.xlsx" is one
    // of each. With new-excel the last argument is OUTPUT whatever its ending, and
    // checkOutputFormat then judges it. A lone argument is always a SOURCE.
    if (sources.size() >= 2 && (outputNeeded || !isDbf(sources.back())))
        o.output = str(sources.takeLast());
    // Starting at 1 leaves a single source unchecked, so a database or a URI passes; from two on,
    // each has to end in .dbf.
    for (qsizetype i = 1; i < sources.size(); ++i)
        if (!isDbf(sources[0]) || !isDbf(sources[i]))
            throw UsageError(
                EXCELDATOS_TR("cli",
                              "too many arguments: only dBase tables (.dbf) come several, before "
                              "OUTPUT; a database is one SOURCE, its tables given with --table"));
    for (const QString& source : sources) o.sources.push_back(str(source));
    // At least one source remains here: an empty list was refused above, and OUTPUT is taken away
    // only from two or more arguments.
    o.source = o.sources.front();
}

// The extension of OUTPUT names its format.
void checkOutputFormat(const QString& output) {
    // Only the part after the last dot counts, in lower case, so Libro.XLSX is accepted as xlsx
    // and a name without a dot has an empty suffix. The message uses shown because a PostgreSQL
    // URI put last by mistake arrives here as OUTPUT.
    const QString suffix = QFileInfo(output).suffix().toLower();
    // Both spreadsheets write every format of the writers (LibreOffice Calc through its own
    // filters).
    if (!listed(writers::formats(), suffix))
        throw UsageError(
            automation::arg(EXCELDATOS_TR("cli", "OUTPUT '%1' must end in %2 to name the format"),
                            {shown(output), writers::listExtensions(writers::formats())}));
}

// LibreOffice Calc writes a .csv itself, with text cells as they are: the guard against text
// read as formulas, which a .csv has by default, would be lost without a word.
void checkCalcCsv(const ExportOptions& o) {
    // o.csvRaw has to be set before this call, otherwise --csv-raw could not lift the refusal. The
    // in-process spreadsheet is never refused here, and an empty OUTPUT passes the next test
    // because it has no suffix.
    if (!o.calc() || o.csvRaw) return;
    if (QFileInfo(QString::fromStdString(o.output)).suffix().toLower() != "csv") return;
    throw UsageError(automation::arg(
        EXCELDATOS_TR("cli",
                      "OUTPUT '%1': LibreOffice Calc writes text cells that begin with = + "
                      "- @ as they are, without the apostrophe that keeps spreadsheets from "
                      "running them as formulas; add --csv-raw to accept that, or use the "
                      "in-process spreadsheet"),
        {o.output}));
}

// The help text names the program as users call it, not by the path it was started from.
[[noreturn]] void showHelp(const QCommandLineParser& p) {
    QString text = p.helpText();
    // Builds the first words of Qt's help text again, using Qt's own translation context so that
    // they match in a translated interface too.
    const QString usage = QCoreApplication::translate("QCommandLineParser", "Usage: %1");
    const QString started = usage.arg(QCoreApplication::arguments().constFirst());
    // If the text does not begin as expected it is printed unchanged, so a different wording in Qt
    // costs only the friendlier name.
    if (text.startsWith(started))
        text.replace(0, started.size(), usage.arg(QStringLiteral("exceldatos-export")));
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    // Output to stdout is buffered, so an error such as a full disk may show only at the flush;
    // the exit status then becomes 1. exit does not return, as the attribute on this function
    // promises.
    std::exit(std::fflush(stdout) == 0 ? 0 : 1);
}

// An absent option gives nullopt, distinct from any font, so the caller decides what applies then.
// name both looks the option up and is handed to FontSpec::parse with the value.
std::optional<FontSpec> fontOption(const QCommandLineParser& p, const QString& name) {
    if (!p.isSet(name)) return std::nullopt;
    return FontSpec::parse(str(name), str(p.value(name)));
}

}  // namespace

// Meaningful only once chooseSpreadsheet has set spreadsheet; the option checks that depend on
// Calc go through here.
bool ExportOptions::calc() const {
    return spreadsheet == providers::kCalc;
}

// arguments has to begin with the program name, as QCoreApplication::arguments gives it, because
// QCommandLineParser skips the first entry. The result is returned only when all the checks
// passed; otherwise a UsageError leaves the function.
ExportOptions ExportOptions::parse(const QStringList& arguments) {
    QCommandLineParser p;
    // The list comes from the writers, so the help names the same formats that checkOutputFormat
    // accepts.
    const QString formats = QString::fromStdString(writers::listExtensions(writers::formats()));
    p.setApplicationDescription(
        QCoreApplication::translate(
            "cli",
            "Exports the records of a dBase table, or of a table or query of an SQLite or "
            "PostgreSQL database, into a workbook. The extension of OUTPUT picks the format: %1. A "
            "database is only read; give a PostgreSQL password in PGPASSWORD or ~/.pgpass, not "
            "in the URI.\n\nSeveral sources into one workbook, a sheet each:\n"
            "  exceldatos-export ventas.db libro.xlsx --table clientes --table pedidos\n"
            "  exceldatos-export clientes.dbf pedidos.dbf libro.xlsx\n"
            "The whole database:\n"
            "  exceldatos-export ventas.db libro.xlsx --all-tables --views\n"
            "A sheet per value of a field:\n"
            "  exceldatos-export Clientes.dbf provincias.xlsx --split-by PROVINCIA\n\n"
            "Fonts are given as \"Name,Size[,bold][,italic][,underline][,#RRGGBB]\".")
            .arg(formats));
    // An entry with a value name at its end takes a value; the others are plain switches. The
    // helpers look options up by these strings, and Qt answers an undeclared name with a warning
    // and "not set", so renaming one here without its lookups would disable it without a compile
    // error.
    p.addOptions({
        {"table",
         QCoreApplication::translate("cli",
                                     "Export this table of an SQL source (NAME or SCHEMA.NAME) "
                                     "into a sheet named after it. "
                                     "May be repeated: a sheet per table, in order."),
         "NAME"},
        {"sql",
         QCoreApplication::translate(
             "cli",
             "Export the result of this query on an SQL source; @FILE reads it from FILE. May be "
             "repeated: a sheet per query (\"Consulta\", \"Consulta (2)\"...), after those of "
             "--table."),
         "QUERY"},
        {"all-tables",
         QCoreApplication::translate(
             "cli",
             "Export every table of the SQLite or PostgreSQL database, a sheet each, in name order "
             "(SQLite's own sqlite_ tables and PostgreSQL's system schemas left out; a table the "
             "role "
             "may not read is left out with a warning).")},
        {"views", QCoreApplication::translate("cli", "With --all-tables, every view too.")},
        {"schema",
         QCoreApplication::translate(
             "cli",
             "With --all-tables on PostgreSQL, the tables of this schema (default: the schemas on "
             "the search_path)."),
         "NAME"},
        {"split-by",
         QCoreApplication::translate("cli",
                                     "Export one source into a sheet per distinct value of "
                                     "this field, named after the value (\"%1\" for an "
                                     "empty one), rows in source order; at most %2 values.")
             .arg(QString::fromStdString(kEmptyValueSheet),
                  QString::fromStdString(writers::groupedCount(kMaxSplitValues))),
         "FIELD"},
        {"no-continue-sheets",
         QCoreApplication::translate(
             "cli",
             "Refuse, before anything is written, a source that does not fit one sheet of the "
             "format (by default the rows go on in a new sheet \"NAME (2)\"... past the last "
             "row).")},
        {{"f", "fields"},
         QCoreApplication::translate("cli", "Export only these fields (comma-separated names)."),
         "LIST"},
        {{"t", "title"},
         QCoreApplication::translate("cli", "Write a title line with this text."),
         "TEXT"},
        {{"c", "condition"},
         QCoreApplication::translate("cli", "Write a condition line with this text."),
         "TEXT"},
        {"no-header",
         QCoreApplication::translate("cli", "Leave out the header row of field names.")},
        {"plain",
         QCoreApplication::translate(
             "cli",
             "Leave the columns at the default width, the header row unfrozen and without an "
             "autofilter (by default the columns are fitted to the header and the data, the rows "
             "down to the header frozen and an autofilter put on the header row).")},
        {"text-values",
         QCoreApplication::translate(
             "cli",
             "Write only integers, floating-point numbers and dates as typed cells and every other "
             "value as its text in the user's locale (by default every number, date-time, time "
             "and boolean is written as the type it has).")},
        {{"s", "start"},
         QCoreApplication::translate(
             "cli",
             "First cell, column and row counted from 1 (default 1,1). The title goes on its row; "
             "without a title, the condition line, the header row or the first record does."),
         "X,Y"},
        {"sheet",
         QCoreApplication::translate(
             "cli",
             "Name of the worksheet; with several sources, once per source, in order (by default "
             "one source keeps the new worksheet's name, several are named after their tables, cut "
             "to 31 characters and made unique with \" (2)\")."),
         "NAME"},
        {"font", QCoreApplication::translate("cli", "Font of the data cells (default Arial,10)."),
         "FONT"},
        {"title-font", QCoreApplication::translate("cli", "Font of the title line."), "FONT"},
        {"condition-font", QCoreApplication::translate("cli", "Font of the condition line."),
         "FONT"},
        {"encoding",
         QCoreApplication::translate("cli",
                                     "Read the table's text in this code page (e.g. cp850)."),
         "CP"},
        {"truncate-text",
         QCoreApplication::translate("cli",
                                     "Cut texts longer than the %1 characters a cell of "
                                     ".xlsx and .xls holds, with a warning for each field "
                                     "cut (without it such a text stops the save; a .csv "
                                     "keeps it whole).")
             .arg(QString::fromStdString(writers::groupedCount(writers::kMaxCellTextLength)))},
        {"timeout",
         QCoreApplication::translate(
             "cli",
             "Stop a query of an SQL source that runs longer than SECONDS in the database "
             "(PostgreSQL's statement_timeout; with SQLite, counting the rows or reading any "
             "one)."),
         "SECONDS"},
        {"csv-raw",
         QCoreApplication::translate(
             "cli",
             "In .csv, write text cells that begin with = + - @ as they are, without the "
             "apostrophe that keeps spreadsheets from running them as formulas.")},
        {{"q", "quiet"}, QCoreApplication::translate("cli", "Print nothing but errors.")},
        {"spreadsheet",
         QCoreApplication::translate(
             "cli",
             "The spreadsheet that takes the export: in-process (the default) or calc, a "
             "LibreOffice "
             "Calc driven through UNO. Default: EXCELDATOS_SPREADSHEET, else in-process."),
         "NAME"},
        {"open-mode",
         QCoreApplication::translate(
             "cli",
             "With calc: new-excel (the default) starts a Calc of its own, saves OUTPUT and closes "
             "it; new-book, new-sheet and active-sheet export into the running Calc (a new "
             "workbook, "
             "a new sheet in the workbook in front, the sheet in front), which stays open, and "
             "save "
             "its workbook as OUTPUT when it is given."),
         "MODE"},
        {"calc-connection",
         QCoreApplication::translate(
             "cli",
             "The UNO connection of the running Calc (default: EXCELDATOS_CALC_CONNECTION, else "
             "pipe,name=exceldatos-USER)."),
         "CONNECTION"},
    });
    p.addHelpOption();
    p.addVersionOption();
    p.addPositionalArgument(
        "SOURCE",
        QCoreApplication::translate(
            "cli",
            "The dBase table (.dbf), the SQLite database (its file, or "
            "sqlite:PATH) or the postgresql:// URI to read. Several dBase "
            "tables, each ending in .dbf, go into a sheet each: OUTPUT is always "
            "the last argument, and a workbook never ends in .dbf."),
        "SOURCE...");
    p.addPositionalArgument(
        "OUTPUT",
        QCoreApplication::translate(
            "cli", "The workbook to write (%1). Optional when exporting into a running Calc.")
            .arg(formats));

    // parse reports a bad command line through its result, where process would print and exit by
    // itself. That lets the error travel as a UsageError, and it is why help and version have to
    // be handled by hand below.
    if (!p.parse(arguments)) throw UsageError(str(p.errorText()));
    // Both run before the positional arguments are checked, so --help works without a SOURCE.
    // Neither call returns.
    if (p.isSet("help")) showHelp(p);
    if (p.isSet("version")) p.showVersion();

    const QStringList positional = p.positionalArguments();
    ExportOptions o;
    // The order of these calls matters. The connection and open mode ask o.calc(), which needs the
    // spreadsheet, and readPositional needs the open mode to know whether OUTPUT may be left out.
    chooseSpreadsheet(p, o);
    chooseConnection(p, o);
    chooseOpenMode(p, o);
    readPositional(positional, o);
    if (!o.output.empty()) checkOutputFormat(QString::fromStdString(o.output));
    // readPositional has thrown on an empty list, so the first element exists; it is a SOURCE in
    // every mode.
    const QString first = positional[0];
    // Only the first source is examined; readPositional has made sure that any others, and the
    // first with them, end in .dbf.
    o.kind = sourceKind(first, p.isSet("table") || p.isSet("sql") || p.isSet("all-tables"));
    // Several sources all end in .dbf, so this catches the case where the first is a database
    // despite its name, for example an SQLite file called a.dbf given together with b.dbf.
    if (o.kind == SourceKind::Sql && o.sources.size() > 1)
        throw UsageError(automation::arg(
            EXCELDATOS_TR("cli",
                          "too many arguments: SOURCE '%1' is a database, the one SOURCE "
                          "of a run"),
            {shown(first)}));
    // These two get the source in its printable form, since they quote it in their messages and a
    // URI may carry a password.
    chooseQueries(p, o, shown(first));
    chooseTimeout(p, o, shown(first));
    // chooseSplit counts the tables and queries chosen above, chooseSheets then looks at
    // o.splitBy, and checkSeveralSheets reads the results of both, so these calls cannot change
    // places.
    chooseSplit(p, o);
    chooseSheets(p, o);
    checkSeveralSheets(o);
    o.continueSheets = !p.isSet("no-continue-sheets");
    if (p.isSet("fields")) o.fields = parseFields(p.value("fields"));
    if (p.isSet("title")) o.title = str(p.value("title"));
    if (p.isSet("condition")) o.condition = str(p.value("condition"));
    o.header = !p.isSet("no-header");
    o.plain = p.isSet("plain");
    o.textValues = p.isSet("text-values");
    if (p.isSet("start")) parseStart(p.value("start"), o);
    // The data font is replaced only when the option is given, keeping the default in
    // ExportOptions. The title and condition fonts stay optional, so later code can tell that none
    // was chosen.
    if (auto font = fontOption(p, "font")) o.font = *font;
    o.titleFont = fontOption(p, "title-font");
    o.conditionFont = fontOption(p, "condition-font");
    o.encoding = str(p.value("encoding"));
    // The value is empty when the option is absent, so an empty --encoding counts as not given and
    // passes for a database too.
    if (!o.encoding.empty() && o.kind == SourceKind::Sql)
        throw UsageError(
            EXCELDATOS_TR("cli",
                          "--encoding: a database gives its text as Unicode; the option is for "
                          "dBase tables"));
    o.csvRaw = p.isSet("csv-raw");
    o.truncateText = p.isSet("truncate-text");
    // Placed after o.csvRaw is read, as that switch decides whether a .csv written by Calc is
    // accepted.
    checkCalcCsv(o);
    o.quiet = p.isSet("quiet");
    return o;
}

}  // namespace cli
