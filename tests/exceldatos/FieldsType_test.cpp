/*
 * Exercises a list of field names that ignores ASCII case, and the component that fills it from a
 * dataset, lets a dialog edit it and saves it in a design. The component tests share a fixture
 * that writes a one-record DBF into a temporary folder and points a closed table at it. The dialog
 * tests register a callback before SelectFields runs; it compares the two lists shown, then closes
 * the dialog in the way under test. The names the component holds afterwards are the result
 * checked.
 */
#include "exceldatos/FieldsType.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "data/table.h"
#include "dbf_builder.h"
#include "exceldatos/fields.h"
#include "forms/design.h"
#include "forms/handler_registry.h"
#include "forms_test/answer_modal.h"

using namespace exceldatos;
using Names = std::vector<std::string>;

TEST(FieldsList, ContainsFoldsAsciiLettersOnly) {
    TFieldsList list;
    int index = 7;
    EXPECT_FALSE(list.Contains("NIF", index));
    EXPECT_EQ(index, -1);

    list.Assign(Names{"NIF", "PROVINCIA", "A\xC3\x91O", "NIF", "nombre"});
    // The bytes C3 91 are Ñ in UTF-8 and C3 B1 are ñ. Folding touches only A to Z, so "aÑo"
    // matches "AÑO" while "AñO" does not. Spaces count, and a prefix is no match. NIF is held at 0
    // and 3, and the first place is the one reported.
    const std::tuple<const char*, bool, int> cases[] = {
        {"PROVINCIA", true, 1},    {"Provincia", true, 1},    {"provincia", true, 1},
        {"PROVINCIA ", false, -1}, {" PROVINCIA", false, -1}, {"PROVINC", false, -1},
        {"A\xC3\x91O", true, 2},   {"a\xC3\x91o", true, 2},   {"A\xC3\xB1O", false, -1},
        {"nif", true, 0},          {"NOMBRE", true, 4},       {"", false, -1},
    };
    for (const auto& [name, found, at] : cases) {
        // Neither -1 nor an expected position, so a Contains that fails to write the index on a
        // miss is noticed.
        index = 7;
        EXPECT_EQ(list.Contains(name, index), found) << name;
        EXPECT_EQ(index, at) << name;
    }
}

namespace {

// A folder holding Clientes.dbf with the fields NIF, APELLIDOS, NOMBRE and PROVINCIA, and a
// component bound to a closed table on it.
class FieldsTypeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DbfBuilder()
            .field("NIF", 'C', 9)
            .field("APELLIDOS", 'C', 30)
            .field("NOMBRE", 'C', 20)
            .field("PROVINCIA", 'C', 20)
            .record({"1", "Apellidos 1", "Ana", "Madrid"})
            .write(dir.filePath("Clientes.dbf").toStdString());
        // The design test looks for this object name: a component's reference to its table is
        // saved as the name, not as a path.
        table->setObjectName("Table1");
        table->SetDatabaseName(dir.path());
        table->SetTableName("Clientes.dbf");
        component->setObjectName("edDatos");
        component->SetTable(table);
    }

    // Runs SelectFields, checking what the dialog shows and closing it with close.
    void selectFields(Names l1, Names l2, std::function<void(TfrmFields&)> close) {
        // Set last in the callback. Without it, a SelectFields that returned without opening a
        // dialog would pass, as the comparisons inside would not have run.
        bool answered = false;
        forms_test::answerModal([&](QWidget& w) {
            // A cast to a reference throws std::bad_cast if some other window opens instead of the
            // field dialog.
            auto& d = dynamic_cast<TfrmFields&>(w);
            EXPECT_EQ(TfrmFields::Items(d.L1), l1);
            EXPECT_EQ(TfrmFields::Items(d.L2), l2);
            close(d);
            answered = true;
        });
        component->SelectFields();
        EXPECT_TRUE(answered);
    }

    // Declared before form, so destroyed after it: form deletes the table and the component as its
    // children before the folder is removed.
    QTemporaryDir dir;
    QObject form;
    data::TTable* table = new data::TTable(&form);
    TFieldsType* component = new TFieldsType(&form);
};

