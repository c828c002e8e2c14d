#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "automation/variant.h"

namespace hardening {

// What a cell should read back as: kind n (number), d (date serial), b (boolean) or s (text).
struct ExpectedCell {
    char kind = 'n';
    double number = 0;
    bool boolean = false;
    std::string text;
    bool bold = false;
    bool italic = false;
};

struct ExpectedSheet {
    std::string name;
    std::map<std::pair<int32_t, int32_t>, ExpectedCell> cells;  // (row, column) from 1
    std::set<std::pair<int32_t, int32_t>> dateCells;            // cells formatted as dates
};

struct ExpectedBook {
    std::vector<ExpectedSheet> sheets;
    int active = 0;       // 0-based
    bool fitsXls = true;  // no cell lies past row 65536 or column 256
};

// Builds random workbooks through the automation objects of a running "Excel.Application":
// numbers, dates, booleans and unicode text in several sheets, fonts, fills and borders, cells
// overwritten and cleared, at times a text of the longest length or a cell at a format's edge.
// Edge cells stay off the active sheet, which is the one a CSV file holds.
class RandomWorkbook {
  public:
    explicit RandomWorkbook(uint64_t seed) : random_(seed) {}

    // Adds a workbook to app, fills it and returns what it holds; the workbook stays open.
    ExpectedBook build(const automation::Variant& app, automation::Variant& book);

  private:
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool chance(int inN) { return between(1, inN) == 1; }
    std::string text();
    std::string sheetName();
    double number();
    double date();
    void fillSheet(const automation::Variant& sheet, ExpectedSheet& expected, bool active,
                   bool& fitsXls);
    void setValue(const automation::Variant& cell, ExpectedSheet& expected, int32_t row,
                  int32_t col);
    // Sets a random font, fill and border; returns the bold and italic it set.
    std::pair<bool, bool> setStyle(const automation::Variant& cell);

    std::mt19937_64 random_;
};

}  // namespace hardening
