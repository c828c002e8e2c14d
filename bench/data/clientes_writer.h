#pragma once

#include <cstdint>
#include <string>

// Writes a "Clientes" dBase III table (language driver 0x03, cp1252) of Spanish customers: NIF,
// APELLIDOS, NOMBRE, PROVINCIA and, with extra, EDAD N3, SALDO N12.2 and ALTA D. Record 1 has
// the APELLIDOS "Apellidos 1" and record 7 "apellidos 1". The same count always gives the same
// records (only the header date differs). Throws std::runtime_error when the file can't be written.
void writeClientes(const std::string& path, int64_t records, bool extra);

// The same records as writeClientes with extra, as the table "clientes" of a new SQLite database
// (nif, apellidos, nombre, provincia TEXT, edad INTEGER, saldo NUMERIC, alta DATE as yyyy-mm-dd).
// An existing file is replaced.
void writeClientesSqlite(const std::string& path, int64_t records);

// The same records as CSV in UTF-8 with no header line (dates yyyy-mm-dd), for a database's bulk
// load: COPY clientes FROM 'path' (FORMAT csv).
void writeClientesCsv(const std::string& path, int64_t records);
