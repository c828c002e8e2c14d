// The .ods writer against LibreOffice: Calc opens our file (through UNO, hidden) with the
// formatting, layout and view we wrote, and our package has the structure of the one LibreOffice
// writes for the same workbook.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <map>
#include <set>

#include "calc_fixture.h"
#include "file_readers.h"
#include "memory_workbook.h"
#include "writers/save.h"

namespace writers::testing {
namespace {

const auto* const kCalc = ::testing::AddGlobalTestEnvironment(new test_support::CalcEnvironment);

constexpr double kHundredthsOfMmPerInch = 2540;

// An export as the component makes it: a bold header with a thick bottom border, typed rows,
// set widths, a frozen header and an autofilter; and a second sheet, the active one.
MemoryWorkbook exportBook() {
    MemoryWorkbook book;
    CellStyle header;
    header.font = {"Times New Roman", 12, true, true, true, false, 0x0000FF};
    header.fillColorIndex = 6;  // yellow
    header.borders[static_cast<int>(Edge::Bottom)] = {LineStyle::Continuous, BorderWeight::Thick};
    const uint32_t bold = book.addStyle(header);
    CellStyle date;
    date.dateFormat = true;
    const uint32_t dated = book.addStyle(date);
    const int s = book.addSheet("Datos");
    const char* names[] = {"Nombre", "Importe", "Fecha", "Activo"};
    for (uint32_t col = 1; col <= 4; ++col) book.text(s, 1, col, names[col - 1], bold);
    for (uint32_t row = 2; row <= 6; ++row) {
        book.text(s, row, 1, "Fila " + std::to_string(row));
        book.number(s, row, 2, row * 1.25);
        book.date(s, row, 3, 45292 + row + (row % 2 ? 0.5 : 0), dated);
        book.boolean(s, row, 4, row % 2 == 0);
    }
    SheetLayout layout;
    layout.columns = {{1, 1, 20, true}, {2, 3, 12.5, true}};
    layout.rows = {{1, 18, true}};
    layout.frozenRows = 1;
    layout.autoFilter = CellArea{1, 1, 6, 4};
    book.setLayout(s, layout);
    const int other = book.addSheet("Resumen");
    book.text(other, 1, 1, "Total");
    book.number(other, 1, 2, 37.5);
    SheetLayout scrolled;
    scrolled.topRow = 40;
    scrolled.frozenRows = 2;
    scrolled.frozenCols = 1;
    book.setLayout(other, scrolled);
    book.setActive(other);
    return book;
}

TEST(OdsInCalc, OpensWithFormattingLayoutAndView) {
    REQUIRE_CALC();
    QTemporaryDir dir;
    const std::string path =
        saveWorkbookFile(exportBook(), QDir(dir.path()).filePath("export.ods").toStdString());
    const QJsonObject read = readOdsWithCalc(test_support::CalcProcess::shared().connection(),
                                             {path})[QString::fromStdString(path)]
                                 .toObject();
    ASSERT_FALSE(read.contains("error")) << read["error"].toString().toStdString();
    EXPECT_EQ(read["active"].toString(), "Resumen");
    const QJsonObject datos = read["sheets"][0].toObject();
    EXPECT_EQ(datos["freeze"].toString(), "A2");
    EXPECT_EQ(datos["filter"].toString(), "A1:D6");
    const QJsonObject header = datos["formatting"]["B1"].toObject();
    EXPECT_EQ(header["font"].toString(), "Times New Roman");
    EXPECT_EQ(header["size"].toDouble(), 12);
    EXPECT_TRUE(header["underline"].toBool());
    EXPECT_EQ(header["color"].toInt(), 0xFF0000);
    EXPECT_EQ(header["fill"].toInt(), 0xFFFF00);
    EXPECT_GT(header["bottom"].toInt(), datos["formatting"]["B2"]["bottom"].toInt());
    EXPECT_EQ(datos["formatting"]["B2"]["font"].toString(), "Arial");
    // Widths as the other files give them: the digits' pixels and the padding at 96 an inch.
    const double widths[] = {(140 + 5) / 96.0, (88 + 5) / 96.0, (88 + 5) / 96.0};
    for (int col = 0; col < 3; ++col) {
        EXPECT_NEAR(datos["widths"][col].toDouble(), widths[col] * kHundredthsOfMmPerInch, 3)
            << col;
    }
    EXPECT_NEAR(datos["heights"][0].toDouble(), 18 / 72.0 * kHundredthsOfMmPerInch, 3);
    std::map<std::string, QJsonArray> cells;
    for (const QJsonValue& c : datos["cells"].toArray())
        cells[std::to_string(c[0].toInt()) + "," + std::to_string(c[1].toInt())] = c.toArray();
    EXPECT_EQ(cells["1,2"], (QJsonArray{1, 2, "s", "Importe", true, true}));
    EXPECT_EQ(cells["3,2"][3].toDouble(), 3.75);
    EXPECT_EQ(cells["3,3"], (QJsonArray{3, 3, "d", 45295.5, false, false}));
    EXPECT_EQ(cells["2,4"], (QJsonArray{2, 4, "b", true, false, false}));
    const QJsonObject resumen = read["sheets"][1].toObject();
    EXPECT_EQ(resumen["freeze"].toString(), "B42");
}

}  // namespace
}  // namespace writers::testing

