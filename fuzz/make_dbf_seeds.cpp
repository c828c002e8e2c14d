// Writes the seed corpus of the dBase reader's fuzz target into the folder given as argument:
// small tables of each version and field type, damaged headers, and tables with each kind of
// memo file appended after the "#MEMO#" separator the target splits on.
#include <cstdint>
#include <cstdio>
#include <string>

#include "dbf_builder.h"

namespace {

// Lowest byte first: 3 becomes 03 00 00 00. The braces build the string from a list of characters,
// so zero bytes are kept.
std::string le32(uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
std::string be32(uint32_t v) {
    return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}
// Copies the value's bytes in the order of the machine that runs it.
template <class T>
std::string raw(T v) {
    return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// NOTA holds a block number as text. Records 1 and 3 point to blocks 1 and 2, where each memo
// builder below puts its two notes; record 2 has no memo.
std::string memoTable(uint8_t version) {
    return DbfBuilder(version)
        .field("ID", 'N', 2)
        .field("NOTA", 'M', 10)
        .record({"1", "1"})
        .record({"2", ""})
        .record({"3", "2"})
        .bytes();
}

// Blocks are 512 bytes. Block 0 is the header and starts with the next free block, 3; the padding
// to 1024 makes the second note start at block 2. Each note ends with two 0x1A bytes.
std::string dbase3Memo() {
    std::string m(512, '\0');
    m.replace(0, 4, le32(3));
    m += "Nota con acentuaci\xF3n\x1A\x1A";
    m.resize(1024, '\0');
    return m + "segunda\x1A\x1A";
}

// Each note has an 8-byte header whose length counts the header too: 8 + 14 = 22 for the first
// text, 8 + 4 = 12 for "otra". Bytes 20 and 21 give the block size, 2 * 256 = 512.
std::string dbase4Memo() {
    std::string m(512, '\0');
    m.replace(0, 4, le32(3));
    m[20] = 0, m[21] = 2;
    const std::string text = "texto dBase IV";
    m += "\xFF\xFF\x08" + std::string(1, '\0') + le32(8 + text.size()) + text;
    m.resize(1024, '\0');
    return m + "\xFF\xFF\x08" + std::string(1, '\0') + le32(12) + "otra";
}

// Numbers here are big-endian and blocks are 64 bytes, as bytes 6 and 7 say. Before each note go
// its type, 1 for text, and a length that leaves out the 8-byte header: 4 for "fox!".
std::string foxMemo() {
    std::string m(64, '\0');
    m.replace(0, 4, be32(3));
    m[6] = 0, m[7] = 64;
    m += be32(1) + be32(9) + "nota \xE9xtra";
    m.resize(128, '\0');
    return m + be32(1) + be32(4) + "fox!";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    auto put = [&](const std::string& name, const std::string& bytes) {
        DbfBuilder::writeFile(dir + "/" + name, bytes);
    };

    // "Pe\xF1" and "a" are separate literals because a is a hex digit and would be read as part of
    // the escape. The last record has an exponent, a letter and a month 13 where numbers and dates
    // belong.
    put("text-numbers-dates.dbf", DbfBuilder(0x03, 0x57)
                                      .field("NOMBRE", 'C', 12)
                                      .field("SALDO", 'N', 10, 2)
                                      .field("TASA", 'F', 8, 3)
                                      .field("ALTA", 'D', 8)
                                      .field("ACTIVO", 'L', 1)
                                      .record({"Pe\xF1"
                                               "a",
                                               "-12.50", "0.125", "20240229", "T"})
                                      .record({"", "", "", "", "?"}, true)
                                      .record({"Zo\xEB", "1e3", "x", "2024-13-", "n"})
                                      .bytes());
    put("cp850.dbf",
        DbfBuilder(0x03, 0x02).field("T", 'C', 6).record({"\x82\xA4\x99"}).record({"abc"}).bytes());
    // Binary fields, so the records are given raw: a flag byte, a space or * for deleted, then 4 +
    // 8 + 8 + 8 = 28 bytes. The second record fills those with 0xFF.
    put("visual-foxpro.dbf",
        DbfBuilder(0x30, 0x03)
            .field("I", 'I', 4)
            .field("B", 'B', 8)
            .field("Y", 'Y', 8)
            .field("T", 'T', 8)
            .raw(" " + raw<int32_t>(-7) + raw<double>(2.5) + raw<int64_t>(123456) +
                 raw<int32_t>(2460000) + raw<int32_t>(43200000))
            .raw("*" + std::string(28, '\xFF'))
            .bytes());
    put("empty.dbf", DbfBuilder().field("A", 'C', 1).bytes());
    std::string shortFile =
        DbfBuilder().field("A", 'C', 4).record({"abcd"}).record({"efgh"}).bytes();
    DbfBuilder::put32(shortFile, 4, 9);  // claims more records than it holds
    put("claims-more.dbf", shortFile);
    // The fixed header takes 32 bytes, so 40 cuts the file inside the first field descriptor.
    put("header-only.dbf", shortFile.substr(0, 40));
    // The letter after the separator must suit the memo builder: the target writes a .fpt for F
    // and a .dbt for D.
    put("memo-dbase3.dbf", memoTable(0x83) + "#MEMO#D" + dbase3Memo());
    put("memo-dbase4.dbf", memoTable(0x8B) + "#MEMO#D" + dbase4Memo());
    put("memo-foxpro.dbf", memoTable(0xF5) + "#MEMO#F" + foxMemo());
    return 0;
}
