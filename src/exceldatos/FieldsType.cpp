/*
 * Keeps the names of the fields to export, filling them from the bound dataset or from a chooser
 * shared by the whole process. Wherever the dataset's definitions are read, they are updated
 * first. SelectFields sorts the names into available and current using the case-folded Contains,
 * and replaces the stored list only when the chooser returns one.
 */
#include "exceldatos/FieldsType.h"

namespace exceldatos {

namespace {

char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalFolded(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

}  // namespace

bool TFieldsList::Contains(const std::string& Name, int& Index) const {
    Index = -1;
    for (int i = 0; i < Count(); ++i) {
        if (equalFolded((*this)[i], Name)) {
            Index = i;
            return true;
        }
    }
    return false;
}

bool TFieldsList::Contains(const std::string& Name) const {
    int index;
    return Contains(Name, index);
}

TFieldsType::TFieldsType(QObject* Owner)
    : forms::TComponent(Owner), fields_(std::make_unique<TFieldsList>()) {}

TFieldsType::~TFieldsType() = default;

void TFieldsType::LoadFields() {
    if (!table_) return;
    fields_->Clear();
    data::TFieldDefs& defs = table_->FieldDefs();
    defs.Update();
    for (int i = 0; i < defs.Count(); ++i) fields_->Add(defs[i].Name);
}

namespace {

// A function-local static is built on first use, so a chooser can be installed during static
// initialisation, whatever the order.
TFieldsType::FieldChooser& fieldChooser() {
    static TFieldsType::FieldChooser chooser;
    return chooser;
}

}  // namespace

void TFieldsType::SetFieldChooser(FieldChooser chooser) {
    fieldChooser() = std::move(chooser);
}

void TFieldsType::SelectFields() {
    if (!fieldChooser()) return;
    std::vector<std::string> available;
    std::vector<std::string> current;
    if (fields_->Count() == 0) {
        LoadFields();
        current = fields_->Items();
    } else if (!table_) {
        current = fields_->Items();
    } else {
        data::TFieldDefs& defs = table_->FieldDefs();
        defs.Update();
        // Both lists follow the table's order, not that of Fields: with Fields B, A and a table A,
        // B, C, current is A, B and available is C. A name the table lacks lands in neither.
        for (int i = 0; i < defs.Count(); ++i)
            (fields_->Contains(defs[i].Name) ? current : available).push_back(defs[i].Name);
    }
    if (auto chosen = fieldChooser()(available, current)) fields_->Assign(*chosen);
}

}  // namespace exceldatos
