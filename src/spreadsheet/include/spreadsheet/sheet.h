#pragma once

#include <cstdint>
#include <string>

#include "spreadsheet/cell_store.h"

namespace spreadsheet {

// One worksheet of a workbook: its name, its cells and its own active cell (A1 at first).
class Sheet {
  public:
    explicit Sheet(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    CellStore& cells() { return cells_; }
    const CellStore& cells() const { return cells_; }

    int32_t activeRow() const { return activeRow_; }
    int32_t activeCol() const { return activeCol_; }
    void setActiveCell(int32_t row, int32_t col) {
        activeRow_ = row;
        activeCol_ = col;
    }

  private:
    std::string name_;
    CellStore cells_;
    int32_t activeRow_ = 1;
    int32_t activeCol_ = 1;
};

}  // namespace spreadsheet
