// Fitted widths against LibreOffice's optimal widths for the same columns: ours at least
// LibreOffice's and at most 1.15 times it plus one character, in pixels at 96 dpi.
#include <gtest/gtest.h>

#include <QFile>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "app_fixture.h"
#include "file_readers.h"
#include "spreadsheet/workbook.h"

using automation::Variant;

namespace {

// One cell's content. A date uses both fields: the serial, such as 45657, goes into our cell, and
// the text "2024-12-31" goes into the JSON.
struct Value {
    const char* kind;  // text, number or date
    const char* text;
    double number = 0;
};

// One sheet column; the font applies to all of its cells, so a column tests one font with one or
// more values.
struct Column {
    const char* font;
    double size;
    bool bold;
    std::vector<Value> values;
};

class FittedWidths : public testing_support::AppFixture {};

TEST_F(FittedWidths, AreAtLeastLibreOfficesOptimalWidthAndNotMuchMore) {
    if (!writers::testing::sofficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    const Column columns[] = {
        {"Arial", 10, false, {{"text", "Ejemplo"}}},
        {"Arial", 10, true, {{"text", "APELLIDOS"}, {"text", "Gómez Fernández"}}},
        {"Arial", 18, false, {{"text", "Ejemplo"}}},
        {"Arial", 10, false, {{"text", "Peña Muñoz, José María de la Concepción"}}},
        {"Arial", 10, false, {{"number", "", 1234567.5}, {"number", "", -42.25}}},
        {"Arial", 10, false, {{"date", "2024-12-31", 45657}}},
        {"Courier New", 10, false, {{"text", "Fernández García"}}},
        {"Times New Roman", 12, true, {{"text", "WWWWWWWW"}, {"text", "iiiiiiiiiiiiii"}}},
        {"Arial", 8, false, {{"text", "x"}}},
        {"Verdana", 11, false, {{"text", "Provincia de Álava"}}},
    };
    Variant ws = addBook();
    QJsonArray json;
    // Sheet columns count from 1 and the array from 0, hence c - 1 below.
    for (int c = 1; c <= int(std::size(columns)); ++c) {
        const Column& col = columns[c - 1];
        QJsonArray cells;
        int r = 1;
        for (const Value& v : col.values) {
            if (std::string(v.kind) == "text")
                ws.put("Cells", r, c, v.text);
            else if (std::string(v.kind) == "number")
                ws.put("Cells", r, c, v.number);
            else
                ws.put("Cells", r, c, Variant::date(v.number));
            Variant font = ws.get("Cells", r, c).get("Font");
            font.put("Name", col.font);
            font.put("Size", col.size);
            font.put("Bold", col.bold);
            // Numbers travel as JSON numbers and the other kinds as text; the kind stored beside
            // the value tells a date from plain text.
            QJsonValue value =
                std::string(v.kind) == "number" ? QJsonValue(v.number) : QJsonValue(v.text);
            cells.append(QJsonArray{v.kind, value, col.font, col.size, col.bold});
            ++r;
        }
        // The fit has to follow the loop above: the width must reflect all the values and their
        // fonts, and it is read back straight afterwards.
        ws.get("Columns", c).call("AutoFit");
        json.append(QJsonObject{{"width", ws.get("Columns", c).get("ColumnWidth").toDouble()},
                                {"cells", cells}});
    }
    QTemporaryDir dir;
    QFile input(dir.filePath("columns.json"));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write(QJsonDocument(json).toJson());
    // Closing flushes the buffered JSON to disk, so the script started next reads the complete
    // file.
    input.close();

    QProcess python;
    python.start("/usr/bin/python3",
                 {QString(EXCELDATOS_SPREADSHEET_TESTS) + "/libreoffice_widths.py",
                  input.fileName(), dir.path()});
    // Waits up to five minutes (300000 ms); a script that fails to start also ends the test here,
    // before its exit code is read.
    ASSERT_TRUE(python.waitForFinished(300000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    double worst = 0;
    int compared = 0;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // A result line has three fields: column, our pixels, LibreOffice's pixels. Other output,
        // such as the empty piece after the last newline, is passed over.
        if (parts.size() != 3) continue;
        const double ours = parts[1].toDouble(), theirs = parts[2].toDouble();
        std::printf("column %s: ours %.1f px, LibreOffice's optimal %.1f px\n",
                    parts[0].constData(), ours, theirs);
        // Half a pixel of rounding is allowed below and 7 pixels, the one character, above: an
        // optimal width of 100 accepts ours from 99.5 to 122.
        EXPECT_GE(ours + 0.5, theirs) << "column " << line.toStdString();
        EXPECT_LE(ours, 1.15 * theirs + 7) << "column " << line.toStdString();
        worst = std::max(worst, ours / theirs);
        ++compared;
    }
    // Without this count, a script that printed nothing usable would pass, since the loop would
    // have compared no widths.
    EXPECT_EQ(compared, int(std::size(columns)));
    std::printf("worst ratio of our width to LibreOffice's optimal width: %.3f\n", worst);
}

}  // namespace
