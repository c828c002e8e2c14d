#pragma once

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "font_option.h"

namespace cli {

// What SOURCE names: a dBase table, or a database read through an SQL query (an SQLite file,
// "sqlite:PATH", or a postgresql:// or postgres:// URI).
enum class SourceKind { Dbf, Sql };

// How the spreadsheet is opened, in the order of the component's modes: a new application, or
// the running one with a new workbook, a new sheet in its workbook in front, or its sheet in front.
enum class OpenMode { NewExcel, NewBook, NewSheet, ActiveSheet };

// What one run of exceldatos-export is asked to do.
struct ExportOptions {
    std::string source;                // the (first) table, the database file or URI as given
    std::vector<std::string> sources;  // every SOURCE: one database, or one or more dBase tables
    SourceKind kind = SourceKind::Dbf;
    std::vector<std::string> tables;   // --table: database tables to read whole, in order
    std::vector<std::string> queries;  // --sql: queries, each read from its file for @FILE
    bool allTables = false;            // --all-tables: every table of the database
    bool views = false;                // --views: and every view
    std::string schema;                // --schema: PostgreSQL's schema; empty: the search_path
    std::string splitBy;               // --split-by: a sheet per value of this field
    bool continueSheets = true;        // a sheet goes on in a new one past its last row
    std::string output;  // the workbook to write, its extension picks the format; empty: none
    std::vector<std::string> fields;  // empty: every field
    std::optional<std::string> title;
    std::optional<std::string> condition;
    bool header = true;
    bool plain = false;       // --plain: no fitted widths, frozen header or autofilter
    bool textValues = false;  // --text-values: the text row instead of typed values
    int startX = 1;
    int startY = 1;
    std::vector<std::string> sheets;  // --sheet, one per source in order; empty: from the source
    FontSpec font = {"Arial", 10, {}, std::nullopt};  // the workbook's default font
    std::optional<FontSpec> titleFont;
    std::optional<FontSpec> conditionFont;
    std::string encoding;       // empty: the table's own code page
    bool csvRaw = false;        // .csv text cells as they are, even those that look like formulas
    bool truncateText = false;  // texts longer than a cell holds are cut to fit
    int timeout = 0;            // --timeout: the seconds a query's statement may run; 0: no limit
    bool quiet = false;
    std::string spreadsheet = "in-process";  // the provider, as registered
    std::string spreadsheetChoice;  // how it was chosen, for messages: "--spreadsheet calc"
    std::string calcConnection;     // the UNO connection of a running Calc
    OpenMode openMode = OpenMode::NewExcel;

    bool calc() const;  // whether LibreOffice Calc takes the export

    // Reads the arguments (program name first) and EXCELDATOS_SPREADSHEET and
    // EXCELDATOS_CALC_CONNECTION. --help and --version print their text and end the process with
    // status 0; anything that cannot be run throws UsageError. An SQLite source is recognised by
    // its file's header, so SOURCE may be read here.
    static ExportOptions parse(const QStringList& arguments);
};

}  // namespace cli
