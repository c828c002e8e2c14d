/*
 * Reads files back through tools from outside the program, so that tests can compare what was
 * written with what another reader sees. Python, soffice and unzip each run as a child process
 * that is waited for, while libfreexl is called directly. The workbook readers built on Python all
 * pass through runReader, and those that take many paths share readBatch, which sends the paths on
 * standard input. The LibreOffice conversions leave their result in a folder and find it again by
 * its expected name. Some readers fail the running test themselves; others just return something
 * empty for the caller to check.
 */
#include "file_readers.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace writers::testing {

namespace {

// 17 significant digits are enough to tell any two doubles apart, so a value that is off in its
// last bit gives another text. 0.1 comes out as 0.10000000000000001, but 3.0 as plain 3, the same
// text an integer cell gives.
std::string formatDouble(double value) {
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}

// Gives the cell a tag for its kind, so that the number 5 ("n:5") and the text 5 ("s:5") differ.
// Both text storage forms share one tag. An empty result means there is no cell to report, whereas
// a cell with empty text still gives "s:".
std::string freexlCell(const FreeXL_CellValue& cell) {
    switch (cell.type) {
        case FREEXL_CELL_INT:
            return "n:" + std::to_string(cell.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return "n:" + formatDouble(cell.value.double_value);
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            return std::string("s:") + cell.value.text_value;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
            return std::string("d:") + cell.value.text_value;
        default:
            return "";
    }
}

struct PythonRun {
    bool ok = false;
    QByteArray out;
    std::string err;
};

PythonRun runReader(const QStringList& arguments, const std::string& input = {}) {
    QProcess process;
    process.start("/usr/bin/python3", QStringList{READ_WORKBOOK_SCRIPT} + arguments);
    if (!input.empty()) process.write(input.data(), static_cast<qint64>(input.size()));
    // Closing the channel gives the script its end of input; a mode that reads the list of paths
    // to the end would otherwise keep waiting. The data already written is still delivered.
    process.closeWriteChannel();
    process.waitForFinished(300000);
    PythonRun run;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError().toStdString();
    // The exit code means something only after a normal exit, so a crashed script is ruled out
    // first.
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return run;
}

}  // namespace

// A failed run marks the test as failed but does not stop it: the caller goes on with an empty
// object.
QJsonObject readWithPython(const std::string& path, const std::string& mode) {
    const PythonRun run = runReader({QString::fromStdString(mode), QString::fromStdString(path)});
    if (!run.ok) {
        ADD_FAILURE() << "read_workbook.py " << mode << " could not read " << path << ":\n"
                      << run.err;
        return {};
    }
    return QJsonDocument::fromJson(run.out).object();
}

// Unlike readWithPython, a failed run does not fail the test here, so a caller may expect an
// unreadable file.
std::string readWorkbookLines(const std::string& path) {
    const PythonRun run = runReader({"lines", QString::fromStdString(path)});
    return run.ok ? run.out.toStdString() : std::string();
}

QJsonObject readWorkbooksWithPython(const std::vector<std::string>& paths) {
    return readBatch({"batch"}, paths);
}

QJsonObject readOdsWithCalc(const std::string& connection, const std::vector<std::string>& paths) {
    return readBatch({"calc", QString::fromStdString(connection)}, paths);
}

// Sends one path per line on standard input, which keeps a long list clear of the limit on command
// line length. A path must not contain a line break. Both checks let the test go on, and output
// that doesn't parse gives an empty object.
QJsonObject readBatch(const QStringList& arguments, const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& p : paths) list += p + "\n";
    const PythonRun run = runReader(arguments, list);
    EXPECT_TRUE(run.ok) << run.err;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(run.out, &error);
    // Shows the output around the parse error: with the error at offset 200, the 120 bytes from
    // 140 on; with it at offset 20, the start is held at 0.
    EXPECT_EQ(error.error, QJsonParseError::NoError)
        << error.errorString().toStdString() << " at "
        << run.out.mid(std::max(0, error.offset - 60), 120).toStdString();
    return json.object();
}

