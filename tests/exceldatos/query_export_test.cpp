// The component over a query: the same worksheet as from the same records in a .dbf table.
#include <gtest/gtest.h>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "component_fixture.h"
#include "data/query.h"
#include "data/table.h"
#include "dbf_builder.h"

using namespace exceldatos;
using testing_support::ComponentTest;

namespace {

// Runs exports from different data sources through one component and turns each into a list of
// strings, so that two sources can be compared line by line.
class QueryExport : public ComponentTest {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void makeSqlite(const QString& path, const QStringList& statements) {
        {
            // The connection and its query live in an inner block because Qt wants no object using
            // a connection when removeDatabase drops it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fixture");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString& s : statements)
                ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("fixture");
    }

    // Every call the export made on the spreadsheet, then each cell as its type and text.
    std::vector<std::string> exportOf(data::TDataSet& table) {
        ed->SetFormaAper(xoActiveSheet);
        ed->SetConnected(true);
        // Cleared after connecting, so the list leaves out the calls that connecting makes, and a
        // second export starts without the cells of the first.
        excel.journal->clear();
        excel.cells.clear();
        ed->SetTable(&table);
        ed->LoadFields();
        ed->SetOptions(TExcelOpc(eoTitle) | eoTitleBar);
        ed->SetTitle("Clientes");
        ed->Export("");
        // EXPECT, since the ASSERT macros return without a value and this function returns one.
        EXPECT_EQ(ed->LastError(), "");
        std::vector<std::string> out = excel.calls();
        for (const auto& [rc, v] : excel.cells["sheet1.1"])
            out.push_back(std::to_string(rc.first) + "," + std::to_string(rc.second) + " " +
                          automation::typeName(v.type()) + " " + v.toString());
        return out;
    }

    // Deletes the directory with its files when the fixture goes, after the tables and queries,
    // which are locals of the tests.
    QTemporaryDir dir;
};

TEST_F(QueryExport, LayoutIsTheSameAsFromTheDbfTable) {
    // Text forms of the values inserted by SQL below: the empty EDAD and ALTA stand against NULL,
    // T and F against 1 and 0, and \xF1 is the single-byte ñ that must come out equal to the UTF-8
    // one.
    DbfBuilder()
        .field("NIF", 'C', 9)
        .field("EDAD", 'N', 3)
        .field("SALDO", 'N', 10, 2)
        .field("ALTA", 'D', 8)
        .field("SOCIO", 'L', 1)
        .field("NOMBRE", 'C', 20)
        .record({"1A", "30", "1234.50", "18500304", "T", "Ni\xF1o"})
        .record({"2B", "", "-0.25", "", "F", "Eva"})
        .write(dir.filePath("clientes.dbf").toStdString());
    makeSqlite(dir.filePath("clientes.db"),
               {"CREATE TABLE clientes (NIF VARCHAR(9), EDAD INTEGER, SALDO NUMERIC(10,2), "
                "ALTA DATE, SOCIO BOOLEAN, NOMBRE VARCHAR(20))",
                "INSERT INTO clientes VALUES ('1A', 30, 1234.5, '1850-03-04', 1, 'Niño')",
                "INSERT INTO clientes VALUES ('2B', NULL, -0.25, NULL, 0, 'Eva')"});

    data::TTable table;
    table.SetDatabaseName(dir.path());
    table.SetTableName(QStringLiteral("clientes.dbf"));
    table.Open();
    const std::vector<std::string> fromDbf = exportOf(table);

    data::TQuery query;
    // Here the database is the file itself, where the .dbf table takes its directory.
    query.SetDatabaseName(dir.filePath("clientes.db"));
    query.SetTableName(QStringLiteral("clientes"));
    query.Open();
    const std::vector<std::string> fromQuery = exportOf(query);

    // Not fatal, and the loop stops at the shorter list, so a difference in length still shows the
    // first lines that diverge.
    EXPECT_EQ(fromQuery.size(), fromDbf.size());
    for (size_t i = 0; i < std::min(fromQuery.size(), fromDbf.size()); ++i)
        EXPECT_EQ(fromQuery[i], fromDbf[i]) << i;
    // Guards against two equally wrong lists: title on row 1, header on row 2, so the first
    // record's EDAD is row 3, column 2.
    EXPECT_NE(std::find(fromQuery.begin(), fromQuery.end(), "3,2 Integer 30"), fromQuery.end());
    // Fails only for a query left open with its controls still disabled.
    EXPECT_FALSE(query.Active() && query.ControlsDisabled());
}

// A query's value that does not fit its column's type arrives as text and is written as text,
// where converting it by the field's type failed or wrote another number.
TEST_F(QueryExport, ValueThatDoesNotFitItsFieldStaysText) {
    // SQLite keeps a value its column type cannot convert without loss: 2.5 stays a real in the
    // INTEGER column and 'ayer' stays text in the DATE one.
    makeSqlite(dir.filePath("m.db"),
               {"CREATE TABLE m (n INTEGER, f DATE)", "INSERT INTO m VALUES (2.5, 'ayer')"});
    data::TQuery query;
    query.SetDatabaseName(dir.filePath("m.db"));
    query.SetSQL(QStringLiteral("SELECT n, f FROM m"));
    query.Open();
    const std::vector<std::string> out = exportOf(query);
    // The single record holds two misfits, one in each column.
    EXPECT_EQ(query.WarningCount(), 2);
    EXPECT_NE(std::find(out.begin(), out.end(), "3,1 String 2.5"), out.end());
    EXPECT_NE(std::find(out.begin(), out.end(), "3,2 String ayer"), out.end());
}

}  // namespace
