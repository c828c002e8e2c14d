#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "forms/component.h"
#include "forms/string_list.h"

namespace exceldatos {

// The names of the fields to export, in the order they were added.
class TFieldsList : public forms::TStringList {
  public:
    // True when an entry equals Name with ASCII letters folded to upper case (every other byte,
    // accented letters included, compares as it is; nothing is trimmed). Index is then the first
    // such entry, else -1.
    bool Contains(const std::string& Name, int& Index) const;
    bool Contains(const std::string& Name) const;
};

// A component that binds a dataset, Table, to the names of those of its fields that are
// exported, Fields. Table is not owned; when that dataset is destroyed first, Table becomes
// null. Fields is owned and never replaced: change its contents in place.
// Persisted: Table by the dataset's component name, Fields as its strings.
class TFieldsType : public forms::TComponent {
    Q_OBJECT
    Q_PROPERTY(data::TDataSet* Table READ Table WRITE SetTable)
    Q_PROPERTY(std::vector<std::string> Fields READ fieldNames WRITE setFieldNames)
  public:
    explicit TFieldsType(QObject* Owner = nullptr);
    ~TFieldsType() override;

    data::TDataSet* Table() const { return table_; }
    void SetTable(data::TDataSet* table) { table_ = table; }
    TFieldsList& Fields() { return *fields_; }
    const TFieldsList& Fields() const { return *fields_; }

    // Fills Fields with every field of Table in the table's order, reading its structure (an open
    // or closed table stays as it is). With no Table, Fields is left as it is. A read error
    // passes on, with Fields emptied.
    void LoadFields();
    // Lets the user move the fields of Table between "available" and "current" in the field
    // chooser and, on OK, takes the current list over as Fields. With Fields empty, every field
    // starts as current. With names in Fields and no Table, those names are offered as current.
    void SelectFields();

    // Shows the field chooser with the fields offered as available and as current, in that
    // order; the current list the user confirmed, or nothing when cancelled. The window library
    // (exceldatos_windows) installs it at start; without it SelectFields shows nothing and leaves
    // Fields as it is.
    using FieldChooser = std::function<std::optional<std::vector<std::string>>(
        const std::vector<std::string>& available, const std::vector<std::string>& current)>;
    static void SetFieldChooser(FieldChooser chooser);

  private:
    std::vector<std::string> fieldNames() const { return fields_->Items(); }
    void setFieldNames(const std::vector<std::string>& names) { fields_->Assign(names); }

    QPointer<data::TDataSet> table_;
    std::unique_ptr<TFieldsList> fields_;
};

}  // namespace exceldatos
