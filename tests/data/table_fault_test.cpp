// Faults found by reading tables as users made them: names and text in their code pages, whole
// numbers too long for a double, records past the header's count, files that are not regular,
// memo files of the other kind, and tables cut short while being read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "data/code_page.h"
#include "data/data_source.h"
#include "data/grid_model.h"
#include "data/table.h"
#include "dbf_builder.h"
#include "table_folder.h"

using automation::Variant;
using data::TTable;

namespace {

class TableFault : public TableFolder {
  protected:
    std::string structureError(const std::string& name) {
        TTable t;
        t.SetDatabaseName(dir.path());
        t.SetTableName(QString::fromStdString(name));
        try {
            t.FieldDefs().Update();
        } catch (const data::DatabaseError& e) {
            return e.what();
        }
        return "";
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        return s;
    }
};

bool validUtf8(const std::string& s) {
    return QString::fromUtf8(s).toUtf8().toStdString() == s;
}

// --- names in the table's code page

TEST_F(TableFault, FieldNamesLeftInTheTablesCodePage) {
    struct Case {
        const char* name;
        uint8_t driver;
        const char* cpg;  // nullptr: none
    } cases[] = {
        {"header byte says cp850", 0x02, nullptr},
        {".cpg says 850", 0x03, "850"},
    };
    for (const Case& c : cases) {
        QFile::remove(QString::fromStdString(path("n.cpg")));
        if (c.cpg) DbfBuilder::writeFile(path("n.cpg"), c.cpg);
        DbfBuilder(0x03, c.driver)
            .field("A\xA5O", 'N', 4)
            .field("DESCRIPCI\xE0", 'C', 10)
            .record({"2024", "Cami\xA2n"})
            .write(path("n.dbf"));

        TTable closed;
        closed.SetDatabaseName(dir.path());
        closed.SetTableName("n.dbf");
        closed.FieldDefs().Update();
        ASSERT_EQ(closed.FieldDefs().Count(), 2) << c.name;
        EXPECT_EQ(closed.FieldDefs()[0].Name, "AÑO") << c.name;
        EXPECT_EQ(closed.FieldDefs()[1].Name, "DESCRIPCIÓ") << c.name;

        TTable t;
        open(t, "n.dbf");
        EXPECT_EQ(t.Fields(0).FieldName(), "AÑO") << c.name;
        EXPECT_EQ(t.Fields(1).FieldName(), "DESCRIPCIÓ") << c.name;
        EXPECT_EQ(t.FieldByName("aÑo").Value().asInt(), 2024) << c.name;
        EXPECT_EQ(t.Fields(1).AsString(), "Camión") << c.name;
    }
}

TEST_F(TableFault, DamagedFieldWithANonAsciiNameGaveAMessageThatIsNotUtf8) {
    std::string bytes = DbfBuilder(0x03, 0x02).field("A\xA5O", 'N', 4).record({"1"}).bytes();
    bytes[32 + 16] = 30;  // wider than a number can be
    DbfBuilder::writeFile(path("bad.dbf"), bytes);
    std::string err = openError("bad.dbf");
    EXPECT_NE(err.find("A?O"), std::string::npos) << err;
    EXPECT_TRUE(validUtf8(err)) << err;
}

// --- code pages by number, and characters cut by the field's end

TEST_F(TableFault, NumberedCodePagesWereNotRecognised) {
    struct Case {
        const char* cpg;
        const char* codePage;
        std::string bytes;
    } cases[] = {
        {"65001", "UTF-8",
         "Pe\xC3\xB1"
         "a"},
        {"cp65001\r\n", "UTF-8",
         "Pe\xC3\xB1"
         "a"},
        {"1252", "cp1252",
         "Pe\xF1"
         "a"},
        {" CP1252\n", "cp1252",
         "Pe\xF1"
         "a"},
        {"850", "cp850",
         "Pe\xA4"
         "a"},
    };
    for (const Case& c : cases) {
        DbfBuilder(0x03, 0x01).field("T", 'C', 10).record({c.bytes}).write(path("c.dbf"));
        DbfBuilder::writeFile(path("c.cpg"), c.cpg);
        TTable t;
        open(t, "c.dbf");
        EXPECT_EQ(t.CodePageName(), c.codePage) << c.cpg;
        EXPECT_EQ(t.Fields(0).AsString(), "Peña") << c.cpg;
        EXPECT_TRUE(t.Warnings().empty()) << c.cpg << joined(t.Warnings());
    }
    EXPECT_EQ(data::CodePage("65001").name(), "UTF-8");
    EXPECT_THROW(data::CodePage("99999"), data::DatabaseError);
}

TEST_F(TableFault, CharacterCutByTheFieldsEndLostTheWholeValue) {
    struct Case {
        const char* name;
        const char* encoding;
        int width;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"cp932 whole", "cp932", 4, "\x93\xFA\x96\x7B", "日本"},
        {"cp932 cut", "cp932", 3, "\x93\xFA\x96", "日"},
        {"cp936 cut", "cp936", 3, "\xD6\xD0\xCE", "中"},
        {"UTF-8 cut", "65001", 3, "Pe\xC3", "Pe"},
        {"UTF-8 cut after three bytes of four", "65001", 4, "\xF0\x9F\x98", ""},
    };
    for (const Case& c : cases) {
        DbfBuilder(0x03, 0x03).field("T", 'C', c.width).record({c.bytes}).write(path("d.dbf"));
        TTable t;
        t.SetEncoding(c.encoding);
        open(t, "d.dbf");
        EXPECT_EQ(t.Fields(0).AsString(), c.text) << c.name;
    }
}

