/*
 * Checks how TTable reads sound tables: field types and values, moving between records, finding
 * the file by name, and what may be done while the table is open or closed. Most tests write a
 * table with DbfBuilder into the fixture's temporary folder and open it there. The cursor rules
 * matter most to callers: Next() and Prior() at either end leave the cursor on a real record and
 * only raise Eof() or Bof().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "data/table.h"
#include "dbf_builder.h"
#include "table_folder.h"

using automation::Variant;
using automation::VarType;
using data::TTable;

namespace {

class TableRead : public TableFolder {
  protected:
    // Returns a builder with five fields and no records, by value, so each test adds its own rows
    // without affecting another.
    static DbfBuilder clientes() {
        DbfBuilder b;
        b.field("NIF", 'C', 9)
            .field("EDAD", 'N', 3)
            .field("SALDO", 'N', 12, 2)
            .field("ALTA", 'D', 8)
            .field("VIP", 'L', 1);
        return b;
    }
};

TEST_F(TableRead, FieldsAndValuesOfAPlainTable) {
    clientes()
        .record({"12345678A", "42", "1234.50", "20230115", "T"})
        .record({"", "", "", "", "?"})
        .record({"87654321B", "-7", "-0.25", "19991231", "n"})
        .write(path("t.dbf"));
    TTable t;
    open(t, "t.dbf");
    ASSERT_EQ(t.FieldCount(), 5);
    // A numeric field without decimals and 3 wide is an integer; one with 2 decimals is a float.
    const data::TFieldType types[] = {data::ftString, data::ftInteger, data::ftFloat, data::ftDate,
                                      data::ftBoolean};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.Fields(i).DataType(), types[i]) << i;
    EXPECT_EQ(t.Fields(0).FieldName(), "NIF");
    EXPECT_EQ(t.Fields(2).Size(), 12);
    EXPECT_EQ(t.RecordCount(), 3);

    EXPECT_EQ(t.Fields(0).Value().asString(), "12345678A");
    EXPECT_EQ(t.Fields(1).Value().asInt(), 42);
    EXPECT_DOUBLE_EQ(t.Fields(2).Value().asDouble(), 1234.5);
    EXPECT_EQ(t.Fields(3).Value().type(), VarType::Date);
    EXPECT_EQ(t.Fields(3).Value().asDate(), automation::dateSerial(2023, 1, 15));
    EXPECT_TRUE(t.Fields(4).Value().asBool());

    t.Next();
    // Blank fields are null, and so is "?" in a logical field. These are ordinary empty values, so
    // no warning may result, as the last check confirms.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(t.Fields(i).IsNull()) << i;
    t.Next();
    EXPECT_EQ(t.Fields(1).Value().asInt(), -7);
    EXPECT_DOUBLE_EQ(t.Fields(2).Value().asDouble(), -0.25);
    EXPECT_FALSE(t.Fields(4).Value().asBool());
    EXPECT_TRUE(t.Warnings().empty());
}

// Nine digits always fit a 32-bit integer, but ten may not: 9999999999 is above 2147483647, so B
// becomes a float. Type F is a float even without decimals.
TEST_F(TableRead, NumericTypeFollowsWidthAndDecimals) {
    DbfBuilder()
        .field("A", 'N', 9)
        .field("B", 'N', 10)
        .field("C", 'N', 5, 1)
        .field("D", 'F', 8)
        .field("E", 'I', 4)
        .write(path("n.dbf"));
    TTable t;
    open(t, "n.dbf");
    const data::TFieldType want[] = {data::ftInteger, data::ftFloat, data::ftFloat, data::ftFloat,
                                     data::ftInteger};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.Fields(i).DataType(), want[i]) << i;
    EXPECT_EQ(t.RecordCount(), 0);
    // With no records, both ends are reached at once and fields read as null instead of failing.
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.Bof());
    EXPECT_TRUE(t.Fields(0).IsNull());
}

TEST_F(TableRead, FieldDefsUpdateReadsAClosedTableAndLeavesItClosed) {
    clientes().record({"1"}).write(path("c.dbf"));
    TTable t;
    t.SetDatabaseName(dir.path());
    t.SetTableName("c.dbf");
    t.FieldDefs().Update();
    // Reading the definitions must not leave the table open as a side effect.
    EXPECT_FALSE(t.Active());
    ASSERT_EQ(t.FieldDefs().Count(), 5);
    EXPECT_EQ(t.FieldDefs()[3].Name, "ALTA");
    EXPECT_EQ(t.FieldDefs()[3].DataType, data::ftDate);

    t.SetTableName("missing.dbf");
    EXPECT_THROW(t.FieldDefs().Update(), data::DatabaseError);
}

TEST_F(TableRead, NavigationVisitsEveryRecordOnce) {
    DbfBuilder b;
    b.field("N", 'N', 4);
    for (int i = 1; i <= 5; ++i) b.record({std::to_string(i)});
    b.write(path("nav.dbf"));
    TTable t;
    open(t, "nav.dbf");
    EXPECT_TRUE(t.Bof());
    std::vector<int> seen;
    for (t.First(); !t.Eof(); t.Next()) seen.push_back(t.Fields(0).Value().asInt());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    // Eof() was raised by the Next() that found nothing after record 5; the cursor itself did not
    // move.
    EXPECT_EQ(t.RecNo(), 5);
    t.Next();  // past the end: stays on the last record
    EXPECT_EQ(t.Fields(0).Value().asInt(), 5);
    // Goes from 5 to 4 in one step, since the cursor never left the last record, and this clears
    // Eof().
    t.Prior();
    EXPECT_EQ(t.Fields(0).Value().asInt(), 4);
    EXPECT_FALSE(t.Eof());
    t.Last();
    // Last() raises Eof() at once, without a further Next().
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 5);
    t.First();
    t.Prior();
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecNo(), 1);
    t.Close();
    EXPECT_EQ(t.FieldCount(), 0);
    EXPECT_EQ(t.RecordCount(), 0);
}

// "Clientes" has to find CLIENTES.DBF, so both the missing extension and the letter case are made
// up for. The folder is given relative to the working directory, with either slash or as an empty
// name.
TEST_F(TableRead, NamesResolveAgainstTheWorkingDirectoryAndLetterCase) {
    clientes().record({"X"}).write(path("CLIENTES.DBF"));
    // The working directory belongs to the whole process, so the old one is kept to be put back at
    // the end.
    QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    for (const char* folder : {".\\", "./", ""}) {
        TTable t;
        t.SetDatabaseName(folder);
        t.SetTableName("Clientes");
        ASSERT_NO_THROW(t.Open()) << folder;
        EXPECT_EQ(t.Fields(0).AsString(), "X");
    }
    QDir::setCurrent(old);
}

TEST_F(TableRead, MissingTableNamesTheFile) {
    TTable t;
    t.SetDatabaseName(dir.path());
    t.SetTableName("Nada.dbf");
    try {
        t.Open();
        // Reached only when Open() does not throw, which would otherwise pass unnoticed.
        FAIL();
    } catch (const data::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("Nada.dbf"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(t.Active());
}

TEST_F(TableRead, NameChangesAreRefusedWhileOpen) {
    clientes().write(path("c.dbf"));
    TTable t;
    open(t, "c.dbf");
    EXPECT_THROW(t.SetTableName("d.dbf"), data::DatabaseError);
    // Setting Active to false by name closes the table, and only then is a new table name
    // accepted.
    EXPECT_TRUE(t.setProperty("Active", false));
    EXPECT_FALSE(t.Active());
    EXPECT_TRUE(t.setProperty("TableName", "d.dbf"));
    EXPECT_EQ(t.TableName(), "d.dbf");
}

}  // namespace
