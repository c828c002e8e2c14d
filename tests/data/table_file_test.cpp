/*
 * Writes small DBF tables and memo files byte by byte with DbfBuilder, reads them back through
 * TTable, and checks what comes out. The tests cover the choice of code page, three memo formats,
 * deleted records and damaged input. Each one builds its bytes, may alter them, writes them under
 * path() in a temporary folder, and then opens the table with open() or collects the failure text
 * with openError(). Two outcomes are kept apart: a broken header or field layout makes opening
 * fail, while missing records, lost memos and unreadable values leave the table open and add to
 * Warnings().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "data/table.h"
#include "dbf_builder.h"
#include "table_folder.h"

using data::TTable;

namespace {

using TableFile = TableFolder;

// --- code pages

struct CodePageCase {
    // Language driver byte, handed to DbfBuilder as its second argument.
    uint8_t driver;
    // Field content as stored in the file, before any decoding.
    std::string bytes;
    // The same content as AsString() must return it.
    std::string text;
};

TEST_F(TableFile, LanguageDriverPicksTheCodePage) {
    // Literals are split after some escapes because a hex escape swallows every hex digit that
    // follows: "\xA4a" would be read as one escape instead of the byte A4 and the letter a.
    const CodePageCase cases[] = {
        {0x01,
         "Pe\xA4"
         "a",
         "Peña"},  // cp437
        {0x02,
         "Pe\xA4"
         "a \x90",
         "Peña É"},  // cp850
        {0x03,
         "Pe\xF1"
         "a \xC9",
         "Peña É"},  // cp1252
        {0x57,
         "G\xFC"
         "ell",
         "Güell"},  // cp1252
        {0x64,
         "\x88\xA2"
         "d\xAB",
         "łódź"},  // cp852
        {0x65,
         "\x86"
         "ук",
         "Жук"},  // cp866 (second and third letters ASCII-free below)
        {0xC8,
         "\xB3\xF3"
         "d\x9F",
         "łódź"},                       // cp1250
        {0xC9, "\xC6\xF3\xEA", "Жук"},  // cp1251
        {0x00,
         "Pe\xF1"
         "a",
         "Peña"},  // none: cp1252
        {0x99,
         "Pe\xF1"
         "a",
         "Peña"},  // unknown: cp1252
    };
    for (const auto& c : cases) {
        // A copy is taken because the row for 0x65 spells two of its letters in the source file's
        // own encoding; they are replaced below so that the record really holds cp866 bytes.
        std::string bytes = c.bytes;
        if (c.driver == 0x65) bytes = "\x86\xE3\xAA";  // Ж у к in cp866
        DbfBuilder(0x03, c.driver).field("T", 'C', 10).record({bytes}).write(path("cp.dbf"));
        TTable t;
        open(t, "cp.dbf");
        EXPECT_EQ(t.Fields(0).AsString(), c.text) << std::hex << int(c.driver);
    }
}

// Byte A4 tells the code pages apart: it is ñ in cp850 and ¤ in cp1252. The driver byte 0x03 alone
// would give cp1252, so reading "Peña" proves that the CPG file was used.
TEST_F(TableFile, CpgFileWinsOverTheByteAndEncodingWinsOverBoth) {
    DbfBuilder(0x03, 0x03)
        .field("T", 'C', 10)
        .record({"Pe\xA4"
                 "a"})
        .write(path("g.dbf"));
    // The name differs from g.dbf in letter case, and the content is a bare number with a line
    // end, which must still come out as "cp850".
    DbfBuilder::writeFile(path("G.CPG"), "850\n");
    TTable t;
    open(t, "g.dbf");
    EXPECT_EQ(t.CodePageName(), "cp850");
    EXPECT_EQ(t.Fields(0).AsString(), "Peña");
    t.Close();
    // The encoding is set while the table is closed and takes effect at the next Open(), where it
    // overrides the CPG file that is still in the folder.
    t.SetEncoding("cp1252");
    t.Open();
    EXPECT_EQ(t.Fields(0).AsString(), "Pe¤a");
    t.Close();
    // Setting an unknown name is accepted here; the refusal comes from Open().
    t.SetEncoding("no-such-code-page");
    EXPECT_THROW(t.Open(), data::DatabaseError);
}

// --- memo files

std::string le32(uint32_t v) {
    // put32 writes into bytes that already exist, so the string gets its four bytes first.
    std::string s(4, '\0');
    DbfBuilder::put32(s, 0, v);
    return s;
}
// Most significant byte first, as FPT files store their numbers: 64 becomes 00 00 00 40.
std::string be32(uint32_t v) {
    return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// Stores the same 20-byte text in block 1 of three memo layouts. The first record points to that
// block, and the second has no block number, which must read as null without a warning.
TEST_F(TableFile, MemoTextFromEachMemoFormat) {
    std::string text = "Nota con acentuaci\xF3n";  // cp1252
    // Block 0 is the 512-byte header, and its first four bytes give the next free block, 2. The
    // text starts at offset 512, ends with two 1A bytes and is padded with 490 zeros to fill the
    // block.
    std::string dbase3(512, '\0');
    dbase3.replace(0, 4, le32(2));
    dbase3 += text + "\x1A\x1A" + std::string(512 - text.size() - 2, '\0');

    std::string dbase4(512, '\0');
    dbase4.replace(0, 4, le32(2));
    dbase4[20] = 0, dbase4[21] = 2;  // 512-byte blocks
    // The NUL is appended as a separate string because a literal converted to std::string ends at
    // its first NUL. The stored length includes the 8 bytes in front of the text, so it is 8 + 20
    // = 28.
    dbase4 += "\xFF\xFF\x08" + std::string(1, '\0') + le32(8 + text.size()) + text;
    dbase4.resize(1024, '\0');

    std::string fox(64, '\0');
    fox.replace(0, 4, be32(2));
    // Block size, high byte first: 64, so block 1 starts at offset 64.
    fox[6] = 0, fox[7] = 64;
    // Type 1 marks text. Unlike the layout above, the length here counts only the text, 20, and
    // not the 8 bytes before it.
    fox += be32(1) + be32(text.size()) + text;
    fox.resize(128, '\0');

    struct Case {
        uint8_t version;
        const char* memoName;
        std::string memo;
    } cases[] = {{0x83, "m.dbt", dbase3}, {0x8B, "M.DBT", dbase4}, {0xF5, "m.FPT", fox}};
    for (const auto& c : cases) {
        // Empties the folder so that a memo file left by the previous case cannot be picked up in
        // place of this one. The folder itself goes too, hence the mkpath that follows.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        DbfBuilder(c.version)
            .field("ID", 'N', 2)
            .field("NOTA", 'M', 10)
            .record({"1", "1"})
            .record({"2", ""})
            .write(path("m.dbf"));
        DbfBuilder::writeFile(path(c.memoName), c.memo);
        TTable t;
        open(t, "m.dbf");
        EXPECT_EQ(t.Fields(1).DataType(), data::ftMemo);
        EXPECT_EQ(t.Fields(1).AsString(), "Nota con acentuación") << c.memoName;
        t.Next();
        EXPECT_TRUE(t.Fields(1).IsNull()) << c.memoName;
        EXPECT_TRUE(t.Warnings().empty()) << c.memoName;
    }
}

// A memo that cannot be fetched costs only its own field: the table opens, the field is null, the
// other fields read normally, and one warning tells why.
TEST_F(TableFile, MissingOrShortMemoFileLeavesTheRestReadable) {
    DbfBuilder(0x83)
        .field("ID", 'N', 2)
        .field("NOTA", 'M', 10)
        .record({"1", "1"})
        .record({"2", "900"})
        .write(path("m.dbf"));
    TTable t;
    open(t, "m.dbf");
    EXPECT_EQ(t.Fields(0).Value().asInt(), 1);
    EXPECT_TRUE(t.Fields(1).IsNull());
    ASSERT_EQ(t.Warnings().size(), 1u);
    EXPECT_NE(t.Warnings()[0].find("memo file"), std::string::npos);
    t.Close();

    // The file stops right after the text, at 518 bytes, so block 1 is shorter than 512 bytes and
    // must still be readable.
    std::string memo(512, '\0');
    memo += "hola\x1A\x1A";
    DbfBuilder::writeFile(path("m.dbt"), memo);
    open(t, "m.dbf");
    EXPECT_EQ(t.Fields(1).AsString(), "hola");
    t.Next();
    EXPECT_TRUE(t.Fields(1).IsNull());  // block 900 lies past the end
    EXPECT_EQ(t.Fields(0).Value().asInt(), 2);
    // Still one warning although the same object has been opened twice: the one about the absent
    // memo file did not carry over.
    ASSERT_EQ(t.Warnings().size(), 1u);
    EXPECT_NE(t.Warnings()[0].find("NOTA"), std::string::npos);
}

// --- deleted records

TEST_F(TableFile, DeletedRecordsAreSkippedAndNotCounted) {
    DbfBuilder b;
    b.field("N", 'N', 3);
    // Records hold their own index, so the flags leave 1, 4 and 5 as the live ones.
    const bool deleted[] = {true, false, true, true, false, false, true};
    for (int i = 0; i < 7; ++i) b.record({std::to_string(i)}, deleted[i]);
    b.write(path("d.dbf"));
    TTable t;
    open(t, "d.dbf");
    ASSERT_EQ(t.RecordCount(), 3);
    std::vector<int> seen;
    t.First();
    // Counts by RecordCount() instead of testing Eof(), so that the third Next(), which finds no
    // further live record, is what must raise Eof().
    for (int64_t i = 0; i < t.RecordCount(); ++i, t.Next())
        seen.push_back(t.Fields(0).Value().asInt());
    EXPECT_EQ(seen, (std::vector<int>{1, 4, 5}));
    EXPECT_TRUE(t.Eof());
    t.Last();
    EXPECT_EQ(t.Fields(0).Value().asInt(), 5);
    t.Prior();
    EXPECT_EQ(t.Fields(0).Value().asInt(), 4);
    // Record numbers start at 1 and count live records only, while field numbers start at 0:
    // record 3 is the one holding 5.
    EXPECT_EQ(t.RecordValue(1, 0).asInt(), 1);
    EXPECT_EQ(t.RecordValue(3, 0).asInt(), 5);
    EXPECT_EQ(t.RecNo(), 2);  // reading other records leaves the cursor alone
}

// --- damaged files

struct Damage {
    const char* name;
    // Edits the bytes of a sound file in place.
    std::function<void(std::string&)> change;
    const char* message;  // part of the error
};

// Each case spoils one thing in a sound file. Header length is at offset 8 and record length at
// 10; within a field descriptor, type is at 11, length at 16 and decimals at 17. A sound record
// takes 1 + 10 + 3 = 14 bytes, so a record length of 20 contradicts the sum and 8 ends inside
// NOMBRE. The D and L cases change only the type, leaving the length at 3.
TEST_F(TableFile, DamagedFilesAreRefusedAtOpenWithTheProblemNamed) {
    auto base = [] {
        return DbfBuilder().field("NOMBRE", 'C', 10).field("EDAD", 'N', 3).record({"Ana", "30"});
    };
    // Descriptor of the second field starts at 64; the terminator is at 96.
    const Damage cases[] = {
        {"under 32 bytes", [](std::string& s) { s.resize(20); }, "fewer than the 32 bytes"},
        {"header too small", [](std::string& s) { DbfBuilder::put16(s, 8, 40); }, "too small"},
        {"header past end", [](std::string& s) { DbfBuilder::put16(s, 8, 5000); }, "past the end"},
        {"record length 0", [](std::string& s) { DbfBuilder::put16(s, 10, 0); },
         "record length is 0"},
        {"record length wrong", [](std::string& s) { DbfBuilder::put16(s, 10, 20); },
         "not 1 + the sum"},
        {"field past record", [](std::string& s) { DbfBuilder::put16(s, 10, 8); }, "runs past"},
        {"no fields", [](std::string& s) { s[32] = 0x0D; }, "no field"},
        {"no terminator", [](std::string& s) { s[96] = 'X'; }, "no 0x0D terminator"},
        {"length 0", [](std::string& s) { s[64 + 16] = 0; }, "length 0"},
        {"N wider than 20", [](std::string& s) { s[64 + 16] = 21; }, "more than 20"},
        {"decimals >= length", [](std::string& s) { s[64 + 17] = 3; }, "decimals"},
        {"D not 8", [](std::string& s) { s[64 + 11] = 'D'; }, "instead of 8"},
        {"L not 1", [](std::string& s) { s[64 + 11] = 'L'; }, "instead of 1"},
        {"name without NUL", [](std::string& s) { s.replace(32, 11, "ABCDEFGHIJK"); }, "NUL"},
        {"unknown type", [](std::string& s) { s[64 + 11] = 'Q'; }, "EDAD"},
        {"unknown version", [](std::string& s) { s[0] = 0x42; }, "version"},
    };
    for (const auto& c : cases) {
        // Starts again from sound bytes, so damage from one case never adds to the next.
        std::string bytes = base().bytes();
        c.change(bytes);
        DbfBuilder::writeFile(path("bad.dbf"), bytes);
        std::string err = openError("bad.dbf");
        EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find("bad.dbf"), std::string::npos) << c.name << ": " << err;
    }
}

TEST_F(TableFile, MissingRecordsAreReportedAndTheRestReads) {
    DbfBuilder b;
    b.field("N", 'N', 3).record({"1"}).record({"2"}).record({"3"});
    // The first change sets the record count in the header to a number beyond the signed 32-bit
    // range. The second cuts into the third record, leaving two whole ones. Either way the count
    // must come from the records really present.
    const std::function<void(std::string&)> damages[] = {
        [](std::string& s) { DbfBuilder::put32(s, 4, 4000000000u); },  // claims far too many
        [&](std::string& s) { s.resize(s.size() - 3); },               // last record cut short
    };
    const int64_t expected[] = {3, 2};
    for (int i = 0; i < 2; ++i) {
        std::string bytes = b.bytes();
        damages[i](bytes);
        DbfBuilder::writeFile(path("short.dbf"), bytes);
        TTable t;
        open(t, "short.dbf");
        EXPECT_EQ(t.RecordCount(), expected[i]);
        int64_t n = 0;
        // Walks the table as well, since RecordCount() could be right while Next() still ran into
        // absent records.
        for (t.First(); !t.Eof(); t.Next()) ++n;
        EXPECT_EQ(n, expected[i]);
        ASSERT_FALSE(t.Warnings().empty());
        EXPECT_NE(t.Warnings()[0].find("complete"), std::string::npos) << t.Warnings()[0];
        EXPECT_THROW(t.Edit(), data::DatabaseError);  // damaged files are not written to
    }
}

// The first record has one unreadable value per field: a letter in a number, asterisks, month 13
// with day 50, and a letter that is no logical value. The second record is sound and must not
// suffer from it.
TEST_F(TableFile, GarbageValuesReadAsNullAndAreReported) {
    DbfBuilder()
        .field("I", 'N', 5)
        .field("F", 'N', 8, 2)
        .field("D", 'D', 8)
        .field("L", 'L', 1)
        .record({"12a", "*****", "20231350", "X"})
        .record({"7", "1.5", "20240229", "Y"})
        .write(path("g.dbf"));
    TTable t;
    open(t, "g.dbf");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(t.Fields(i).IsNull()) << i;
    EXPECT_EQ(t.Warnings().size(), 4u);
    EXPECT_TRUE(t.Fields(0).IsNull());  // read again: reported once
    EXPECT_NE(t.Warnings()[0].find("12a"), std::string::npos) << t.Warnings()[0];
    EXPECT_EQ(t.Warnings().size(), 4u);
    t.Next();
    EXPECT_EQ(t.Fields(0).Value().asInt(), 7);
    // 29 February exists in 2024, so a valid leap day must pass the date check.
    EXPECT_EQ(t.Fields(2).Value().asDate(), automation::dateSerial(2024, 2, 29));
    EXPECT_TRUE(t.Fields(3).Value().asBool());
}

}  // namespace