// Sets error only when something fails, so the caller passes in an empty string and tests it
// afterwards. After a failed cell the reading goes on, and error keeps the last message.
std::vector<FreexlSheet> readWithFreexl(const std::string& path, std::string& error) {
    std::vector<FreexlSheet> sheets;
    const void* handle = nullptr;
    if (freexl_open(path.c_str(), &handle) != FREEXL_OK) {
        error = "freexl_open failed";
        return sheets;
    }
    unsigned count = 0;
    // On failure count stays 0, so the loop is skipped and the handle still gets closed below.
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) {
        error = "freexl could not read the workbook";
    }
    for (unsigned s = 0; s < count; ++s) {
        FreexlSheet sheet;
        const char* name = nullptr;
        freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name);
        sheet.name = name ? name : "";
        // The dimensions and cell values that follow are those of the active worksheet, so each
        // sheet has to be selected before they are asked for.
        freexl_select_active_worksheet(handle, static_cast<unsigned short>(s));
        unsigned rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(handle, &rows, &cols);
        for (unsigned r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) {
                    error = "freexl_get_cell_value failed";
                    continue;
                }
                const std::string value = freexlCell(cell);
                // freexl counts from 0 and the map from 1: r = 0, c = 2 is stored under {1, 3}.
                // The 1u keeps the sum unsigned, as a signed one would be a narrowing error inside
                // the braces.
                if (!value.empty()) sheet.cells[{r + 1, c + 1u}] = value;
            }
        }
        sheets.push_back(std::move(sheet));
    }
    freexl_close(handle);
    return sheets;
}

bool sofficeAvailable() {
    return !QStandardPaths::findExecutable("soffice").isEmpty();
}

namespace {

// A LibreOffice profile of this test process's own: conversions run by tests in parallel would
// otherwise meet in the user's profile, where the second one hands its work to the first or fails.
QString ownProfile() {
    // Being static, one folder serves all conversions of this process and is removed when the
    // process ends.
    static QTemporaryDir profile;
    return "-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString();
}

}  // namespace

std::string convertWithSoffice(const std::string& path, const std::string& outDir) {
    QStringList args{ownProfile(),   "--headless",
                     "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76",
                     "--outdir",     QString::fromStdString(outDir)};
    // Our CSV is UTF-8; without a filter LibreOffice would read it in the locale's encoding.
    if (QString::fromStdString(path).endsWith(".csv", Qt::CaseInsensitive))
        args << "--infilter=CSV:44,34,76";
    args << QString::fromStdString(path);
    QProcess process;
    process.start("soffice", args);
    process.waitForFinished(300000);
    // completeBaseName drops just the last suffix, as LibreOffice does when it names its output:
    // "report.v2.xls" is looked for as "report.v2.csv".
    const QString csv =
        QDir(QString::fromStdString(outDir))
            .filePath(QFileInfo(QString::fromStdString(path)).completeBaseName() + ".csv");
    // The exit code isn't consulted: when no CSV was produced, readFile returns an empty string.
    return readFile(csv.toStdString());
}

// The extension serves both as the format asked of LibreOffice and as the suffix of the returned
// path, so it is given without a dot: "book.xls" with "ods" gives "book.ods" in outDir.
std::string convertWithSofficeTo(const std::string& path, const std::string& outDir,
                                 const std::string& extension) {
    const QString format = QString::fromStdString(extension);
    QProcess process;
    process.start("soffice", {ownProfile(), "--headless", "--convert-to", format, "--outdir",
                              QString::fromStdString(outDir), QString::fromStdString(path)});
    process.waitForFinished(300000);
    return QDir(QString::fromStdString(outDir))
        .filePath(QFileInfo(QString::fromStdString(path)).completeBaseName() + "." + format)
        .toStdString();
}

namespace {

// Runs unzip with the arguments; its standard output, empty when it failed.
QByteArray runUnzip(const QStringList& args, int* exitCode = nullptr) {
    QProcess process;
    process.start("unzip", args);
    process.waitForFinished(120000);
    // A crash is reported as -1, which can't be mistaken for an exit code of unzip's own.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

}  // namespace

std::vector<std::string> zipMembers(const std::string& path) {
    std::vector<std::string> members;
    // -Z1 prints bare names, one per line. The line break after the last name leaves an empty
    // piece when split, which is skipped.
    for (const QByteArray& line : runUnzip({"-Z1", QString::fromStdString(path)}).split('\n')) {
        if (!line.isEmpty()) members.push_back(line.toStdString());
    }
    return members;
}

std::string zipMember(const std::string& path, const std::string& member) {
    // unzip reads [ and ] in member names as wildcards: they are escaped.
    QString pattern = QString::fromStdString(member);
    // Each "[" becomes a wildcard set that holds only "[", and a "]" without an open set stands
    // for itself: "a[1].xml" is asked for as "a[[]1].xml".
    pattern.replace("[", "[[]");
    const QByteArray bytes = runUnzip({"-p", QString::fromStdString(path), pattern});
    return bytes.toStdString();
}

// The verdict rests on the exit code alone, and unzip's code for mere warnings isn't 0 either, so
// an archive with warnings counts as unsound.
bool unzipTest(const std::string& path) {
    int exitCode = -1;
    runUnzip({"-tq", QString::fromStdString(path)}, &exitCode);
    return exitCode == 0;
}

// Binary mode keeps line ends and other bytes as they are. A file that can't be opened gives an
// empty string, just like an empty file.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace writers::testing
