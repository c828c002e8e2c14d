#pragma once

#include <QJsonObject>
#include <QStringList>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Readers of the written files that share no code with the writers.
namespace writers::testing {

// Runs read_workbook.py (beside this file) with the system Python in one of its modes, "cells"
// or "summary", and returns the JSON it printed; fails the test when the script fails. The
// script picks openpyxl or xlrd by the file's extension.
QJsonObject readWithPython(const std::string& path, const std::string& mode = "cells");

// The first sheet of an .xlsx or .xls file as read_workbook.py prints it in its "lines" mode:
// sheet|NAME, then one line per cell; empty when the file is unreadable.
std::string readWorkbookLines(const std::string& path);

// Reads many .xlsx, .xls, .ods and .csv files in one Python process ("batch" mode): maps each
// path to its sheets, or to {"error": message} when the reader refused the file.
QJsonObject readWorkbooksWithPython(const std::vector<std::string>& paths);

// Has the LibreOffice Calc listening on connection open many .ods files hidden ("calc" mode of
// read_workbook.py): maps each path to {"sheets": [...], "active": name}, each sheet with its
// cells as readWorkbooksWithPython gives them, its frozen pane, autofilter, first column widths
// and row heights, and each cell's formatting; or to {"error": message}.
QJsonObject readOdsWithCalc(const std::string& connection, const std::vector<std::string>& paths);
QJsonObject readBatch(const QStringList& arguments, const std::vector<std::string>& paths);

// Values as libfreexl reads them: per sheet its name and each cell as "type:value".
struct FreexlSheet {
    std::string name;
    std::map<std::pair<unsigned, unsigned>, std::string> cells;  // (row, col) from 1
};
std::vector<FreexlSheet> readWithFreexl(const std::string& path, std::string& error);

// Converts the file to CSV with LibreOffice headless; empty when soffice is not installed.
bool sofficeAvailable();
std::string convertWithSoffice(const std::string& path, const std::string& outDir);
// Converts the file with LibreOffice headless to another format ("ods", "xlsx") in outDir; the
// path of the converted file (which does not exist when the conversion failed).
std::string convertWithSofficeTo(const std::string& path, const std::string& outDir,
                                 const std::string& extension);

std::string readFile(const std::string& path);

// The members of a zip archive as Info-ZIP's unzip lists them, in the archive's order, and one
// member's bytes; unzipTest is true when `unzip -t` finds every member sound.
std::vector<std::string> zipMembers(const std::string& path);
std::string zipMember(const std::string& path, const std::string& member);
bool unzipTest(const std::string& path);

}  // namespace writers::testing
