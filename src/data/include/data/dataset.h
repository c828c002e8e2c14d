#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/variant.h"

namespace data {

// Field types with the names the rest of the system uses.
enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftFixedChar,
    ftWideString,
    ftLargeint,
};

const char* fieldTypeName(TFieldType t);

// A database error: the message names the file and the problem.
class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// The structure of one field, available also while the dataset is closed.
struct TFieldDef {
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;      // width in characters or bytes
    int Decimals = 0;  // digits after the decimal point (numeric fields)
};

class TDataSet;

// One field of the current record.
class TField {
  public:
    TField(TDataSet& owner, int index, TFieldDef def)
        : owner_(owner), index_(index), def_(std::move(def)) {}

    const std::string& FieldName() const { return def_.Name; }
    TFieldType DataType() const { return def_.DataType; }
    int Size() const { return def_.Size; }
    int Index() const { return index_; }
    const TFieldDef& Def() const { return def_; }

    // The value of this field in the current record; Null when the field is empty. In the edit
    // and insert states, the value being edited.
    automation::Variant Value() const;
    // Sets the value of the current record in the edit or insert state (validated on Post).
    void SetValue(const automation::Variant& v);
    bool IsNull() const { return Value().isNull(); }
    // False when the current record's value does not fit the field's type (a text in a column of
    // numbers): the dataset gives it as text, to be shown as such.
    bool Fits() const;
    std::string AsString() const;

  private:
    TDataSet& owner_;
    int index_;
    TFieldDef def_;
};

// The list of field definitions. Update() reads the structure again, also while the dataset is
// closed, and leaves the dataset as it was.
class TFieldDefs {
  public:
    explicit TFieldDefs(TDataSet& owner) : owner_(owner) {}
    void Update();
    int Count() const { return static_cast<int>(defs_.size()); }
    const TFieldDef& operator[](int i) const { return defs_.at(i); }

    // Below the component surface: for the dataset that reads the structure.
    void assign(std::vector<TFieldDef> defs) { defs_ = std::move(defs); }
    const std::vector<TFieldDef>& items() const { return defs_; }

  private:
    TDataSet& owner_;
    std::vector<TFieldDef> defs_;
};

// A dataset: a cursor over records with fields. Data-aware controls follow it through the
// signals below, which are held back while controls are disabled (DisableControls nests).
class TDataSet : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
  public:
    explicit TDataSet(QObject* owner = nullptr);
    ~TDataSet() override;

    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool on);
    TDataSetState State() const { return state_; }

    // Fields of the open dataset, in the table's own order.
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int i) const { return *fields_.at(i); }
    TField* FindField(const std::string& name) const;  // ASCII case folded
    TField& FieldByName(const std::string& name) const;
    TFieldDefs& FieldDefs() { return fieldDefs_; }

    // The number of records that First/Next visit; 0 while closed.
    virtual int64_t RecordCount() const = 0;
    // 1-based number of the current record among the visible ones; 0 when there is none.
    int64_t RecNo() const { return recNo_; }
    void First();
    void Next();
    void Prior();
    void Last();
    void MoveBy(int64_t distance);
    void MoveTo(int64_t recNo);  // 1-based, clamped to the records there are
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return RecordCount() == 0; }

    // The value of a field in any record, without moving the cursor (for grids).
    automation::Variant RecordValue(int64_t recNo, int field);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // Whether records can be changed (open, and not read-only).
    virtual bool CanModify() const { return Active(); }
    // Whether the records can only be read one after another from the first: grids don't show
    // such a dataset.
    virtual bool IsUniDirectional() const { return false; }

    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void Refresh();

  signals:
    void recordChanged();  // the current record moved or its values changed
    void dataChanged();    // records were added, deleted or reread
    void stateChanged();   // opened, closed, or entered/left edit or insert

  protected:
    // Hooks for a concrete dataset.
    virtual std::vector<TFieldDef> readStructure() = 0;
    virtual void openCursor() = 0;
    virtual void closeCursor() = 0;
    // Makes the visible record recNo (1-based) current; returns false when there is none.
    virtual bool seek(int64_t recNo) = 0;
    virtual automation::Variant fieldValue(int index) const = 0;
    virtual automation::Variant valueAt(int64_t recNo, int index) = 0;
    // Validates and writes the edit buffer: appends when inserting, else rewrites the current
    // record. Throws DatabaseError and changes nothing when a value does not fit.
    virtual void writeRecord(const std::vector<automation::Variant>& values, bool append) = 0;
    virtual void deleteRecord() = 0;
    // Called by First before it moves to the first record: a dataset read forward only starts
    // again there.
    virtual void rewind() {}
    // Rereads the record count and the current record after a change made elsewhere.
    virtual void reread() {}
    // Throws when the dataset can't be changed.
    virtual void checkWritable() {}
    // Whether the current record's value of a field fits the field's type.
    virtual bool valueFits(int) const { return true; }
    // The value a new record starts with.
    virtual automation::Variant blankValue(int) const { return automation::Variant::null(); }
    void requireOpen(const char* operation) const;
    // How messages name this dataset: its file, or its object name.
    virtual std::string displayName() const;

  private:
    friend class TField;
    friend class TFieldDefs;
    void setState(TDataSetState s);
    void settle(int64_t recNo);
    void checkBrowse();
    void notifyRecord();
    void notifyData();
    void notifyState();

    TDataSetState state_ = dsInactive;
    std::vector<std::unique_ptr<TField>> fields_;
    TFieldDefs fieldDefs_{*this};
    std::vector<automation::Variant> buffer_;  // edit/insert buffer
    int64_t recNo_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    int disableCount_ = 0;
    bool pendingRecord_ = false;
    bool pendingData_ = false;
    bool pendingState_ = false;
};

}  // namespace data
