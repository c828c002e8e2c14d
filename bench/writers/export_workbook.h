/*
 * Presents an ExportTable as a one-sheet workbook that a writer can read through the
 * WorkbookSource interface. The constructor prepares the styles; forEachCell then makes each cell
 * from the table as it is visited, so no second copy of the sheet is held. Cells name their style
 * by index, which the writer resolves through style().
 */
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "export_table.h"
#include "writers/workbook_source.h"

namespace bench {

using writers::CellKind;
using writers::CellStyle;
using writers::CellView;

// The worksheet an export leaves (title, condition, styled header, 7 typed columns), served
// from the table in memory.
class ExportWorkbook : public writers::WorkbookSource {
  public:
    // Only a reference to the table is kept, so the table must outlive this object. Style 0 is
    // left as CellStyle makes it and serves the plain data cells.
    explicit ExportWorkbook(const ExportTable& table) : table_(table) {
        styles_[kTitle].font = {"Arial", 18, true, false, false, false, 255};
        styles_[kHeader].font.bold = true;
        styles_[kHeader].fillColorIndex = 15;
        styles_[kHeader].borders[int(writers::Edge::Bottom)] = {writers::LineStyle::Continuous,
                                                                writers::BorderWeight::Thick};
        styles_[kDate].dateFormat = true;
    }
    int sheetCount() const override { return 1; }
    std::string sheetName(int) const override { return "Hoja1"; }
    int activeSheet() const override { return 0; }
    uint32_t styleCount() const override { return 4; }
    const CellStyle& style(uint32_t index) const override { return styles_[index]; }
    // Three head rows come before the records: 5 records end at row 8, and an empty table still
    // has 3 rows.
    uint32_t lastRow(int) const override { return static_cast<uint32_t>(table_.size() + 3); }
    uint32_t lastCol(int) const override { return ExportTable::kColumns; }

    // Visits cells row by row and left to right, with rows and columns counted from 1. The sheet
    // number is ignored, as there is only one.
    void forEachCell(int, const std::function<void(const CellView&)>& visit) const override {
        visit(text(1, 1, "Clientes", kTitle));
        visit(text(2, 1, "Todas las provincias", kTitle));
        for (uint32_t c = 0; c < ExportTable::kColumns; ++c) {
            visit(text(3, c + 1, ExportTable::kHeaders[c], kHeader));
        }
        for (size_t i = 0; i < table_.size(); ++i) {
            // Record 0 goes to row 4, right below the header; lastRow relies on the same offset.
            const auto row = static_cast<uint32_t>(i + 4);
            visit(text(row, 1, table_.nif[i]));
            visit(text(row, 2, table_.surnames[i]));
            visit(text(row, 3, table_.name[i]));
            visit(text(row, 4, table_.province[i]));
            visit(number(row, 5, table_.visits[i], CellKind::Number, 0));
            visit(number(row, 6, table_.balance[i], CellKind::Number, 0));
            visit(number(row, 7, table_.since[i], CellKind::Date, kDate));
        }
    }

  private:
    // These are the indexes into styles_, so a new style also needs a larger array and a higher
    // styleCount.
    enum : uint32_t { kDefault, kTitle, kHeader, kDate };
    static CellView text(uint32_t row, uint32_t col, std::string_view value, uint32_t style = 0) {
        CellView cell;
        cell.row = row;
        cell.col = col;
        cell.kind = CellKind::Text;
        cell.text = value;
        cell.style = style;
        return cell;
    }
    static CellView number(uint32_t row, uint32_t col, double value, CellKind kind,
                           uint32_t style) {
        CellView cell;
        cell.row = row;
        cell.col = col;
        cell.kind = kind;
        cell.number = value;
        cell.style = style;
        return cell;
    }
    const ExportTable& table_;
    CellStyle styles_[4];
};

}  // namespace bench