const Names kAll{"NIF", "APELLIDOS", "NOMBRE", "PROVINCIA"};

void ok(TfrmFields& d) {
    QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);
}
void cancel(TfrmFields& d) {
    QTest::mouseClick(d.btnCancelar, Qt::LeftButton);
}
void escape(TfrmFields& d) {
    QTest::keyClick(&d, Qt::Key_Escape);
}
void closeBox(TfrmFields& d) {
    d.close();
}

void clickItem(QListWidget* list, const char* text) {
    auto* item = list->findItems(text, Qt::MatchExactly).at(0);
    // visualItemRect gives viewport coordinates, so the click has to go to the viewport and not to
    // the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

}  // namespace

TEST_F(FieldsTypeTest, LoadFieldsReadsAClosedTableAndLeavesItClosed) {
    component->Fields().Assign(Names{"OLD"});
    component->LoadFields();
    EXPECT_EQ(component->Fields().Items(), kAll);
    EXPECT_FALSE(table->Active());
}

TEST_F(FieldsTypeTest, LoadFieldsWithoutATableLeavesFieldsAlone) {
    component->SetTable(nullptr);
    component->Fields().Assign(Names{"NIF", "X"});
    component->LoadFields();
    EXPECT_EQ(component->Fields().Items(), (Names{"NIF", "X"}));
}

// The two calls differ on failure: LoadFields has already emptied the list when the error comes,
// while SelectFields leaves the names as they were.
TEST_F(FieldsTypeTest, AReadErrorPassesOnWithFieldsEmptied) {
    table->SetTableName("Missing.dbf");
    component->Fields().Assign(Names{"NIF"});
    EXPECT_THROW(component->LoadFields(), data::DatabaseError);
    EXPECT_EQ(component->Fields().Count(), 0);

    component->Fields().Assign(Names{"NIF"});
    EXPECT_THROW(component->SelectFields(), data::DatabaseError);
    EXPECT_EQ(component->Fields().Items(), Names{"NIF"});
    // The error must come before a dialog exists, or at least leave none behind among the
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TfrmFields*>(w));
}

// The component must not keep a dangling pointer. Once the table is deleted, LoadFields acts as it
// does with no table set and keeps the names.
TEST_F(FieldsTypeTest, TableBecomesNoneWhenTheDatasetGoesFirst) {
    delete table;
    EXPECT_EQ(component->Table(), nullptr);
    component->Fields().Assign(Names{"NIF"});
    component->LoadFields();
    EXPECT_EQ(component->Fields().Items(), Names{"NIF"});
}

// The one case where a cancel still changes the component: an empty list is filled with the
// table's fields before the dialog shows, and cancelling does not undo that.
TEST_F(FieldsTypeTest, EmptyFieldsStartAllCurrentAndAreFilledEvenOnCancel) {
    selectFields({}, kAll, cancel);
    EXPECT_EQ(component->Fields().Items(), kAll);
}

TEST_F(FieldsTypeTest, KnownNamesAreSortedIntoTheListsAndOkTakesTheTablesSpelling) {
    const Names start{"nif", "NOMBRE", "NOFIELD"};
    for (auto close : {cancel, escape, closeBox}) {
        component->Fields().Assign(start);
        selectFields({"APELLIDOS", "PROVINCIA"}, {"NIF", "NOMBRE"}, [&](TfrmFields& d) {
            // Something is changed in the dialog before it is refused, so the unchanged names
            // prove that edits stay in the dialog until it is accepted.
            QTest::mouseClick(d.B1, Qt::LeftButton);
            close(d);
        });
        EXPECT_EQ(component->Fields().Items(), start);
    }
    // Accepting turns nif, NOMBRE, NOFIELD into NIF, NOMBRE: the table's spelling replaces the one
    // held, and a name the table lacks is dropped.
    selectFields({"APELLIDOS", "PROVINCIA"}, {"NIF", "NOMBRE"}, ok);
    EXPECT_EQ(component->Fields().Items(), (Names{"NIF", "NOMBRE"}));
    EXPECT_TRUE(component->Fields().Contains("nif"));
}

