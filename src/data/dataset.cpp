/*
 * Gives a table of records a cursor, an edit buffer and change signals, and leaves the storage
 * work to calls such as openCursor, seek, fieldValue and writeRecord. Opening reads the structure,
 * builds the fields and settles on the first record. Moves post a pending edit first and then go
 * through settle, which sets the position and both end flags. state_ decides where a field's value
 * comes from: the buffer while editing or inserting, the current record while browsing. The notify
 * methods hold signals back while controls are disabled.
 */
#include "data/dataset.h"

#include <algorithm>
#include "automation/translation.h"

namespace data {

using automation::Variant;

namespace {

// Folds only a to z, by subtracting 32 ('a' 97 becomes 'A' 65), so the result doesn't depend on
// the locale; bytes of accented letters must match exactly.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

const char* fieldTypeName(TFieldType t) {
    // Indexed by the enumerator's number, so the names must keep the order of TFieldType. The cast
    // to size_t turns a negative value into a huge one, so one bounds check covers both ends.
    static const char* const kNames[] = {
        "ftUnknown", "ftString",    "ftSmallint",   "ftInteger", "ftWord", "ftBoolean",
        "ftFloat",   "ftCurrency",  "ftBCD",        "ftDate",    "ftTime", "ftDateTime",
        "ftBytes",   "ftVarBytes",  "ftAutoInc",    "ftBlob",    "ftMemo", "ftGraphic",
        "ftFmtMemo", "ftFixedChar", "ftWideString", "ftLargeint"};
    auto i = static_cast<size_t>(t);
    return i < std::size(kNames) ? kNames[i] : "ftUnknown";
}

Variant TField::Value() const {
    const TDataSet& ds = owner_;
    // Tested before recNo_, because an insert into an empty dataset has values in the buffer but
    // no current record.
    if (ds.state_ == dsEdit || ds.state_ == dsInsert) return ds.buffer_.at(index_);
    if (ds.recNo_ == 0) return Variant::null();
    return ds.fieldValue(index_);
}

void TField::SetValue(const Variant& v) {
    TDataSet& ds = owner_;
    if (ds.state_ != dsEdit && ds.state_ != dsInsert)
        throw DatabaseError(automation::arg(
            EXCELDATOS_TR("data",
                          "%1: the dataset is not in edit or insert mode, so field %2 "
                          "can't be changed."),
            {ds.displayName(), def_.Name}));
    ds.buffer_.at(index_) = v;
    ds.notifyRecord();
}

// Asks about the stored value only while browsing a record; for a closed or empty dataset, or
// while the buffer is in use, the answer is true.
bool TField::Fits() const {
    const TDataSet& ds = owner_;
    if (ds.state_ != dsBrowse || ds.recNo_ == 0) return true;
    return ds.valueFits(index_);
}

std::string TField::AsString() const {
    Variant v = Value();
    return v.isNull() || v.isEmpty() ? std::string() : v.toString();
}

void TFieldDefs::Update() {
    assign(owner_.readStructure());
}

TDataSet::TDataSet(QObject* owner) : QObject(owner) {}

TDataSet::~TDataSet() = default;

std::string TDataSet::displayName() const {
    std::string name = objectName().toStdString();
    return name.empty() ? std::string("Dataset") : name;
}

void TDataSet::requireOpen(const char* operation) const {
    if (state_ == dsInactive)
        throw DatabaseError(displayName() + ": the dataset is closed; " + operation +
                            " needs an open dataset.");
}

void TDataSet::SetActive(bool on) {
    if (on == Active()) return;
    if (!on) {
        buffer_.clear();
        closeCursor();
        fields_.clear();
        recNo_ = 0;
        eof_ = bof_ = true;
        setState(dsInactive);
        notifyData();
        return;
    }
    // Read before the cursor opens, so a structure that can't be read leaves the dataset closed
    // and unchanged.
    std::vector<TFieldDef> defs = readStructure();
    openCursor();
    fieldDefs_.assign(defs);
    for (size_t i = 0; i < defs.size(); ++i)
        fields_.push_back(std::make_unique<TField>(*this, static_cast<int>(i), defs[i]));
    // Set directly and not through setState, so that listeners hear of the opening only after the
    // first record has been reached; a failure below puts dsInactive back without a signal.
    state_ = dsBrowse;
    try {
        settle(1);
    } catch (...) {
        closeCursor();
        fields_.clear();
        state_ = dsInactive;
        throw;
    }
    // settle clears both end flags when there are records, so the start of the data has to be
    // marked after it.
    bof_ = true;
    notifyState();
    notifyData();
    notifyRecord();
}

TField* TDataSet::FindField(const std::string& name) const {
    for (const auto& f : fields_)
        if (sameName(f->FieldName(), name)) return f.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const std::string& name) const {
    if (TField* f = FindField(name)) return *f;
    throw DatabaseError(automation::arg(EXCELDATOS_TR("data", "%1: there is no field named %2."),
                                        {displayName(), name}));
}

// Positions on recNo clamped to the records there are; an empty dataset has no current record.
void TDataSet::settle(int64_t recNo) {
    // Counted at each call, so the clamp also holds after an append, a delete or a reread has
    // changed the number of records.
    int64_t count = RecordCount();
    if (count <= 0) {
        recNo_ = 0;
        eof_ = bof_ = true;
        return;
    }
    recNo = std::clamp<int64_t>(recNo, 1, count);
    // recNo_ is assigned only after the seek succeeds, so a failed read leaves the old position in
    // place.
    if (!seek(recNo))
        throw DatabaseError(automation::arg(EXCELDATOS_TR("data", "%1: record %2 can't be read."),
                                            {displayName(), std::to_string(recNo)}));
    recNo_ = recNo;
    eof_ = bof_ = false;
}

// Posts a pending edit or insert, so moving away saves it; if Post throws, the move doesn't take
// place.
void TDataSet::checkBrowse() {
    requireOpen("moving to another record");
    if (state_ == dsEdit || state_ == dsInsert) Post();
}

void TDataSet::First() {
    checkBrowse();
    rewind();
    settle(1);
    bof_ = true;
    notifyRecord();
}

void TDataSet::Last() {
    checkBrowse();
    settle(RecordCount());
    eof_ = true;
    notifyRecord();
}

void TDataSet::Next() {
    MoveBy(1);
}

void TDataSet::Prior() {
    MoveBy(-1);
}

// Moves by a signed distance and sets an end flag only when the target lies outside the records.
// From record 3 of 5, a distance of 2 lands on 5 with eof_ false, while a distance of 3 also lands
// on 5 but sets eof_.
void TDataSet::MoveBy(int64_t distance) {
    checkBrowse();
    if (recNo_ == 0) return;
    // Taken after checkBrowse, since posting an appended record moves recNo_ to the end.
    int64_t target = recNo_ + distance;
    int64_t count = RecordCount();
    int64_t from = recNo_;
    settle(target);
    if (distance > 0 && target > count) eof_ = true;
    if (distance < 0 && target < 1) bof_ = true;
    if (recNo_ != from) notifyRecord();
}

void TDataSet::MoveTo(int64_t recNo) {
    checkBrowse();
    int64_t from = recNo_;
    settle(recNo);
    if (recNo_ != from) notifyRecord();
}

Variant TDataSet::RecordValue(int64_t recNo, int field) {
    requireOpen("reading a record");
    if (field < 0 || field >= FieldCount()) return Variant::null();
    // The record being edited shows its unsaved values here too, so a grid agrees with the fields.
    if (state_ == dsEdit && recNo == recNo_) return buffer_.at(field);
    if (recNo < 1 || recNo > RecordCount()) return Variant::null();
    return valueAt(recNo, field);
}

void TDataSet::DisableControls() {
    ++disableCount_;
}

void TDataSet::EnableControls() {
    // Calls nest: after two DisableControls the first EnableControls brings the count to 1 and
    // returns, and the second sends the signals. An extra call at 0 does nothing.
    if (disableCount_ == 0 || --disableCount_ > 0) return;
    // The flags are taken and cleared before the first signal, so changes made by a slot are noted
    // afresh. However many changes were held back, each signal is sent at most once.
    bool state = std::exchange(pendingState_, false);
    bool data = std::exchange(pendingData_, false);
    bool record = std::exchange(pendingRecord_, false);
    if (data) emit dataChanged();
    if (state) emit stateChanged();
    if (record) emit recordChanged();
}

void TDataSet::notifyRecord() {
    if (ControlsDisabled())
        pendingRecord_ = true;
    else
        emit recordChanged();
}

void TDataSet::notifyData() {
    if (ControlsDisabled())
        pendingData_ = true;
    else
        emit dataChanged();
}

void TDataSet::notifyState() {
    if (ControlsDisabled())
        pendingState_ = true;
    else
        emit stateChanged();
}

void TDataSet::setState(TDataSetState s) {
    if (state_ == s) return;
    state_ = s;
    notifyState();
}

void TDataSet::Edit() {
    requireOpen("Edit");
    if (state_ == dsEdit || state_ == dsInsert) return;
    checkWritable();
    // With no record to edit, Edit starts a new one.
    if (recNo_ == 0) {
        Append();
        return;
    }
    buffer_.clear();
    for (int i = 0; i < FieldCount(); ++i) buffer_.push_back(fieldValue(i));
    setState(dsEdit);
}

void TDataSet::Insert() {
    Append();
}

// Fills the buffer with blank values and leaves recNo_ alone, so Cancel returns to the record that
// was current before. Nothing reaches storage until Post.
void TDataSet::Append() {
    checkBrowse();
    checkWritable();
    buffer_.clear();
    for (int i = 0; i < FieldCount(); ++i) buffer_.push_back(blankValue(i));
    setState(dsInsert);
    notifyRecord();
}

void TDataSet::Post() {
    if (state_ != dsEdit && state_ != dsInsert)
        throw DatabaseError(automation::arg(
            EXCELDATOS_TR("data", "%1: Post needs the edit or insert mode."), {displayName()}));
    bool append = state_ == dsInsert;
    // Written before the buffer and the state change, so if it throws, the values stay in the
    // buffer and the user can correct them or cancel.
    writeRecord(buffer_, append);
    buffer_.clear();
    state_ = dsBrowse;  // set before settling, so that settling reads the file again
    settle(append ? RecordCount() : recNo_);
    notifyState();
    if (append) notifyData();
    notifyRecord();
}

void TDataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert) return;
    buffer_.clear();
    setState(dsBrowse);
    notifyRecord();
}

void TDataSet::Delete() {
    requireOpen("Delete");
    // A record being inserted isn't stored yet, so dropping the buffer is all that deleting it
    // takes.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (recNo_ == 0)
        throw DatabaseError(automation::arg(
            EXCELDATOS_TR("data", "%1: there is no record to delete."), {displayName()}));
    checkWritable();
    if (state_ == dsEdit) Cancel();
    deleteRecord();
    // The same number now points to the following record. After deleting record 5 of 5 the clamp
    // gives 4, and after the last one is gone recNo_ becomes 0.
    settle(recNo_);
    notifyData();
    notifyRecord();
}

void TDataSet::Refresh() {
    // Saves a pending edit before the reread. The position is then kept by number, so it may hold
    // a different record if the data changed.
    checkBrowse();
    reread();
    settle(recNo_ == 0 ? 1 : recNo_);
    notifyData();
    notifyRecord();
}

}  // namespace data
