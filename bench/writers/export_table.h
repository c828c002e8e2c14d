#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The records of an export held in memory: four text fields, an integer, a float and a date
// (a serial day), as a dBase customer table gives them.
struct ExportTable {
    static constexpr int kColumns = 7;
    static constexpr const char* kHeaders[kColumns] = {
        "NIF", "APELLIDOS", "NOMBRE", "PROVINCIA", "VISITAS", "SALDO", "ALTA"};
    std::vector<std::string> nif, surnames, name, province;
    std::vector<int32_t> visits;
    std::vector<double> balance;
    std::vector<double> since;  // days since 1899-12-30
    size_t size() const { return nif.size(); }
};

ExportTable makeExportTable(size_t rows);
