// The export layout written with libxlsxwriter in constant-memory mode, read straight from a
// dBase table: the plain program our command line is measured against.
//   bench_reference_dbf TABLE.dbf OUT.xlsx
// Reads dBase III tables with C, N and D fields in cp1252; deleted records are skipped.
#include <xlsxwriter.h>

#include "../reference_layout.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// offset counts from the start of the record, whose first byte is the deletion flag.
struct Field {
    std::string name;
    char type;
    int offset;
    int length;
};

// UTF-8 of the cp1252 bytes 0x80-0x9F (the rest of the upper half is Latin-1).
const char* const kCp1252High[32] = {
    "\u20AC", "?",      "\u201A", "\u0192", "\u201E", "\u2026", "\u2020", "\u2021",
    "\u02C6", "\u2030", "\u0160", "\u2039", "\u0152", "?",      "\u017D", "?",
    "?",      "\u2018", "\u2019", "\u201C", "\u201D", "\u2022", "\u2013", "\u2014",
    "\u02DC", "\u2122", "\u0161", "\u203A", "\u0153", "?",      "\u017E", "\u0178"};

// Replaces out rather than adding to it, and drops trailing spaces and zero bytes first, so a
// blank field gives an empty string. Bytes from 0xA0 up become two UTF-8 bytes: 0xF1 (ñ) gives
// 0xC3 0xB1.
void appendUtf8(const unsigned char* p, int n, std::string& out) {
    out.clear();
    while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == 0)) --n;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0xA0) {
            out += kCp1252High[c - 0x80];
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

// Days from 1899-12-30 to the civil date.
double serialDay(int y, int m, int d) {
    // Years are counted from 1 March, so a leap day is the last day of its year, and January and
    // February belong to the year before. 2000-01-01 gives era 4, yoe 399, doy 306 and doe 146037,
    // and the result is 36526.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097.0 + doe - 719468 + 25569;
}

uint32_t le32(const unsigned char* p) {
    // The top byte is cast before its shift because from 0x80 up it would run into the sign bit of
    // an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TABLE.dbf OUT.xlsx\n", argv[0]);
        return 2;
    }
    std::FILE* in = std::fopen(argv[1], "rb");
    unsigned char head[32];
    if (!in || std::fread(head, 1, 32, in) != 32) {
        std::perror(argv[1]);
        return 1;
    }
    const uint32_t count = le32(head + 4);
    const int headerLength = head[8] | (head[9] << 8);
    const int recordLength = head[10] | (head[11] << 8);
    std::vector<Field> fields;
    int offset = 1;
    // The first byte is read alone because a 0x0D there ends the list and has no descriptor behind
    // it. With a header of 161 bytes the descriptors start at 32, 64, 96 and 128, and at 160 the
    // position check stops the loop.
    for (unsigned char d[32]; std::ftell(in) + 32 <= headerLength;) {
        if (std::fread(d, 1, 1, in) != 1 || d[0] == 0x0D) break;
        if (std::fread(d + 1, 1, 31, in) != 31) break;
        Field f{std::string(reinterpret_cast<char*>(d), strnlen(reinterpret_cast<char*>(d), 11)),
                static_cast<char>(d[11]), offset, d[16]};
        offset += f.length;
        fields.push_back(f);
    }
    std::fseek(in, headerLength, SEEK_SET);

    lxw_workbook_options options{};
    // In this mode a row is flushed once a later one is begun, so rows must be written from top to
    // bottom: head lines, field names in row 2 (counted from 0), then data from row 3.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(argv[2], &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Hoja1");
    const ReferenceFormats formats = addReferenceFormats(workbook);
    lxw_format* const header = formats.header;
    lxw_format* const data = formats.data;
    lxw_format* const date = formats.date;
    writeReferenceHeadLines(sheet, formats);
    for (size_t c = 0; c < fields.size(); ++c)
        worksheet_write_string(sheet, 2, static_cast<lxw_col_t>(c), fields[c].name.c_str(), header);

    std::vector<unsigned char> block(static_cast<size_t>(recordLength) * 4096);
    std::string text;
    lxw_row_t row = 3;
    for (uint32_t done = 0; done < count;) {
        const size_t want = std::min<size_t>(4096, count - done);
        // With items of recordLength bytes fread counts whole records, so a last record cut short
        // is not used.
        const size_t got = std::fread(block.data(), recordLength, want, in);
        if (got == 0) break;
        done += static_cast<uint32_t>(got);
        for (size_t r = 0; r < got; ++r) {
            const unsigned char* rec = block.data() + r * recordLength;
            // Skipping before ++row leaves no empty row for a deleted record.
            if (rec[0] == '*') continue;
            for (size_t c = 0; c < fields.size(); ++c) {
                const Field& f = fields[c];
                const unsigned char* p = rec + f.offset;
                const lxw_col_t col = static_cast<lxw_col_t>(c);
                if (f.type == 'N' || f.type == 'F') {
                    char num[40];
                    const int n = std::min(f.length, 39);
                    std::memcpy(num, p, n);
                    // The field has no terminator of its own, and strtod could read on into the
                    // next one. A blank field leaves end at num, and its cell is not written.
                    num[n] = 0;
                    char* end = nullptr;
                    const double v = std::strtod(num, &end);
                    if (end != num) worksheet_write_number(sheet, row, col, v, data);
                } else if (f.type == 'D') {
                    // A blank date starts with a space and gets no cell.
                    if (p[0] >= '0' && p[0] <= '9') {
                        auto digits = [p](int at, int n) {
                            int v = 0;
                            for (int i = 0; i < n; ++i) v = v * 10 + (p[at + i] - '0');
                            return v;
                        };
                        worksheet_write_number(sheet, row, col,
                                               serialDay(digits(0, 4), digits(4, 2), digits(6, 2)),
                                               date);
                    }
                } else {
                    appendUtf8(p, f.length, text);
                    worksheet_write_string(sheet, row, col, text.c_str(), data);
                }
            }
            ++row;
        }
    }
    std::fclose(in);
    // The .xlsx is assembled and saved here, so this result decides the exit code.
    return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 1;
}
