// What a save leaves on the disk: the new file or, when it fails, the old one as it was and no
// temporary file, even after a save that was killed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "file_readers.h"
#include "file_size_limit.h"
#include "memory_workbook.h"
#include "writers/save.h"

namespace writers::testing {
namespace {

const char* const kExtensions[] = {".xlsx", ".ods", ".xls", ".csv"};

class Folder {
  public:
    std::string path(const std::string& name) const {
        return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    std::string path() const { return dir_.path().toStdString(); }
    QStringList entries() const {
        return QDir(dir_.path())
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The temporary files of saves in the folder.
    QStringList tempFiles() const {
        return entries().filter(QRegularExpression("^\\.~exceldatos-"));
    }
    void write(const std::string& name, const std::string& bytes) const {
        QFile file(QString::fromStdString(path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

  private:
    QTemporaryDir dir_;
};

// A small workbook that calls a hook each time a writer visits its cells.
class HookedWorkbook : public MemoryWorkbook {
  public:
    HookedWorkbook() {
        const int s = addSheet("Hoja1");
        for (uint32_t r = 1; r <= 20; ++r) {
            text(s, r, 1, "fila " + std::to_string(r));
            number(s, r, 2, r * 0.5);
        }
    }
    std::function<void()> hook;
    void forEachCell(int sheet, const std::function<void(const CellView&)>& visit) const override {
        if (hook) hook();
        MemoryWorkbook::forEachCell(sheet, visit);
    }
};

// True when another open file holds a lock on the file.
bool lockedByAnother(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    struct flock request {};
    request.l_type = F_RDLCK;
    request.l_whence = SEEK_SET;
    const bool locked = fcntl(fd, F_OFD_SETLK, &request) != 0;
    ::close(fd);
    return locked;
}

// ---- Temporary files ----

TEST(TempFiles, EveryWriterLocksItsTemporaryFileOfOurName) {
    for (const char* extension : kExtensions) {
        SCOPED_TRACE(extension);
        Folder folder;
        HookedWorkbook book;
        QStringList seen;
        bool locked = true;
        book.hook = [&] {
            for (const QString& name : folder.tempFiles()) {
                seen << name;
                locked = locked && lockedByAnother(folder.path(name.toStdString()));
            }
        };
        saveWorkbookFile(book, folder.path(std::string("libro") + extension));
        ASSERT_FALSE(seen.isEmpty()) << "no temporary file while the cells were written";
        EXPECT_TRUE(locked);
        EXPECT_EQ(folder.entries(), QStringList{QString("libro") + extension});
    }
}

// A save killed while it writes leaves its temporary file; the next save into the folder removes
// it, and only it: a file another save holds locked and names that are not ours stay.
TEST(TempFiles, TempFileOfAKilledSaveIsRemovedByTheNextSave) {
    for (const char* extension : kExtensions) {
        SCOPED_TRACE(extension);
        Folder folder;
        const std::string path = folder.path(std::string("libro") + extension);
        const pid_t pid = fork();
        if (pid == 0) {
            HookedWorkbook book;
            book.hook = [&] {
                if (!folder.tempFiles().isEmpty()) ::raise(SIGKILL);
            };
            saveWorkbookFile(book, path);
            ::_exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_EQ(folder.tempFiles().size(), 1);
        const QString abandoned = folder.tempFiles()[0];

        folder.write(".~exceldatos-En0Uso", "en uso");
        const int held = ::open(folder.path(".~exceldatos-En0Uso").c_str(), O_RDWR);
        struct flock request {};
        request.l_type = F_WRLCK;
        request.l_whence = SEEK_SET;
        ASSERT_EQ(fcntl(held, F_OFD_SETLK, &request), 0);
        for (const char* other : {".~exceldatos-abc", ".~exceldatos-abc1234", "libro.xlsx.Ab1234"})
            folder.write(other, "otro");

        HookedWorkbook book;
        saveWorkbookFile(book, path);
        ::close(held);
        QStringList expected = {".~exceldatos-En0Uso", ".~exceldatos-abc", ".~exceldatos-abc1234",
                                "libro.xlsx.Ab1234", QString("libro") + extension};
        expected.sort();
        QStringList entries = folder.entries();
        entries.sort();
        EXPECT_EQ(entries, expected) << "left: " << abandoned.toStdString();
    }
}

// ---- Failed writes ----

// A file of a few hundred bytes went out in one buffered write at the end, whose failure the
// save did not see: the old file was replaced by an empty or cut one. The disk fills up at once,
// after a few bytes, or near the end (the size of an .xlsx file varies by a few bytes
// with the time it records).
TEST(FailedWrites, SmallFileOnAFullDiskIsAnErrorAndKeepsTheOldFile) {
    for (const char* extension : kExtensions) {
        Folder sizing;
        const std::string full = sizing.path(std::string("lleno") + extension);
        saveWorkbookFile(HookedWorkbook(), full);
        const auto size = static_cast<rlim_t>(readFile(full).size());
        for (rlim_t limit : {rlim_t{0}, rlim_t{10}, size - 64}) {
            SCOPED_TRACE(std::string(extension) + " limit " + std::to_string(limit));
            Folder folder;
            const std::string name = std::string("datos") + extension;
            folder.write(name, "contenido anterior");
            HookedWorkbook book;
            std::string error;
            {
                FileSizeLimit fault(limit);
                try {
                    saveWorkbookFile(book, folder.path(name));
                } catch (const WriteError& e) {
                    error = e.what();
                }
            }
            EXPECT_EQ(error,
                      "Cannot save the workbook as '" + folder.path(name) + "': the disk is full.");
            EXPECT_EQ(readFile(folder.path(name)), "contenido anterior");
            EXPECT_EQ(folder.entries(), QStringList{QString::fromStdString(name)});
        }
    }
}

// ---- Read-only files ----

TEST(ReadOnlyFile, ReadOnlyFileIsNotReplaced) {
    for (const char* extension : kExtensions) {
        SCOPED_TRACE(extension);
        Folder folder;
        const std::string path = folder.path(std::string("datos") + extension);
        folder.write(std::string("datos") + extension, "contenido anterior");
        ::chmod(path.c_str(), 0444);
        HookedWorkbook book;
        try {
            saveWorkbookFile(book, path);
            ADD_FAILURE() << "a read-only file was replaced";
        } catch (const WriteError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Cannot save the workbook as '" + path + "': the file is read-only.");
        }
        EXPECT_EQ(readFile(path), "contenido anterior");
        EXPECT_EQ(folder.entries().size(), 1);
    }
}

}  // namespace
}  // namespace writers::testing
