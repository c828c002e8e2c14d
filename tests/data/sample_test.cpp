#include <gtest/gtest.h>

#include "data/table.h"

// The sample table that the application opens from its working directory.
TEST(SampleTable, ClientesHoldsTheFieldsAndTextTheApplicationUses) {
    data::TTable t;
    t.SetDatabaseName(EXCELDATOS_SOURCE_DIR "/samples");
    t.SetTableName("Clientes.dbf");
    t.Open();
    const char* names[] = {"NIF", "APELLIDOS", "NOMBRE", "PROVINCIA"};
    ASSERT_EQ(t.FieldCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.Fields(i).FieldName(), names[i]);
        EXPECT_EQ(t.Fields(i).DataType(), data::ftString);
    }
    EXPECT_EQ(t.CodePageName(), "cp1252");
    EXPECT_EQ(t.RecordCount(), 50);
    int exact = 0, lower = 0, accented = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        std::string a = t.FieldByName("APELLIDOS").AsString();
        exact += a == "Apellidos 1";
        lower += a == "apellidos 1";
        for (int i = 0; i < 4; ++i)
            for (unsigned char c : t.Fields(i).AsString()) accented += c == 0xC3;  // é, ñ, Á...
        EXPECT_EQ(t.FieldByName("NIF").AsString().size(), 9u);
    }
    EXPECT_EQ(exact, 1);
    EXPECT_EQ(lower, 1);
    EXPECT_GT(accented, 10);
    EXPECT_TRUE(t.Warnings().empty());
}
