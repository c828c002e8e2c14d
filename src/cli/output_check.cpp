#include "output_check.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <vector>

#include "usage_error.h"

namespace cli {

namespace {

struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileId(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

// The memo files a table may have beside it: its base name with .dbt or .fpt, any letter case.
QStringList memoFiles(const QString& tablePath) {
    const QFileInfo table(tablePath);
    const QDir folder = table.dir();
    QStringList found;
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        for (const char* suffix : {".dbt", ".fpt"}) {
            if (entry.compare(table.completeBaseName() + suffix, Qt::CaseInsensitive) == 0)
                found << folder.filePath(entry);
        }
    }
    return found;
}

// A file the run reads, and what OUTPUT is when it is that file.
struct Guarded {
    QString path;
    std::string what;
};

void refuseOutputOver(const std::string& output, const std::vector<Guarded>& files) {
    const auto out = fileId(QString::fromStdString(output));
    if (!out) return;
    for (const Guarded& file : files)
        if (fileId(file.path) == out) throw UsageError("OUTPUT '" + output + "' is " + file.what);
}

}  // namespace

void refuseOutputOverTable(const std::string& output, const std::string& tablePath) {
    const QString table = QString::fromStdString(tablePath);
    std::vector<Guarded> files{
        {table, "the table " + tablePath + " itself: writing it would destroy the table"}};
    for (const QString& memo : memoFiles(table))
        files.push_back({memo, "the memo file " + memo.toStdString() +
                                   " of the table: writing it would destroy the memo values"});
    refuseOutputOver(output, files);
}

void refuseOutputOverDatabase(const std::string& output, const std::vector<std::string>& files) {
    if (files.empty()) return;
    std::vector<Guarded> guarded{
        {QString::fromStdString(files[0]),
         "the database " + files[0] + " itself: writing it would destroy the database"}};
    for (size_t i = 1; i < files.size(); ++i)
        guarded.push_back({QString::fromStdString(files[i]),
                           "the file " + files[i] + " of the database " + files[0] +
                               ": writing it would damage the database"});
    refuseOutputOver(output, guarded);
}

}  // namespace cli
