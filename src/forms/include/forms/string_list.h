#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forms {

// An ordered, unsorted list of strings that allows duplicates. Indexes count from 0; an index
// out of range throws std::out_of_range.
class TStringList {
  public:
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& operator[](int index) const { return items_.at(index); }
    const std::string& Strings(int index) const { return items_.at(index); }

    int Add(const std::string& s);
    void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear() {
        items_.clear();
        ++revision_;
    }
    void Assign(const TStringList& other) {
        items_ = other.items_;
        ++revision_;
    }
    void Assign(std::vector<std::string> items) {
        items_ = std::move(items);
        ++revision_;
    }
    // Changes with every change of the contents, so that a reader can tell that what it derived
    // from the list is out of date.
    uint64_t Revision() const { return revision_; }

    const std::vector<std::string>& Items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::vector<std::string> items_;
    uint64_t revision_ = 0;
};

}  // namespace forms
