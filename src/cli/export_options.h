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
    std::string source;  // the table, database file or URI as given
    SourceKind kind = SourceKind::Dbf;
    std::string sqlTable;  // --table: the database table to read whole
    std::string sql;       // --sql: the query, read from its file for @FILE
    std::string output;    // the workbook to write, its extension picks the format; empty: none
    std::vector<std::string> fields;  // empty: every field
    std::optional<std::string> title;
    std::optional<std::string> condition;
    bool header = true;
    bool plain = false;       // --plain: no fitted widths, frozen header or autofilter
    bool textValues = false;  // --text-values: the text row instead of typed values
    int startX = 1;
    int startY = 1;
    std::string sheet;                                // empty: the worksheet keeps its name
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
