/*
 * Changes the list by position and raises the revision only after the change has succeeded, so a
 * rejected index leaves both untouched.
 */
#include "forms/string_list.h"

#include <stdexcept>

namespace forms {

int TStringList::Add(const std::string& s) {
    items_.push_back(s);
    ++revision_;
    return Count() - 1;
}

void TStringList::Insert(int index, const std::string& s) {
    // index == Count() is allowed and appends.
    if (index < 0 || index > Count()) throw std::out_of_range("list index out of bounds");
    items_.insert(items_.begin() + index, s);
    ++revision_;
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("list index out of bounds");
    items_.erase(items_.begin() + index);
    ++revision_;
}

}  // namespace forms