// --- whole numbers of more than 15 digits

TEST_F(TableFault, LongWholeNumbersWereRoundedThroughADouble) {
    DbfBuilder()
        .field("CUENTA", 'N', 20)
        .field("N15", 'N', 15)
        .field("N16", 'N', 16)
        .field("F20", 'F', 20)
        .write(path("types.dbf"));
    TTable types;
    open(types, "types.dbf");
    const data::TFieldType want[] = {data::ftLargeint, data::ftFloat, data::ftLargeint,
                                     data::ftFloat};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(types.Fields(i).DataType(), want[i]) << i;

    struct Case {
        std::string stored;
        std::string value;  // empty: Null
    } cases[] = {
        {"12345678901234567890", "12345678901234567890"},
        {"-1234567890123456789", "-1234567890123456789"},
        {"00000000000000000042", "42"},
        {"+7", "7"},
        {"12.", "12"},
        {"-0", "0"},
        {"", ""},
    };
    DbfBuilder b;
    b.field("CUENTA", 'N', 20);
    for (const Case& c : cases) b.record({c.stored});
    b.record({"12a"});
    b.write(path("l.dbf"));
    TTable t;
    open(t, "l.dbf");
    for (const Case& c : cases) {
        Variant v = t.Fields(0).Value();
        if (c.value.empty()) {
            EXPECT_TRUE(v.isNull()) << c.stored;
        } else {
            ASSERT_TRUE(v.isString()) << c.stored;
            EXPECT_EQ(v.asString(), c.value) << c.stored;
        }
        t.Next();
    }
    EXPECT_TRUE(t.Fields(0).IsNull());  // "12a"
    ASSERT_EQ(t.Warnings().size(), 1u) << joined(t.Warnings());
    EXPECT_NE(t.Warnings()[0].find("12a"), std::string::npos);
}

TEST_F(TableFault, LongWholeNumbersLostDigitsWhenWritten) {
    DbfBuilder().field("CUENTA", 'N', 20).record({"1"}).write(path("w.dbf"));
    struct Case {
        Variant value;
        std::string stored;  // empty: refused
    } cases[] = {
        {Variant("98765432109876543210"), "98765432109876543210"},
        {Variant(" -0098765432109876543 "), "-98765432109876543"},
        {Variant(int32_t(42)), "42"},
        {Variant("123456789012345678901"), ""},
        {Variant("12a"), ""},
    };
    TTable t;
    open(t, "w.dbf");
    for (const Case& c : cases) {
        t.Edit();
        t.Fields(0).SetValue(c.value);
        if (c.stored.empty()) {
            EXPECT_THROW(t.Post(), data::DatabaseError) << c.value.toString();
            t.Cancel();
            continue;
        }
        t.Post();
        std::string bytes = DbfBuilder::readFile(path("w.dbf"));
        EXPECT_EQ(bytes.substr(32 + 32 + 1 + 1, 20),
                  std::string(20 - c.stored.size(), ' ') + c.stored);
        TTable again;
        open(again, "w.dbf");
        EXPECT_EQ(again.Fields(0).Value().asString(), c.stored);
    }
}