TEST_F(FieldsTypeTest, OkTakesTheCurrentListInTheOrderOfTheMoves) {
    component->Fields().Assign(Names{"NIF", "NOMBRE"});
    selectFields({"APELLIDOS", "PROVINCIA"}, {"NIF", "NOMBRE"}, [](TfrmFields& d) {
        // The current list goes from NIF, NOMBRE to NIF, NOMBRE, PROVINCIA, then NOMBRE,
        // PROVINCIA, and ends as NOMBRE, PROVINCIA, NIF. A moved name goes to the end, not back to
        // its table position.
        clickItem(d.L1, "PROVINCIA");
        QTest::mouseClick(d.B2, Qt::LeftButton);
        clickItem(d.L2, "NIF");
        QTest::mouseClick(d.B3, Qt::LeftButton);
        clickItem(d.L1, "NIF");
        QTest::mouseClick(d.B2, Qt::LeftButton);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    EXPECT_EQ(component->Fields().Items(), (Names{"NOMBRE", "PROVINCIA", "NIF"}));
}

TEST_F(FieldsTypeTest, WithoutATableTheNamesHeldAreOffered) {
    component->SetTable(nullptr);
    selectFields({}, {}, ok);
    EXPECT_EQ(component->Fields().Count(), 0);

    // With no table to compare against, the unknown name is offered too and nif keeps its lower
    // case.
    component->Fields().Assign(Names{"nif", "NOFIELD"});
    selectFields({}, {"nif", "NOFIELD"}, [](TfrmFields& d) {
        clickItem(d.L2, "NOFIELD");
        QTest::mouseClick(d.B3, Qt::LeftButton);
        ok(d);
    });
    EXPECT_EQ(component->Fields().Items(), Names{"nif"});
}

TEST_F(FieldsTypeTest, PersistsTheTableByNameAndTheFieldsInOrder) {
    component->Fields().Assign(kAll);
    const QByteArray doc = forms::writeDesign({component});
    EXPECT_NE(doc.indexOf("\"Table\": \"Table1\""), -1) << doc.toStdString();

    // A second tree with the same object names: the loaded reference has to resolve to the table
    // under other, not to the fixture's table of that name.
    QObject other;
    auto* table2 = new data::TTable(&other);
    table2->setObjectName("Table1");
    auto* loaded = new TFieldsType(&other);
    loaded->setObjectName("edDatos");
    forms::loadDesign(other, doc, forms::THandlerRegistry());
    EXPECT_EQ(loaded->Table(), table2);
    EXPECT_EQ(loaded->Fields().Items(), kAll);

    // A component left at its defaults writes no properties at all.
    TFieldsType fresh;
    fresh.setObjectName("fresh");
    const QJsonDocument written = QJsonDocument::fromJson(forms::writeDesign({&fresh}));
    EXPECT_TRUE(written["components"][0]["properties"].toObject().isEmpty());
}

TEST_F(FieldsTypeTest, ADesignOpensTheTableAfterNamingIt) {
    QObject other;
    auto* table2 = new data::TTable(&other);
    table2->setObjectName("Table1");
    // Active stands before the folder and file names here, yet the table can only open once both
    // are set, so the loader must apply it after them. The raw string is split to insert the
    // temporary path.
    const QByteArray doc = R"({"components": [{"name": "Table1", "properties": {
        "Active": true, "DatabaseName": ")" +
                           dir.path().toUtf8() + R"(",
        "TableName": "Clientes.dbf"}}]})";
    forms::loadDesign(other, doc, forms::THandlerRegistry());
    EXPECT_TRUE(table2->Active());
    EXPECT_EQ(table2->RecordCount(), 1);
}
