/*
 * Saves a workbook in the format its file name asks for. saveWorkbookFile() settles the path and
 * extension, runs the checks that need no output file, then hands the book to the writer for that
 * extension. Failed checks end in throwSaveFailure(), so no writer is made after one. The list
 * from formats() decides which extensions pass, and the last branch of the dispatch takes what
 * remains of it, csv.
 */
#include "writers/save.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "automation/translation.h"
#include "csv_writer.h"
#include "ods_writer.h"
#include "save_failure.h"
#include "xls_writer.h"
#include "xlsx_writer.h"

namespace writers {

namespace {

// The extension of the file name's last component, lower-cased, without the dot; `present` is
// false when there is none.
struct Extension {
    bool present = false;
    std::string text;
};

// A dot in a folder name does not count: "a.b/book" has no extension. "book." has an empty one
// that is present, so it is refused as unsupported instead of getting ".xlsx".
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
    // A bare file name goes to the current folder, which is not checked here.
    if (slash == std::string::npos) return;
    // For "/book.xlsx" the part before the slash is empty, so the root is named explicitly.
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throwSaveFailure(
            path,
            automation::arg(EXCELDATOS_TR("writers", "the folder '%1' does not exist."), {folder}));
    }
    // Other errors of access() do not stop the save at this point.
    if (access(folder.c_str(), W_OK | X_OK) != 0 && (errno == EACCES || errno == EROFS)) {
        throwSaveFailure(
            path, automation::arg(EXCELDATOS_TR("writers", "the folder '%1' is not writable."),
                                  {folder}));
    }
}

// An existing file without write permission is kept, as the rename would replace it.
void checkNotReadOnly(const std::string& path) {
    struct stat info {};
    // A missing target, or one that is not a regular file, passes.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    // The mode bits are tested too, since access() lets root write to a file that has no write bit
    // set.
    if ((info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0) {
        throwSaveFailure(path, EXCELDATOS_TR("writers", "the file is read-only."));
    }
}

// Warnings are read after save() has returned and are appended, so the caller's earlier ones stay;
// a null pointer drops them.
template <typename Writer>
void write(Writer writer, const std::string& path, std::vector<std::string>* warnings) {
    writer.save(path);
    if (warnings)
        warnings->insert(warnings->end(), writer.warnings().begin(), writer.warnings().end());
}

}  // namespace

const std::vector<std::string>& formats() {
    static const std::vector<std::string> all{"xlsx", "xls", "ods", "csv"};
    return all;
}

std::vector<std::string> severalSheetFormats() {
    std::vector<std::string> several;
    for (const std::string& format : formats())
        if (format != "csv") several.push_back(format);
    return several;
}

// Expects the extension in lower case without its dot; csv and unknown extensions give null.
const surface::SheetSize* sheetSizeOf(const std::string& extension) {
    if (extension == "xlsx") return &surface::kXlsxSheet;
    if (extension == "xls") return &surface::kXlsSheet;
    if (extension == "ods") return &surface::kOdsSheet;
    return nullptr;
}

// Untranslated, the four formats read ".xlsx, .xls, .ods or .csv"; a single extension gets no
// separator.
std::string listExtensions(const std::vector<std::string>& extensions) {
    std::string list;
    const std::string lastSeparator = EXCELDATOS_TR("writers", " or ");
    for (size_t i = 0; i < extensions.size(); ++i) {
        if (i > 0) list += i + 1 == extensions.size() ? lastSeparator : ", ";
        list += "." + extensions[i];
    }
    return list;
}

// Returns the path really written, which differs from fileName when ".xlsx" was added: "book"
// gives "book.xlsx".
std::string saveWorkbookFile(const WorkbookSource& book, const std::string& fileName,
                             const SaveOptions& options, std::vector<std::string>* warnings) {
    std::string path = fileName;
    Extension extension = extensionOf(path);
    if (!extension.present) {
        path += ".xlsx";
        extension = {true, "xlsx"};
    }
    const std::vector<std::string>& known = formats();
    if (std::find(known.begin(), known.end(), extension.text) == known.end()) {
        throwSaveFailure(
            path, automation::arg(
                      EXCELDATOS_TR("writers", "the file type '.%1' is not supported (use %2)."),
                      {extension.text, listExtensions(known)}));
    }
    if (book.sheetCount() < 1)
        throwSaveFailure(path, EXCELDATOS_TR("writers", "the workbook has no sheets."));
    checkFolder(path);
    checkNotReadOnly(path);
    if (extension.text == "xlsx") {
        write(XlsxWriter(book), path, warnings);
    } else if (extension.text == "ods") {
        write(OdsWriter(book), path, warnings);
    } else if (extension.text == "xls") {
        write(XlsWriter(book), path, warnings);
    } else {
        // This branch adds nothing to warnings.
        CsvWriter(book, options.csvFormulaGuard)
            .continuedOn(options.csvContinuedSheets, options.csvHeadRows)
            .save(path);
    }
    return path;
}

}  // namespace writers
