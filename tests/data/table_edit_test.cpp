#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "data/table.h"
#include "dbf_builder.h"

using automation::Variant;
using data::TTable;

namespace {

class TableEdit : public ::testing::Test {
  protected:
    void SetUp() override {
        DbfBuilder(0x03, 0x03)
            .field("NOMBRE", 'C', 10)
            .field("EDAD", 'N', 3)
            .field("SALDO", 'N', 8, 2)
            .field("ALTA", 'D', 8)
            .field("VIP", 'L', 1)
            .record({"Ana", "30", "10.50", "20200101", "F"})
            .record({"Luis", "41", "-3.00", "19991231", "T"})
            .write(file());
        open(t);
    }
    std::string file() const { return QDir(dir.path()).filePath("e.dbf").toStdString(); }
    void open(TTable& table) {
        table.SetDatabaseName(dir.path());
        table.SetTableName("e.dbf");
        table.Open();
    }
    QTemporaryDir dir;
    TTable t;
};

TEST_F(TableEdit, EditedValuesSurviveReopening) {
    t.Next();
    t.Edit();
    t.FieldByName("NOMBRE").SetValue("Íñigo €");
    t.FieldByName("EDAD").SetValue(7);
    t.FieldByName("SALDO").SetValue(1234.567);  // rounded to the field's two decimals
    t.FieldByName("ALTA").SetValue(Variant::date(automation::dateSerial(2024, 2, 29)));
    t.FieldByName("VIP").SetValue(Variant::null());
    EXPECT_EQ(t.FieldByName("EDAD").Value().asInt(), 7);  // the edit buffer
    t.Post();
    EXPECT_EQ(t.State(), data::dsBrowse);

    TTable again;
    open(again);
    EXPECT_EQ(again.RecordCount(), 2);
    again.Next();
    EXPECT_EQ(again.Fields(0).AsString(), "Íñigo €");
    EXPECT_EQ(again.Fields(1).Value().asInt(), 7);
    EXPECT_DOUBLE_EQ(again.Fields(2).Value().asDouble(), 1234.57);
    EXPECT_EQ(again.Fields(3).Value().asDate(), automation::dateSerial(2024, 2, 29));
    EXPECT_TRUE(again.Fields(4).IsNull());
    std::string bytes = DbfBuilder::readFile(file());
    EXPECT_EQ(bytes.substr(33 + 5 * 32 + 31, 31), " \xCD\xF1igo \x80     7 1234.5720240229?");
}

TEST_F(TableEdit, AppendWritesRecordCountAndEndMarker) {
    t.Append();
    EXPECT_EQ(t.State(), data::dsInsert);
    EXPECT_TRUE(t.Fields(0).IsNull());
    t.Fields(0).SetValue("Eva");
    t.Fields(3).SetValue("2001-09-11");
    t.Post();
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(t.Fields(0).AsString(), "Eva");

    std::string bytes = DbfBuilder::readFile(file());
    const size_t header = 32 + 5 * 32 + 1, record = 31;
    ASSERT_EQ(bytes.size(), header + 3 * record + 1);
    EXPECT_EQ(bytes.back(), '\x1A');
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 3);
    EXPECT_NE(bytes[1], 124);  // the update date was rewritten
    TTable again;
    open(again);
    again.Last();
    EXPECT_EQ(again.Fields(0).AsString(), "Eva");
    EXPECT_EQ(again.Fields(3).Value().asDate(), automation::dateSerial(2001, 9, 11));
    EXPECT_TRUE(again.Fields(1).IsNull());
}

TEST_F(TableEdit, DeleteMarksTheRecordAndHidesIt) {
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(t.Fields(0).AsString(), "Luis");
    std::string bytes = DbfBuilder::readFile(file());
    EXPECT_EQ(bytes[32 + 5 * 32 + 1], '*');
    TTable again;
    open(again);
    EXPECT_EQ(again.RecordCount(), 1);
    again.Delete();
    EXPECT_EQ(again.RecordCount(), 0);
    EXPECT_TRUE(again.Eof());
    EXPECT_THROW(again.Delete(), data::DatabaseError);
}

TEST_F(TableEdit, ValuesThatDoNotFitLeaveTheFileAsItWas) {
    struct Case {
        const char* field;
        Variant value;
        const char* message;
    } cases[] = {
        {"NOMBRE", Variant("Demasiado largo"), "holds 10"},
        {"NOMBRE", Variant("Ωmega"), "cp1252"},
        {"EDAD", Variant(1000), "width of 3"},
        {"EDAD", Variant("12a"), "not a number"},
        {"SALDO", Variant(123456.0), "width of 8"},
        {"ALTA", Variant("20231350"), "not a valid date"},
        {"ALTA", Variant("mañana"), "not a date"},
        {"VIP", Variant("quizá"), "logical"},
    };
    const std::string before = DbfBuilder::readFile(file());
    for (const auto& c : cases) {
        t.Edit();
        t.FieldByName("EDAD").SetValue(99);  // a good change in the same record is not written
        t.FieldByName(c.field).SetValue(c.value);
        try {
            t.Post();
            ADD_FAILURE() << c.field << " " << c.message;
        } catch (const data::DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
        EXPECT_EQ(t.State(), data::dsEdit);
        t.Cancel();
        EXPECT_EQ(DbfBuilder::readFile(file()), before) << c.field;
        EXPECT_EQ(t.FieldByName("EDAD").Value().asInt(), 30);
    }
    t.Append();
    t.Fields(1).SetValue(-100);  // the minus sign needs room too
    EXPECT_THROW(t.Post(), data::DatabaseError);
    t.Cancel();
    EXPECT_EQ(DbfBuilder::readFile(file()), before);
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(TableEdit, ChangesNeedEditModeAndAWritableTable) {
    EXPECT_THROW(t.Fields(0).SetValue("x"), data::DatabaseError);
    EXPECT_THROW(t.Post(), data::DatabaseError);
    t.Close();
    t.SetReadOnly(true);
    t.Open();
    EXPECT_EQ(t.Fields(0).AsString(), "Ana");
    try {
        t.Edit();
        FAIL();
    } catch (const data::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("e.dbf"), std::string::npos);
    }
    EXPECT_THROW(t.Append(), data::DatabaseError);
    EXPECT_THROW(t.Delete(), data::DatabaseError);
    EXPECT_EQ(t.State(), data::dsBrowse);
}

TEST_F(TableEdit, MovingAwayPostsTheEdit) {
    t.Edit();
    t.Fields(0).SetValue("Berta");
    t.Next();
    EXPECT_EQ(t.State(), data::dsBrowse);
    t.First();
    EXPECT_EQ(t.Fields(0).AsString(), "Berta");
}

}  // namespace
