// Saves and table edits under injected faults: a folder the process may not write, a disk that
// fills up at once, and one that fills up after some bytes (a file size limit, which stops writes
// as a full disk does and binds the superuser too). Each fault runs in a child process, so the
// limit and the lowered privileges end with it. Afterwards the old file must be byte-identical,
// no temporary file may remain, and the error must name the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <climits>
#include <csignal>
#include <functional>

#include "automation/error.h"
#include "data/table.h"
#include "dbf_builder.h"
#include "writers/save.h"
#include "writers/workbook_source.h"

namespace {

using automation::Variant;

constexpr long kNone = LONG_MIN;

// How a child process is held back before it acts.
struct Fault {
    const char* name;
    bool dropPrivileges = false;  // act as an ordinary user in a folder it may not write
    long fromStart = kNone;       // the size files may grow to, in bytes
    long fromEnd = kNone;         // the same, relative to the size of the old file

    long limit(size_t oldSize) const {
        if (fromStart != kNone) return fromStart;
        return fromEnd == kNone ? -1 : static_cast<long>(oldSize) + fromEnd;
    }
};

void PrintTo(const Fault& f, std::ostream* os) {
    *os << f.name;
}

std::string readFile(const std::string& path) {
    return DbfBuilder::readFile(path);
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Runs act in a child process under the fault; returns what act returned (the error message, or
// "" when it succeeded), or "skip: ..." when the fault can't be made here.
std::string inChild(bool dropPrivileges, long sizeLimit, const std::function<std::string()>& act) {
    int pipe[2];
    if (::pipe(pipe) != 0) return "skip: no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(pipe[0]);
        std::string out;
        if (dropPrivileges && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            out = "skip: this process can't take another user's identity";
        if (out.empty() && sizeLimit >= 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(sizeLimit), RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) out = "skip: no file size limit";
        }
        if (out.empty()) {
            try {
                out = act();
            } catch (const std::exception& e) {
                out = e.what();
            }
            if (out.empty()) out = "ok";
        }
        ssize_t ignored = ::write(pipe[1], out.data(), out.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the child process died with signal " << WTERMSIG(status);
    return out == "ok" ? "" : out;
}

// A folder every user may enter, holding a subfolder of the superuser's that others may only
// read, where the files under test live.
class SharedFolder {
  public:
    SharedFolder() {
        ::chmod(QFile::encodeName(root_.path()).constData(), 0755);
        QDir(root_.path()).mkdir("datos");
        path_ = root_.filePath("datos");
        ::chmod(QFile::encodeName(path_).constData(), 0755);
    }
    const QString& path() const { return path_; }
    std::string file(const QString& name) const { return QDir(path_).filePath(name).toStdString(); }

  private:
    QTemporaryDir root_;
    QString path_;
};

// ---- Workbook saves ----

// A workbook of some size: text, numbers, dates and a second sheet.
class Book : public writers::WorkbookSource {
  public:
    int sheetCount() const override { return 2; }
    std::string sheetName(int sheet) const override { return sheet ? "Otra" : "Datos"; }
    int activeSheet() const override { return 0; }
    uint32_t styleCount() const override { return 1; }
    const writers::CellStyle& style(uint32_t) const override { return style_; }
    uint32_t lastRow(int sheet) const override { return sheet ? 1 : kRows; }
    uint32_t lastCol(int) const override { return 3; }
    void forEachCell(int sheet,
                     const std::function<void(const writers::CellView&)>& visit) const override {
        using writers::CellKind;
        for (uint32_t r = 1; r <= (sheet ? 1 : kRows); ++r) {
            const std::string text = "fila " + std::to_string(r) + " ñandú";
            visit({r, 1, CellKind::Text, 0, false, text, 0});
            visit({r, 2, CellKind::Number, r * 1.25, false, {}, 0});
            visit({r, 3, CellKind::Date, 45000.0 + r, false, {}, 0});
        }
    }

  private:
    static constexpr uint32_t kRows = 3000;
    writers::CellStyle style_;
};

struct SaveCase {
    const char* extension;
    Fault fault;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.extension << " " << c.fault.name;
}

class SaveFaults : public ::testing::TestWithParam<SaveCase> {};

constexpr long kXlsxSizeJitter = 2;

TEST_P(SaveFaults, LeaveTheOldFileAsItWas) {
    const SaveCase c = GetParam();
    Book book;
    SharedFolder folder;
    const std::string path = folder.file(QString("libro") + c.extension);
    // The old file is a good save of the same workbook, so a limit relative to its size fails
    // near the end of the new one.
    writers::saveWorkbookFile(book, path);
    const std::string old = readFile(path);
    if (c.fault.dropPrivileges) ::chmod(QFile::encodeName(folder.path()).constData(), 0555);

    long limit = c.fault.limit(old.size());
    // An .xlsx or .ods file records the second of its save, whose digits deflate to a size that
    // varies by up to two bytes: a limit near the end leaves room for that.
    const std::string extension = c.extension;
    if (c.fault.fromEnd != kNone && (extension == ".xlsx" || extension == ".ods"))
        limit -= kXlsxSizeJitter;
    const std::string error = inChild(c.fault.dropPrivileges, limit, [&] {
        writers::saveWorkbookFile(book, path);
        return std::string();
    });
    if (error.starts_with("skip: ")) GTEST_SKIP() << error.substr(6);
    EXPECT_NE(error.find(path), std::string::npos) << "the error does not name the file: " << error;
    if (c.fault.dropPrivileges) {
        EXPECT_EQ(error, "Cannot save the workbook as '" + path + "': the folder '" +
                             folder.path().toStdString() + "' is not writable.");
    } else {
        EXPECT_TRUE(error.ends_with(": the disk is full.")) << error;
    }
    EXPECT_TRUE(readFile(path) == old) << "the old file changed";
    EXPECT_EQ(entries(folder.path()), QStringList{QString("libro") + c.extension});
}

// Full at once, after a few bytes, part way, and one byte short of the complete file.
const Fault kSaveFaults[] = {{"ReadOnlyFolder", true},
                             {"DiskFull", false, 0},
                             {"FullAfter1Byte", false, 1},
                             {"FullAfter4KiB", false, 4096},
                             {"FullHalfway", false, kNone, -20000},
                             {"FullOneByteShort", false, kNone, -1}};

std::vector<SaveCase> saveCases() {
    std::vector<SaveCase> out;
    for (const char* extension : {".xlsx", ".ods", ".xls", ".csv"})
        for (const Fault& f : kSaveFaults) out.push_back({extension, f});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveFaults, ::testing::ValuesIn(saveCases()),
                         [](const auto& info) {
                             return std::string(info.param.extension + 1) + info.param.fault.name;
                         });

// ---- Table edits ----

class EditFaults : public ::testing::TestWithParam<Fault> {
  protected:
    void SetUp() override {
        DbfBuilder(0x03, 0x03)
            .field("NOMBRE", 'C', 10)
            .field("SALDO", 'N', 8, 2)
            .field("ALTA", 'D', 8)
            .record({"Ana", "10.50", "20200101"})
            .record({"Luis", "-3.00", "19991231"})
            .write(path());
        old = readFile(path());
    }
    std::string path() const { return folder.file("t.dbf"); }

    // Opens the table in the child and runs change on it.
    std::string change(const std::function<void(data::TTable&)>& edit) {
        const Fault f = GetParam();
        if (f.dropPrivileges) {
            ::chmod(QFile::encodeName(folder.path()).constData(), 0555);
            ::chmod(path().c_str(), 0644);
        }
        return inChild(f.dropPrivileges, f.limit(old.size()), [&] {
            data::TTable t;
            t.SetDatabaseName(folder.path());
            t.SetTableName("t.dbf");
            t.Open();
            edit(t);
            return std::string();
        });
    }

    // The table reads as it was written in SetUp, and the file is byte-identical.
    void expectOldTable() {
        EXPECT_TRUE(readFile(path()) == old) << "the table file changed";
        data::TTable t;
        t.SetDatabaseName(folder.path());
        t.SetTableName("t.dbf");
        t.Open();
        ASSERT_EQ(t.RecordCount(), 2);
        EXPECT_EQ(t.Fields(0).AsString(), "Ana");
        t.Next();
        EXPECT_EQ(t.Fields(0).AsString(), "Luis");
        EXPECT_EQ(t.Fields(1).Value().toDouble(), -3.0);
        EXPECT_TRUE(t.Warnings().empty());
        EXPECT_EQ(entries(folder.path()), QStringList{"t.dbf"});
    }

    SharedFolder folder;
    std::string old;
};

TEST_P(EditFaults, AppendLeavesTheOldRecords) {
    const std::string error = change([](data::TTable& t) {
        t.Append();
        t.FieldByName("NOMBRE").SetValue("Nuevo");
        t.FieldByName("SALDO").SetValue(99.5);
        t.Post();
    });
    if (error.starts_with("skip: ")) GTEST_SKIP() << error.substr(6);
    EXPECT_NE(error.find(path()), std::string::npos) << error;
    expectOldTable();
}

TEST_P(EditFaults, PostLeavesTheOldRecord) {
    // A record rewritten in place takes no new space: only the folder's permissions stop it.
    if (!GetParam().dropPrivileges) GTEST_SKIP() << "a rewrite in place can't fill a disk";
    const std::string error = change([](data::TTable& t) {
        t.Next();
        t.Edit();
        t.FieldByName("NOMBRE").SetValue("Cambiado");
        t.Post();
    });
    if (error.starts_with("skip: ")) GTEST_SKIP() << error.substr(6);
    EXPECT_NE(error.find(path()), std::string::npos) << error;
    expectOldTable();
}

// Relative to the table's size: a record is 27 bytes and the file ends with one end marker.
INSTANTIATE_TEST_SUITE_P(Faults, EditFaults,
                         ::testing::Values(Fault{"ReadOnlyFolder", true},
                                           Fault{"DiskFull", false, kNone, 0},
                                           Fault{"FullAfter5Bytes", false, kNone, 5},
                                           Fault{"FullBeforeEndMarker", false, kNone, 26}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
