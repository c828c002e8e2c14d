/*
 * Stops a run whose output would overwrite a file it reads. The two public functions each list the
 * files to protect, with a phrase saying what each one is, and refuseOutputOver compares them with
 * the output by device and inode, so a hard link, a symbolic link or another spelling of the path
 * is caught too. The check has to come before the output is opened for writing.
 */
#include "output_check.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <vector>

#include "automation/translation.h"
#include "usage_error.h"

namespace cli {

namespace {

struct FileId {
    dev_t device;
    ino_t inode;
    // Inode numbers are unique only within one device, so both must match.
    bool operator==(const FileId&) const = default;
};

// Empty when stat fails, for instance because no such file exists. stat follows symbolic links, so
// a link gets the identity of its target.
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
    // The folder is listed because a case-sensitive file system cannot be asked for a name in any
    // letter case. Hidden is included so that a table whose name starts with a dot finds its memo.
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        for (const char* suffix : {".dbt", ".fpt"}) {
            // completeBaseName drops only the last extension: "ventas.2020.dbf" matches
            // "VENTAS.2020.DBT".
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
    // An output that does not exist yet cannot be one of the files read.
    if (!out) return;
    // A listed file that is missing has no identity and so never equals out, which has one here.
    for (const Guarded& file : files)
        if (fileId(file.path) == out)
            throw UsageError(
                automation::arg(EXCELDATOS_TR("cli", "OUTPUT '%1' is %2"), {output, file.what}));
}

}  // namespace

void refuseOutputOverTable(const std::string& output, const std::string& tablePath) {
    const QString table = QString::fromStdString(tablePath);
    std::vector<Guarded> files{
        {table, automation::arg(EXCELDATOS_TR("cli",
                                              "the table %1 itself: writing it would "
                                              "destroy the table"),
                                {tablePath})}};
    for (const QString& memo : memoFiles(table))
        files.push_back({memo, automation::arg(EXCELDATOS_TR("cli",
                                                             "the memo file %1 of the table: "
                                                             "writing it would destroy the "
                                                             "memo values"),
                                               {memo.toStdString()})});
    refuseOutputOver(output, files);
}

void refuseOutputOverDatabase(const std::string& output, const std::vector<std::string>& files) {
    // Without files there is nothing to compare, and files[0] below needs at least one.
    if (files.empty()) return;
    std::vector<Guarded> guarded{
        {QString::fromStdString(files[0]),
         automation::arg(EXCELDATOS_TR("cli",
                                       "the database %1 itself: writing it would destroy "
                                       "the database"),
                         {files[0]})}};
    for (size_t i = 1; i < files.size(); ++i)
        guarded.push_back({QString::fromStdString(files[i]),
                           automation::arg(EXCELDATOS_TR("cli",
                                                         "the file %1 of the database %2: "
                                                         "writing it would damage the "
                                                         "database"),
                                           {files[i], files[0]})});
    refuseOutputOver(output, guarded);
}

}  // namespace cli
