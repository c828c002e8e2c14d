#pragma once

#include <QJsonValue>
#include <string>
#include <vector>

#include "random_workbook.h"

namespace hardening {

// Compares the sheets a reader read from one file (an array of {name, cells: [[row, column,
// kind, value, bold, italic], ...]}, or {error}) with the expected ones, failing the test for each
// difference; returns the number of differences. A .csv file holds one sheet's texts.
int compareRead(const std::string& path, const QJsonValue& read,
                const std::vector<ExpectedSheet>& want);

}  // namespace hardening
