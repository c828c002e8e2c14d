/*
 * Fills the table's columns from the record number alone, so equal row counts give equal tables.
 * Each pass appends to every column, which keeps them the same length.
 */
#include "export_table.h"

namespace {

const char* const kSurnames[] = {"García López",  "Martínez Pérez", "Fernández Ruiz",
                                 "Sánchez Gómez", "Núñez Ibáñez",   "Rodríguez Díaz"};
const char* const kNames[] = {"José", "María", "Ángela", "Íñigo", "Lucía", "Pedro", "Begoña"};
const char* const kProvinces[] = {"Madrid", "Barcelona", "A Coruña", "Málaga", "León", "Ávila"};

}  // namespace

ExportTable makeExportTable(size_t rows) {
    ExportTable table;
    table.nif.reserve(rows);
    for (size_t i = 0; i < rows; ++i) {
        // The number stays at 8 digits, as the remainder is below 89,999,999; record 1 gives
        // 10000007B.
        table.nif.push_back(std::to_string(10000000 + i * 7 % 89999999) + "ABCDEFGHJK"[i % 10]);
        table.surnames.push_back(kSurnames[i % 6] + std::string(" ") + std::to_string(i % 1000));
        table.name.push_back(kNames[i % 7]);
        table.province.push_back(kProvinces[i % 6]);
        table.visits.push_back(static_cast<int32_t>(i % 5000));
        table.balance.push_back(static_cast<double>(i % 100000) / 7.0);
        // Serial 36526 is 2000-01-01; the dates repeat after 9000 records.
        table.since.push_back(36526 + static_cast<double>(i % 9000));
    }
    return table;
}
