#pragma once

#include <QString>
#include <memory>
#include <unordered_set>

#include "data/code_page.h"
#include "data/dataset.h"
#include "data/dbf_file.h"
#include "data/memo_file.h"

namespace data {

// A dataset over a dBase table file. DatabaseName is the folder (empty, "." , ".\" and "./" mean
// the current working directory) and TableName the file ("Clientes.dbf"; ".dbf" is added when
// the name has no extension). Encoding forces a code page ("cp850"); empty takes it from a ".cpg"
// file beside the table, else from the header's language-driver byte.
class TTable : public TDataSet {
    Q_OBJECT
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE SetDatabaseName)
    Q_PROPERTY(QString TableName READ TableName WRITE SetTableName)
    Q_PROPERTY(QString Encoding READ Encoding WRITE SetEncoding)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
  public:
    explicit TTable(QObject* owner = nullptr);
    ~TTable() override;

    QString DatabaseName() const { return databaseName_; }
    void SetDatabaseName(const QString& name);
    QString TableName() const { return tableName_; }
    void SetTableName(const QString& name);
    QString Encoding() const { return encoding_; }
    void SetEncoding(const QString& name);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on);

    // The path of the table file the names resolve to.
    std::string FilePath() const;
    // The code page of the open table.
    std::string CodePageName() const { return codePage_ ? codePage_->name() : std::string(); }
    // Problems found while reading (missing records, a missing memo file, values that read as
    // empty because they were garbage), the first ones only; WarningCount counts all of them.
    const std::vector<std::string>& Warnings() const { return warnings_; }
    int64_t WarningCount() const { return warningCount_; }

    int64_t RecordCount() const override;
    bool CanModify() const override { return file_ && file_->writable(); }

  protected:
    std::vector<TFieldDef> readStructure() override;
    void openCursor() override;
    void closeCursor() override;
    bool seek(int64_t recNo) override;
    automation::Variant fieldValue(int index) const override;
    automation::Variant valueAt(int64_t recNo, int index) override;
    void writeRecord(const std::vector<automation::Variant>& values, bool append) override;
    void deleteRecord() override;
    void reread() override;
    void checkWritable() override;
    std::string displayName() const override;

  private:
    void requireClosed(const char* property) const;
    std::unique_ptr<CodePage> pickCodePage(const std::string& path, uint8_t languageDriver) const;
    void openMemo(const std::string& path);
    automation::Variant decode(int index, const char* record, int64_t phys) const;
    automation::Variant memoValue(const DbfField& f, int index, std::string_view bytes,
                                  int64_t phys) const;
    std::string encodeRecord(const std::vector<automation::Variant>& values, bool append) const;
    void warn(const std::string& message) const;
    void warnValue(int64_t phys, int index, const std::string& message) const;
    void warnRounding(int64_t phys, int index, std::string_view bytes) const;

    QString databaseName_;
    QString tableName_;
    QString encoding_;
    bool readOnly_ = false;
    std::unique_ptr<DbfFile> file_;
    std::unique_ptr<CodePage> codePage_;
    std::unique_ptr<MemoFile> memo_;
    RecordBlock cursorBlock_;
    RecordBlock gridBlock_;
    const char* current_ = nullptr;
    int64_t currentPhys_ = -1;
    mutable std::vector<std::string> warnings_;
    mutable int64_t warningCount_ = 0;
    mutable std::unordered_set<uint64_t> reported_;
    mutable std::vector<bool> roundingReported_;  // per field
};

}  // namespace data
