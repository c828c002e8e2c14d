/*
 * Presents one DBF file as a dataset: finds the file from the folder and table name, opens it, and
 * turns record bytes into values and back. openCursor sets up the file, the code page and the memo
 * file, in that order, since decoding depends on all three. A read maps a visible record number to
 * a physical one, fetches the record and passes its bytes through decode. A write encodes the
 * whole record before the cached blocks are dropped and the file is touched. current_ is fetched
 * through cursorBlock_, so the two are renewed or cleared together. Unreadable values become null
 * with a warning instead of stopping the read.
 */
#include "data/table.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include "automation/translation.h"
#include "field_codec.h"
#include "regular_file.h"

namespace data {

using automation::Variant;

namespace {

// Limits only the messages kept; warningCount_ goes on counting past it.
constexpr size_t kMaxWarnings = 100;
// Bounds the memory reported_ can take on a badly damaged table.
constexpr size_t kMaxReported = 100000;

// The file in folder whose name matches name without regard to letter case; name itself when
// there is none.
QString findFile(const QDir& folder, const QString& name) {
    // An exact match wins, so where "a.dbf" and "A.DBF" are both present the name as written
    // decides.
    if (folder.exists(name)) return folder.filePath(name);
    // QDir::System makes the listing include FIFOs and devices on Unix, so such an entry is found
    // here and then refused by name when it is opened, instead of passing for a missing file.
    for (const QString& entry : folder.entryList(QDir::Files | QDir::System | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
    return folder.filePath(name);
}

// Only the last suffix is exchanged: "ventas.2024.dbf" with ".cpg" gives "ventas.2024.cpg".
QString withSuffix(const QString& path, const QString& suffix) {
    QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + suffix);
}

// The companion file is looked up without regard to case too, so "CLIENTES.CPG" is found beside
// "clientes.dbf".
std::string besideTable(const std::string& table, const char* suffix) {
    const QString path = QString::fromStdString(table);
    const QDir dir = QFileInfo(path).dir();
    return findFile(dir, QFileInfo(withSuffix(path, suffix)).fileName()).toStdString();
}

// The first bytes of a small text file; empty when it can't be read.
std::string readSmallFile(const std::string& path, const std::string& what) {
    // A file that can't be opened gives an empty string, but openRegular throws for a directory or
    // a device, and pickCodePage lets that error through.
    const int fd = openRegular(path, O_RDONLY, what);
    if (fd < 0) return {};
    // A single read of up to 64 bytes is enough for a code page name; anything after that is
    // ignored.
    char buf[64];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Needed because a text file usually ends in a line break: "1252\r\n" becomes "1252". Text that is
// all blanks gives an empty string.
std::string trimmed(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

std::string_view withoutPadding(std::string_view s) {
    // The length 2 is given because the set contains a NUL; without it the view would end there
    // and only spaces would be stripped.
    const size_t b = s.find_first_not_of(std::string_view(" \0", 2));
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(std::string_view(" \0", 2)) - b + 1);
}

// Raw bytes for a message: control characters and bytes outside ASCII show as '?'.
std::string printable(std::string_view bytes) {
    std::string s;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // One '?' stands for one byte, so the message keeps the field's width: the bytes 31 00 41
        // E9 show as "1?A?".
        s.push_back(u < 32 || u >= 127 ? '?' : c);
    }
    return s;
}

}  // namespace

TTable::TTable(QObject* owner) : TDataSet(owner) {}

TTable::~TTable() = default;

// Each setter below calls this before it assigns, so a refused change leaves the old value in
// place.
void TTable::requireClosed(const char* property) const {
    if (Active())
        throw DatabaseError(automation::arg(
            EXCELDATOS_TR("data", "%1: %2 can't be changed while the table is open."),
            {displayName(), property}));
}

void TTable::SetDatabaseName(const QString& name) {
    requireClosed("DatabaseName");
    databaseName_ = name;
}

void TTable::SetTableName(const QString& name) {
    requireClosed("TableName");
    tableName_ = name;
}

void TTable::SetEncoding(const QString& name) {
    requireClosed("Encoding");
    encoding_ = name;
}

void TTable::SetReadOnly(bool on) {
    requireClosed("ReadOnly");
    readOnly_ = on;
}

// Worked out anew on each call from the two names and the folder's present contents. With the
// folder "datos\2024" and the table "clientes" it looks in "datos/2024" for "clientes.dbf" in any
// letter case.
std::string TTable::FilePath() const {
    QString folder = databaseName_;
    folder.replace('\\', '/');
    if (folder.isEmpty() || folder == "." || folder == "./") folder = QDir::currentPath();
    QString name = tableName_;
    name.replace('\\', '/');
    // Only a name without a suffix gets one: "ventas" becomes "ventas.dbf", while "ventas.old"
    // stays.
    if (QFileInfo(name).suffix().isEmpty()) name += ".dbf";
    QFileInfo info(name);
    // An absolute table name ignores the folder. Otherwise the name's own path is added to it:
    // "sub/clientes.dbf" is looked for in the folder's "sub", and a bare name adds ".", which
    // cleanPath removes.
    QDir dir(info.isAbsolute() ? info.path() : QDir(folder).filePath(info.path()));
    return QDir::cleanPath(findFile(dir, info.fileName())).toStdString();
}

// Without a table name FilePath would end in a bare ".dbf", so the inherited name is used then.
std::string TTable::displayName() const {
    return tableName_.isEmpty()
               ? TDataSet::displayName()
               : automation::arg(EXCELDATOS_TR("data", "The table %1"), {FilePath()});
}

// Works on a closed table as well: the file is then opened for the length of this call only, and
// neither file_ nor the memo file is set up.
std::vector<TFieldDef> TTable::readStructure() {
    if (tableName_.isEmpty())
        throw DatabaseError(automation::arg(EXCELDATOS_TR("data", "%1: no table name is set."),
                                            {TDataSet::displayName()}));
    std::vector<TFieldDef> defs;
    if (file_) {
        for (const DbfField& f : file_->layout().fields) defs.push_back(f.def);
        return defs;
    }
    const std::string path = FilePath();
    DbfFile file(path, true);
    // The names must be decoded before the definitions are copied, or the copies would keep the
    // undecoded ones.
    file.decodeNames(*pickCodePage(path, file.layout().languageDriver));
    for (const DbfField& f : file.layout().fields) defs.push_back(f.def);
    return defs;
}

// Order of choice: the Encoding property, the ".cpg" file, the header's language driver. An
// unknown name in the property is an error for the caller, as it lies outside the try block; one
// in the ".cpg" file only gives a warning and falls through to the header.
std::unique_ptr<CodePage> TTable::pickCodePage(const std::string& path,
                                               uint8_t languageDriver) const {
    if (!encoding_.isEmpty()) return std::make_unique<CodePage>(encoding_.toStdString());
    // ".cpg" files hold names such as "1252", "65001", "UTF-8" or "cp850".
    const std::string cpg = besideTable(path, ".cpg");
    const std::string name =
        trimmed(readSmallFile(cpg, EXCELDATOS_TR("data", "The code page file")));
    // A missing, unreadable or blank ".cpg" file falls back to the header without a warning.
    if (!name.empty()) {
        try {
            return std::make_unique<CodePage>(name);
        } catch (const DatabaseError&) {
            warn(automation::arg(EXCELDATOS_TR("data",
                                               "The code page file %1 names an unknown "
                                               "code page \"%2\"; the header's code page "
                                               "is used."),
                                 {cpg, printable(name)}));
        }
    }
    return std::make_unique<CodePage>(CodePage::forLanguageDriver(languageDriver));
}

// A missing or damaged memo file does not stop the table from opening: memo_ stays null, one
// warning is given, and memoValue then answers null. Needs file_ to be set, for its layout.
void TTable::openMemo(const std::string& path) {
    bool hasMemoField = false;
    for (const DbfField& f : file_->layout().fields) hasMemoField = hasMemoField || f.type == 'M';
    if (!hasMemoField) return;
    // The table's version says which kind of memo file it has: FoxPro ".fpt" or dBase ".dbt".
    const bool foxpro = file_->layout().foxpro;
    const std::string memo = besideTable(path, foxpro ? ".fpt" : ".dbt");
    // The other kind of memo file is never opened; its name only serves to make the warning more
    // exact.
    const std::string other = besideTable(path, foxpro ? ".dbt" : ".fpt");
    // Tested outside the try block below, so this case ends the opening instead of turning into a
    // warning.
    if (existsButIsNotRegular(memo))
        throw DatabaseError(automation::arg(
            EXCELDATOS_TR("data", "The memo file %1 can't be opened: it is not a regular file."),
            {memo}));
    if (QFileInfo::exists(QString::fromStdString(memo))) {
        try {
            memo_ = std::make_unique<MemoFile>(memo, foxpro);
        } catch (const DatabaseError& e) {
            warn(automation::arg(EXCELDATOS_TR("data", "%1 Memo values read as empty."),
                                 {e.what()}));
        }
        return;
    }
    if (QFileInfo::exists(QString::fromStdString(other))) {
        warn(automation::arg(
            EXCELDATOS_TR("data",
                          "The memo file of the table %1 is missing: as a %2 table it "
                          "keeps its memos in %3, and %4 beside it is a %5 memo file, "
                          "which it does not use; memo values read as empty."),
            {path, foxpro ? "FoxPro" : "dBase", memo, other, foxpro ? "dBase" : "FoxPro"}));
        return;
    }
    warn(automation::arg(
        EXCELDATOS_TR("data",
                      "The memo file of the table %1 is missing; memo values read as empty."),
        {path}));
}

// Warnings are cleared here and not in closeCursor, so those of the last opening can still be read
// after the table is closed.
void TTable::openCursor() {
    std::string path = FilePath();
    warnings_.clear();
    warningCount_ = 0;
    reported_.clear();
    file_ = std::make_unique<DbfFile>(path, readOnly_);
    // From here on a failure must not leave a half-open table, so everything set so far is undone
    // before the error goes on.
    try {
        codePage_ = pickCodePage(path, file_->layout().languageDriver);
        file_->decodeNames(*codePage_);
        // One flag per field, sized before any value is decoded; warnRounding ignores an index
        // beyond it.
        roundingReported_.assign(file_->layout().fields.size(), false);
        for (const std::string& w : file_->layout().warnings) warn(w);
        openMemo(path);
    } catch (...) {
        closeCursor();
        throw;
    }
}

// Also the cleanup of a failed openCursor, so it has to work when only some of the members are
// set.
void TTable::closeCursor() {
    file_.reset();
    memo_.reset();
    codePage_.reset();
    roundingReported_.clear();
    cursorBlock_ = RecordBlock{};
    gridBlock_ = RecordBlock{};
    current_ = nullptr;
    currentPhys_ = -1;
}

int64_t TTable::RecordCount() const {
    return file_ ? file_->visibleCount() : 0;
}

// recNo counts visible records from 1, while currentPhys_ counts physical records from 0. With 5
// visible records, 1 to 5 are accepted; 0 and 6 return false and leave the current record as it
// was.
bool TTable::seek(int64_t recNo) {
    if (!file_ || recNo < 1 || recNo > RecordCount()) return false;
    currentPhys_ = file_->physical(recNo);
    current_ = file_->record(currentPhys_, cursorBlock_);
    return true;
}

// A bad value is reported the first time it is read.
void TTable::warnValue(int64_t phys, int index, const std::string& message) const {
    // Packs record and field into one number: physical record 2, field 5 gives 2 * 4096 + 5 =
    // 8197. Keys stay distinct as long as field indexes are below 4096.
    uint64_t key = static_cast<uint64_t>(phys) * 4096u + static_cast<uint64_t>(index);
    // Once the set is full, further bad values are dropped without even being counted.
    if (reported_.size() >= kMaxReported || !reported_.insert(key).second) return;
    warn(message);
}

// After 150 calls warnings_ holds the first 100 messages and warningCount_ is 150.
void TTable::warn(const std::string& message) const {
    ++warningCount_;
    if (warnings_.size() < kMaxWarnings) warnings_.push_back(message);
}

Variant TTable::memoValue(const DbfField& f, int index, std::string_view bytes,
                          int64_t phys) const {
    int64_t block = FieldCodec::memoBlock(f, bytes);
    // Block 0 means that the record has no memo, which is no error.
    if (block == 0) return Variant::null();
    // No warning per record here, as openMemo has already given one for the whole table.
    if (!memo_) return Variant::null();
    // A negative block number is not looked up but reported in the same way as a read that finds
    // nothing.
    auto text = block > 0 ? memo_->read(block) : std::nullopt;
    if (!text) {
        warnValue(
            phys, index,
            automation::arg(EXCELDATOS_TR("data",
                                          "The table %1, record %2, field %3: the "
                                          "memo lies outside the memo file %4; it "
                                          "reads as empty."),
                            {file_->path(), std::to_string(phys + 1), f.def.Name, memo_->path()}));
        return Variant::null();
    }
    if (text->empty()) return Variant::null();
    return Variant(codePage_->decode(*text));
}

// Takes the field's bytes as a view into record, without a copy, so record must stay valid during
// the call. The codec reports trouble through note, and the warning is made here, where the table
// and record number are known.
Variant TTable::decode(int index, const char* record, int64_t phys) const {
    const DbfField& f = file_->layout().fields[static_cast<size_t>(index)];
    std::string_view bytes(record + f.offset, static_cast<size_t>(f.length));
    if (f.type == 'M') return memoValue(f, index, bytes, phys);
    DecodeNote note;
    Variant v = FieldCodec::decode(f, bytes, *codePage_, note);
    if (note.rounded) warnRounding(phys, index, bytes);
    if (note.bad)
        warnValue(phys, index,
                  automation::arg(
                      EXCELDATOS_TR("data",
                                    "The table %1, record %2, field %3 holds "
                                    "\"%4\", which is no valid value; it "
                                    "reads as empty."),
                      {file_->path(), std::to_string(phys + 1), f.def.Name, printable(bytes)}));
    return v;
}

// Numbers a double can't hold exactly are reported once per field.
void TTable::warnRounding(int64_t phys, int index, std::string_view bytes) const {
    auto i = static_cast<size_t>(index);
    // The first such number stands for the whole field; a warning for each record could use up the
    // kept messages on one column.
    if (i >= roundingReported_.size() || roundingReported_[i]) return;
    roundingReported_[i] = true;
    warn(automation::arg(EXCELDATOS_TR("data",
                                       "The table %1, field %2 holds numbers of more "
                                       "than 15 significant digits, such as %3 in record "
                                       "%4; they are read rounded to the nearest double."),
                         {file_->path(), file_->layout().fields[i].def.Name,
                          printable(withoutPadding(bytes)), std::to_string(phys + 1)}));
}

// Null also after a write, a deletion or a reread, until seek fetches a record again.
Variant TTable::fieldValue(int index) const {
    if (!current_) return Variant::null();
    return decode(index, current_, currentPhys_);
}

// Reads through gridBlock_, so fetching other rows leaves cursorBlock_ and current_ alone. The
// table must be open and recNo in range; neither is checked here.
Variant TTable::valueAt(int64_t recNo, int index) {
    int64_t phys = file_->physical(recNo);
    return decode(index, file_->record(phys, gridBlock_), phys);
}

// Runs first in writeRecord and deleteRecord, so a refusal leaves the current record readable.
void TTable::checkWritable() {
    if (!file_) requireOpen("editing");
    if (!file_->writable())
        throw DatabaseError(automation::arg(
            EXCELDATOS_TR("data", "The table %1 can't be changed: %2."),
            {file_->path(), automation::translate("data", file_->readOnlyReason().c_str())}));
}

// Builds a complete record, with values holding one entry per field in the layout's order. For an
// unchanged memo it copies bytes from current_, so it must run before current_ is cleared.
std::string TTable::encodeRecord(const std::vector<Variant>& values, bool append) const {
    const DbfLayout& layout = file_->layout();
    // Bytes that no field covers stay spaces; in a DBF record a space in the deletion flag marks a
    // live record.
    std::string rec(static_cast<size_t>(layout.recordLength), ' ');
    for (size_t i = 0; i < layout.fields.size(); ++i) {
        const DbfField& f = layout.fields[i];
        std::string bytes;
        if (f.type == 'M') {
            // Memo text is kept as it is; only clearing it is written.
            bool same = !append && current_ && fieldValue(static_cast<int>(i)) == values[i];
            // A cleared memo is written as four zero bytes in a binary field and as ten spaces in
            // a text one.
            bool cleared = values[i].isNull() || values[i].isEmpty() ||
                           (values[i].isString() && values[i].asString().empty());
            // Tested before cleared, so that a value equal to the one read keeps its stored
            // reference to the memo file. An appended record has no reference to keep.
            if (same)
                bytes.assign(current_ + f.offset, static_cast<size_t>(f.length));
            else if (cleared)
                bytes = f.binaryMemo ? std::string(4, '\0') : std::string(10, ' ');
            else
                throw DatabaseError(automation::arg(
                    EXCELDATOS_TR("data",
                                  "The table %1: memo field %2 can't be given new text by "
                                  "this program."),
                    {file_->path(), f.def.Name}));
        } else {
            bytes = FieldCodec::encode(f, values[i], *codePage_);
        }
        // Replaces as many bytes as it inserts, so the record keeps its length and later offsets
        // stay right.
        rec.replace(static_cast<size_t>(f.offset), bytes.size(), bytes);
    }
    return rec;
}

// Encoding comes first: if a value is refused, nothing has been written and the current record is
// untouched. After success there is no current record until the next seek.
void TTable::writeRecord(const std::vector<Variant>& values, bool append) {
    checkWritable();
    std::string rec;
    try {
        rec = encodeRecord(values, append);
    } catch (const DatabaseError& e) {
        std::string msg = e.what();
        const std::string table =
            automation::arg(EXCELDATOS_TR("data", "The table %1"), {file_->path()});
        // A message that already begins with the table's name goes on unchanged; others get the
        // name in front, so it never appears twice.
        if (msg.rfind(table, 0) == 0) throw;
        throw DatabaseError(table + ": " + msg);
    }
    // The blocks may hold the bytes about to be replaced, so both are dropped before the file
    // changes.
    cursorBlock_ = RecordBlock{};
    gridBlock_ = RecordBlock{};
    current_ = nullptr;
    try {
        if (append)
            file_->append(rec);
        else
            file_->rewrite(currentPhys_, rec);
    } catch (...) {
        // After a failed write the current record is fetched again, so its fields can still be
        // read; -1 means there was none.
        if (currentPhys_ >= 0) current_ = file_->record(currentPhys_, cursorBlock_);
        throw;
    }
}

// currentPhys_ still holds the deleted record's number afterwards, but current_ is null, so
// fieldValue answers null until the next seek.
void TTable::deleteRecord() {
    checkWritable();
    cursorBlock_ = RecordBlock{};
    gridBlock_ = RecordBlock{};
    current_ = nullptr;
    file_->markDeleted(currentPhys_);
}

void TTable::reread() {
    cursorBlock_ = RecordBlock{};
    gridBlock_ = RecordBlock{};
    current_ = nullptr;
    file_->reload();
    // Names are decoded again after the reload, with the code page chosen at opening; the ".cpg"
    // file is not consulted again.
    file_->decodeNames(*codePage_);
}

}  // namespace data
