#include "writers/save.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "csv_writer.h"
#include "save_failure.h"
#include "xls_writer.h"
#include "xlsx_writer.h"

namespace spreadsheet {

namespace {

// The extension of the file name's last component, lower-cased, without the dot; nullopt-like
// empty string with hasDot false when there is none.
struct Extension {
    bool present = false;
    std::string text;
};

Extension extensionOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    const auto base = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < base) return {};
    std::string text = path.substr(dot + 1);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return {true, text};
}

void checkFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return;
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throwSaveFailure(path, "the folder '" + folder + "' does not exist.");
    }
}

}  // namespace

std::string saveWorkbookFile(const WorkbookSource& book, const std::string& fileName) {
    std::string path = fileName;
    Extension extension = extensionOf(path);
    if (!extension.present) {
        path += ".xlsx";
        extension = {true, "xlsx"};
    }
    if (extension.text != "xlsx" && extension.text != "xls" && extension.text != "csv") {
        throwSaveFailure(path, "the file type '." + extension.text +
                                   "' is not supported (use .xlsx, .xls or .csv).");
    }
    if (book.sheetCount() < 1) throwSaveFailure(path, "the workbook has no sheets.");
    checkFolder(path);
    if (extension.text == "xlsx") {
        XlsxWriter(book).save(path);
    } else if (extension.text == "xls") {
        XlsWriter(book).save(path);
    } else {
        CsvWriter(book).save(path);
    }
    return path;
}

}  // namespace spreadsheet