TEST_F(TableFault, LongWholeNumbersLostDigitsInTheGrid) {
    DbfBuilder().field("CUENTA", 'N', 20).record({"12345678901234567890"}).write(path("g.dbf"));
    TTable t;
    open(t, "g.dbf");
    data::TDataSource source;
    source.SetDataSet(&t);
    data::GridModel model(&source);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "12345678901234567890");
    ASSERT_TRUE(model.setData(model.index(0, 0), QString("98765432109876543210"), Qt::EditRole));
    TTable again;
    open(again, "g.dbf");
    EXPECT_EQ(again.Fields(0).Value().asString(), "98765432109876543210");
}

TEST_F(TableFault, DecimalsPastTheFifteenthDigitWereRoundedWithoutAWord) {
    DbfBuilder()
        .field("SALDO", 'N', 20, 2)
        .field("G", 'F', 20)
        .record({"123456789012345.67", "10000000000000000000"})
        .record({"999999999999999.99", "12345678901234567"})
        .record({"1.50", "1"})
        .write(path("r.dbf"));
    TTable t;
    open(t, "r.dbf");
    for (int pass = 0; pass < 2; ++pass)
        for (t.First(); !t.Eof(); t.Next())
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(t.Fields(i).Value().type() == automation::VarType::Double);
    ASSERT_EQ(t.Warnings().size(), 2u) << joined(t.Warnings());
    EXPECT_NE(t.Warnings()[0].find("SALDO"), std::string::npos) << t.Warnings()[0];
    EXPECT_NE(t.Warnings()[0].find("123456789012345.67"), std::string::npos) << t.Warnings()[0];
    EXPECT_NE(t.Warnings()[0].find("r.dbf"), std::string::npos) << t.Warnings()[0];
    EXPECT_NE(t.Warnings()[1].find("field G "), std::string::npos) << t.Warnings()[1];
    EXPECT_NE(t.Warnings()[1].find("record 2"), std::string::npos) << t.Warnings()[1];
}

// --- records past the header's count

TEST_F(TableFault, RecordsPastTheHeadersCountWereDroppedSilently) {
    struct Case {
        uint32_t count;
        char thirdFlag;
        int64_t records;
        const char* warning;  // nullptr: none
    } cases[] = {
        {0, ' ', 0, "holds 3 complete records after the 0 its header counts"},
        {2, ' ', 2, "holds 1 complete record after the 2 its header counts"},
        {2, '*', 2, "holds 1 complete record after the 2 its header counts"},
        {2, 'X', 2, nullptr},  // what follows is no record
        {3, ' ', 3, nullptr},
    };
    for (const Case& c : cases) {
        DbfBuilder b;
        b.field("N", 'N', 3).record({"1"}).record({"2"}).record({"3"});
        std::string bytes = b.bytes();
        DbfBuilder::put32(bytes, 4, c.count);
        bytes[static_cast<size_t>(b.headerLength() + 2 * b.recordLength())] = c.thirdFlag;
        DbfBuilder::writeFile(path("x.dbf"), bytes);
        TTable t;
        open(t, "x.dbf");
        EXPECT_EQ(t.RecordCount(), c.records) << c.count << c.thirdFlag;
        if (!c.warning) {
            EXPECT_TRUE(t.Warnings().empty()) << joined(t.Warnings());
            EXPECT_TRUE(t.CanModify());
            continue;
        }
        ASSERT_EQ(t.Warnings().size(), 1u) << joined(t.Warnings());
        EXPECT_NE(t.Warnings()[0].find(c.warning), std::string::npos) << t.Warnings()[0];
        EXPECT_NE(t.Warnings()[0].find(path("x.dbf")), std::string::npos) << t.Warnings()[0];
        // A new record would overwrite the ones past the count.
        EXPECT_FALSE(t.CanModify());
        EXPECT_THROW(t.Append(), data::DatabaseError);
    }
}

// --- files that are not regular

