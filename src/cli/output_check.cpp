#include "output_check.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <optional>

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

}  // namespace

void refuseOutputOverTable(const std::string& output, const std::string& tablePath) {
    const auto out = fileId(QString::fromStdString(output));
    if (!out) return;
    const QString table = QString::fromStdString(tablePath);
    if (fileId(table) == out)
        throw UsageError("OUTPUT '" + output + "' is the table " + tablePath +
                         " itself: writing it would destroy the table");
    for (const QString& memo : memoFiles(table)) {
        if (fileId(memo) == out)
            throw UsageError("OUTPUT '" + output + "' is the memo file " + memo.toStdString() +
                             " of the table: writing it would destroy the memo values");
    }
}

}  // namespace cli
