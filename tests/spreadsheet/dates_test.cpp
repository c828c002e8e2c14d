#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <string>

#include "app_fixture.h"
#include "file_readers.h"

using automation::Variant;

namespace {

class Dates : public testing_support::AppFixture {};

// A time just before midnight read as 23:59:59 in the variant's text, 23:59 in the viewer and
// as the next day in the .csv. Each text rounds to what it shows and carries into the next day;
// the workbook files keep the serial to the last bit.
TEST_F(Dates, JustBeforeMidnightIsTheNextDayInEveryTextAndExactInTheFiles) {
    const double serial = automation::dateTimeSerial(2024, 1, 15, 23, 59, 59.9996);
    ASSERT_LT(serial, automation::dateSerial(2024, 1, 16));
    EXPECT_EQ(Variant::date(serial).toString(), "2024-01-16");

    Variant sheet = addBook();
    sheet.put("Cells", 1, 1, Variant::date(serial));
    EXPECT_EQ(sheet.get("Cells", 1, 1).get("Text").toString(), "16/01/2024");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Variant book = app.get("ActiveWorkbook");
    const QString csv = dir.filePath("fin.csv");
    book.call("SaveAs", csv.toStdString());
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readLine().trimmed().toStdString(),
              "\xEF\xBB\xBF"
              "2024-01-16");  // after the byte order mark

    for (const char* name : {"fin.xlsx", "fin.xls"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(name);
        book.call("SaveAs", path.toStdString());
        const QJsonObject cell = writers::testing::readWithPython(path.toStdString(), "serial");
        EXPECT_TRUE(cell["date"].toBool());
        EXPECT_EQ(cell["v"].toDouble(), serial);
    }
}

}  // namespace