namespace writers::testing {
namespace {

// What a part of a package holds, read with Qt's XML reader: every element name, every
// element@attribute name, and per sheet each cell's type, value and text (repeats expanded).
struct PartContent {
    std::set<QString> elements;
    std::set<QString> attributes;
    std::map<QString, QString> rootAttributes;
    // "Sheet!row,col" -> "type value text"
    std::map<QString, QString> cells;
    // The value of an attribute on the elements that carry it, by element@attribute.
    std::map<QString, std::vector<QString>> values;
};

PartContent readPart(const std::string& xml) {
    PartContent part;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    QString sheet, cellKey, cellValue, text;
    int row = 0, col = 0, repeat = 1, paragraphs = 0;
    bool inCell = false, root = true;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QString name = reader.qualifiedName().toString();
            part.elements.insert(name);
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                const QString key = name + "@" + a.qualifiedName().toString();
                part.attributes.insert(key);
                part.values[key].push_back(a.value().toString());
                if (root) part.rootAttributes[a.qualifiedName().toString()] = a.value().toString();
            }
            root = false;
            const auto attribute = [&](const char* n) { return reader.attributes().value(n); };
            if (name == "table:table") {
                sheet = attribute("table:name").toString();
                row = 0;
            } else if (name == "table:table-row") {
                ++row;
                col = 0;
                const int rows = attribute("table:number-rows-repeated").toInt();
                if (rows > 1) row += rows - 1;
            } else if (name == "table:table-cell") {
                repeat = std::max(1, attribute("table:number-columns-repeated").toInt());
                ++col;
                const QString type = attribute("office:value-type").toString();
                inCell = !type.isEmpty();
                paragraphs = 0;
                text.clear();
                cellValue = type + " " + attribute("office:value").toString() +
                            attribute("office:date-value").toString() +
                            attribute("office:boolean-value").toString();
            } else if (name == "text:p" && inCell) {
                if (paragraphs++ > 0) text += "\n";
            } else if (name == "text:s" && inCell) {
                text += QString(std::max(1, attribute("text:c").toInt()), ' ');
            }
        } else if (reader.isCharacters() && inCell) {
            text += reader.text();
        } else if (reader.isEndElement() && reader.qualifiedName() == u"table:table-cell") {
            if (inCell) {
                const QString where =
                    sheet + "!" + QString::number(row) + "," + QString::number(col);
                part.cells[where] = cellValue + " " + text;
            }
            col += repeat - 1;
            inCell = false;
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return part;
}

std::string listed(const std::set<QString>& names) {
    std::string text;
    for (const QString& n : names) text += n.toStdString() + " ";
    return text;
}

// The package we write and the one LibreOffice writes for the same workbook (its conversion of
// our .xlsx): the same parts, values, vocabulary and view settings. The differences, each for a
// reason:
// - LibreOffice adds manifest.rdf, Configurations2/ and a thumbnail: no reader needs them;
// - its number, date and boolean cells carry the displayed text in text:p, and calcext:
//   value-type beside office:value-type (ODF 1.2 extended): ours carry the value alone, which
//   Calc and odfpy read (the text would double content.xml);
// - it writes font-face declarations and Asian and complex-script font properties, print
//   ranges, page layouts and master pages, and the named styles of its own catalogue: ours
//   name the family on each style and keep the one Default style;
// - it reads booleans of .xlsx as the formula TRUE() or FALSE(): ours are boolean values;
// - headless, it writes no view in settings.xml (ours has each sheet's frozen panes, as Calc's
//   view writes them; OdsInCalc.OpensWithFormattingLayoutAndView reads them back);
// - its date style for the short date of .xlsx is month/day/year; ours is the same with
//   number:automatic-order, so that the reader's locale orders it, as the .xlsx format does;
// - it quotes a sheet name in a range address only when it must; ours always are.
TEST(OdsStructure, MatchesWhatLibreOfficeWrites) {
    if (!sofficeAvailable()) GTEST_SKIP() << "soffice is not installed";
    QTemporaryDir dir;
    const MemoryWorkbook book = exportBook();
    const std::string ours =
        saveWorkbookFile(book, QDir(dir.path()).filePath("ours.ods").toStdString());
    const std::string xlsx =
        saveWorkbookFile(book, QDir(dir.path()).filePath("theirs.xlsx").toStdString());
    // A profile of its own: a LibreOffice of another test may hold the user's.
    const QString out = QDir(dir.path()).filePath("lo");
    QProcess convert;
    convert.start(
        "soffice",
        {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("perfil")).toString(),
         "--headless", "--convert-to", "ods", "--outdir", out, QString::fromStdString(xlsx)});
    convert.waitForFinished(300000);
    const std::string theirs = QDir(out).filePath("theirs.ods").toStdString();
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(theirs)));

    const std::vector<std::string> ourMembers = zipMembers(ours), theirMembers = zipMembers(theirs);
    ASSERT_FALSE(ourMembers.empty());
    EXPECT_EQ(ourMembers.front(), "mimetype");
    EXPECT_EQ(theirMembers.front(), "mimetype");
    for (const std::string& member : ourMembers) {
        EXPECT_NE(std::find(theirMembers.begin(), theirMembers.end(), member), theirMembers.end())
            << member;
    }
    EXPECT_EQ(zipMember(ours, "mimetype"), zipMember(theirs, "mimetype"));

    const PartContent content = readPart(zipMember(ours, "content.xml"));
    const PartContent reference = readPart(zipMember(theirs, "content.xml"));
    EXPECT_EQ(content.rootAttributes.at("office:version"),
              reference.rootAttributes.at("office:version"));
    // Every value as LibreOffice has it, booleans apart, and no displayed text with a value.
    for (const auto& [where, value] : reference.cells) {
        if (value.startsWith("boolean") || where.endsWith(",4")) continue;
        const QString expected =
            value.startsWith("string") ? value : value.section(' ', 0, 1) + " ";
        EXPECT_EQ(content.cells.count(where) ? content.cells.at(where) : QString(), expected)
            << where.toStdString();
    }
    for (const auto& [where, value] : content.cells) {
        if (where.endsWith(",4") && where != "Datos!1,4") {
            EXPECT_TRUE(value.startsWith("boolean ")) << where.toStdString();
        }
    }
    // Our vocabulary, of content.xml and styles.xml together (LibreOffice keeps its data styles
    // in the one, ours are in the other), is LibreOffice's but for the differences above.
    const std::set<QString> differences = {
        "number:boolean-style",
        "number:boolean",
        "number:boolean-style@style:name",
        "table:table-cell@office:boolean-value",
        "number:date-style@number:automatic-order",
        "style:text-properties@fo:font-family",
    };
    const PartContent styles = readPart(zipMember(ours, "styles.xml"));
    const PartContent theirStyles = readPart(zipMember(theirs, "styles.xml"));
    std::set<QString> unknown;
    for (const auto* names :
         {&content.elements, &content.attributes, &styles.elements, &styles.attributes}) {
        for (const QString& name : *names) {
            if (!reference.elements.count(name) && !reference.attributes.count(name) &&
                !theirStyles.elements.count(name) && !theirStyles.attributes.count(name) &&
                !differences.count(name))
                unknown.insert(name);
        }
    }
    EXPECT_TRUE(unknown.empty()) << "not in LibreOffice's package: " << listed(unknown);
    // The filter's range, which we always quote and LibreOffice quotes when it must.
    EXPECT_EQ(QString(content.values.at("table:database-range@table:target-range-address").at(0))
                  .remove('\''),
              reference.values.at("table:database-range@table:target-range-address").at(0));
    EXPECT_EQ(content.values.at("table:database-range@table:display-filter-buttons"),
              reference.values.at("table:database-range@table:display-filter-buttons"));
    EXPECT_EQ(content.values.at("table:table@table:name"),
              reference.values.at("table:table@table:name"));
    // The date style shows what LibreOffice shows for the short date of the .xlsx file.
    EXPECT_EQ(
        styles.elements.count("number:date-style") + content.elements.count("number:date-style"),
        1u);
    for (const char* part : {"meta.xml", "META-INF/manifest.xml"}) {
        const PartContent mine = readPart(zipMember(ours, part));
        const PartContent lo = readPart(zipMember(theirs, part));
        unknown.clear();
        for (const QString& a : mine.attributes)
            if (!lo.attributes.count(a)) unknown.insert(a);
        EXPECT_TRUE(unknown.empty())
            << part << ": attributes LibreOffice does not write: " << listed(unknown);
    }
}

}  // namespace
}  // namespace writers::testing