TEST_F(TableFault, NonRegularFilesMadeTheOpenWaitForever) {
    auto table = [&](uint8_t version) {
        DbfBuilder(version)
            .field("ID", 'N', 2)
            .field("NOTA", 'M', 10)
            .record({"1", "1"})
            .write(path("t.dbf"));
    };
    auto fifo = [&](const char* name) { ASSERT_EQ(::mkfifo(path(name).c_str(), 0600), 0); };
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* file;
    } cases[] = {
        {"table is a FIFO", [&] { fifo("t.dbf"); }, "t.dbf"},
        {"table is a folder", [&] { QDir(dir.path()).mkdir("t.dbf"); }, "t.dbf"},
        {"table is a device", [&] { ASSERT_EQ(::symlink("/dev/null", path("t.dbf").c_str()), 0); },
         "t.dbf"},
        {"code page file is a FIFO", [&] { table(0x83), fifo("T.CPG"); }, "T.CPG"},
        {"memo file is a FIFO", [&] { table(0x83), fifo("t.dbt"); }, "t.dbt"},
        {"memo file is a folder", [&] { table(0xF5), QDir(dir.path()).mkdir("t.fpt"); }, "t.fpt"},
    };
    for (const Case& c : cases) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        c.make();
        std::vector<std::string> errors = {openError("t.dbf")};
        // Reading the structure alone opens the table and its code page file, not the memo.
        if (std::string(c.file).find(".dbf") != std::string::npos ||
            std::string(c.file).find(".CPG") != std::string::npos)
            errors.push_back(structureError("t.dbf"));
        for (const std::string& err : errors) {
            EXPECT_NE(err.find("not a regular file"), std::string::npos) << c.name << ": " << err;
            EXPECT_NE(err.find(c.file), std::string::npos) << c.name << ": " << err;
        }
    }
}

// --- the memo file the table's version names

TEST_F(TableFault, StrayFptWasReadInsteadOfTheDbt) {
    std::string dbt(512, '\0');
    dbt += "texto del dbt\x1A\x1A";
    std::string fpt(64, '\0');
    fpt[7] = 64;
    fpt += std::string("\0\0\0\1\0\0\0\x0D", 8) + "texto del fpt";
    struct Case {
        const char* name;
        uint8_t version;
        bool withDbt, withFpt;
        const char* text;     // nullptr: Null
        const char* warning;  // nullptr: none
    } cases[] = {
        {"dBase III with both", 0x83, true, true, "texto del dbt", nullptr},
        {"dBase III with a stray .fpt", 0x83, false, true, nullptr, "m.fpt"},
        {"FoxPro with both", 0xF5, true, true, "texto del fpt", nullptr},
        {"FoxPro with a stray .dbt", 0xF5, true, false, nullptr, "m.dbt"},
        {"dBase III with neither", 0x83, false, false, nullptr, "is missing"},
    };
    for (const Case& c : cases) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        DbfBuilder(c.version).field("NOTA", 'M', 10).record({"1"}).write(path("m.dbf"));
        if (c.withDbt) DbfBuilder::writeFile(path("m.dbt"), dbt);
        if (c.withFpt) DbfBuilder::writeFile(path("m.fpt"), fpt);
        TTable t;
        open(t, "m.dbf");
        if (c.text)
            EXPECT_EQ(t.Fields(0).AsString(), c.text) << c.name;
        else
            EXPECT_TRUE(t.Fields(0).IsNull()) << c.name;
        if (!c.warning) {
            EXPECT_TRUE(t.Warnings().empty()) << c.name << ": " << joined(t.Warnings());
            continue;
        }
        ASSERT_EQ(t.Warnings().size(), 1u) << c.name << ": " << joined(t.Warnings());
        EXPECT_NE(t.Warnings()[0].find(c.warning), std::string::npos) << t.Warnings()[0];
        EXPECT_NE(t.Warnings()[0].find("m.dbf"), std::string::npos) << t.Warnings()[0];
    }
}

// --- a table cut short by another program

TEST_F(TableFault, TableCutShortWhileReadWasReportedAsAnIoctlError) {
    DbfBuilder b;
    b.field("N", 'N', 3);
    for (int i = 0; i < 5; ++i) b.record({std::to_string(i)});
    b.write(path("s.dbf"));
    TTable t;
    open(t, "s.dbf");
    ASSERT_EQ(::truncate(path("s.dbf").c_str(), b.headerLength() + b.recordLength()), 0);
    isatty(STDIN_FILENO);  // leaves errno at ENOTTY, as a terminal check in the program does
    try {
        t.RecordValue(4, 0);
        FAIL() << "no error";
    } catch (const data::DatabaseError& e) {
        std::string err = e.what();
        EXPECT_NE(err.find("changed or was cut short while being read"), std::string::npos) << err;
        EXPECT_NE(err.find(path("s.dbf")), std::string::npos) << err;
        EXPECT_EQ(err.find("ioctl"), std::string::npos) << err;
    }
}

}  // namespace
