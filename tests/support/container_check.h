#pragma once

#include <string>
#include <vector>

// Checks of the containers the workbook writers produce, written from the file formats alone and
// sharing no code with the writers. Each returns an empty string when the file is sound, else a
// sentence saying what is wrong.
namespace hardening {

// An .xls file: the compound file's header, allocation tables, sector chains and directory, then
// the BIFF8 records of its Workbook stream (lengths inside the stream, BOF/EOF pairing, sheet
// offsets, the shared string table and cell references). sheets receives the sheet count and
// stream the Workbook stream as read here.
std::string checkXls(const std::string& bytes, int* sheets = nullptr,
                     std::string* stream = nullptr);

// The Workbook stream of an .xls file as libgsf's compound-file reader extracts it; empty with
// error set when libgsf refuses the file.
std::string workbookStreamWithGsf(const std::string& path, std::string& error);

// An .xlsx file: the zip end record, the central directory against the local headers (names,
// offsets inside the file, no overlaps), and every member inflated to its size and checksum.
// The package must hold the content types, the workbook and `sheets` worksheets.
std::string checkXlsx(const std::string& bytes, int sheets);

// An .ods file: the zip as for .xlsx, the mimetype first, stored and without an extra field, and
// the package's parts.
std::string checkOds(const std::string& bytes);

}  // namespace hardening
