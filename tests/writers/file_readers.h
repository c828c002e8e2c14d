#pragma once

#include <QJsonObject>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Readers of the written files that share no code with the writers.
namespace spreadsheet::testing {

// Runs one of the reader scripts beside this file (read_xlsx.py, read_xls.py) with the system
// Python and returns what it printed; fails the test when the script fails.
// A mode argument is passed on after the path.
QJsonObject readWithPython(const std::string& script, const std::string& path,
                           const std::string& mode = "");

// Values as libfreexl reads them: per sheet its name and each cell as "type:value".
struct FreexlSheet {
    std::string name;
    std::map<std::pair<unsigned, unsigned>, std::string> cells;  // (row, col) from 1
};
std::vector<FreexlSheet> readWithFreexl(const std::string& path, std::string& error);

// Converts the file to CSV with LibreOffice headless; empty when soffice is not installed.
bool sofficeAvailable();
std::string convertWithSoffice(const std::string& path, const std::string& outDir);

std::string readFile(const std::string& path);

}  // namespace spreadsheet::testing
