// The .xlsx writer: exact values, text escapes, the layout elements, and the package against
// the one libxlsxwriter writes for the same workbook.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <bit>
#include <cfloat>
#include <cmath>
#include <map>
#include <set>

#include "container_check.h"
#include "file_readers.h"
#include "memory_workbook.h"
#include "writers/save.h"
#include "xlsxwriter_reference.h"
#include "xml_out.h"

namespace writers::testing {
namespace {

// A temporary directory for one workbook or test, deleted with everything in it when the object
// goes out of scope. Files have to be read before then.
class Folder {
  public:
    std::string path(const std::string& name) const {
        return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
    }
    QStringList entries() const {
        // Hidden files are listed too, so a temporary file left behind by a failed save also makes
        // the folder count as not empty.
        return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

  private:
    QTemporaryDir dir_;
};

// Saves the book as .xlsx and checks the container: our own reading of the zip and unzip's.
std::string saveXlsx(const MemoryWorkbook& book, const Folder& folder, const std::string& name) {
    const std::string path = saveWorkbookFile(book, folder.path(name));
    // checkXlsx answers with a text, and an empty one means it found nothing wrong. Both checks
    // are non-fatal, so the path is returned and the calling test goes on even when one fails.
    EXPECT_EQ(hardening::checkXlsx(readFile(path), book.sheetCount()), "");
    EXPECT_TRUE(unzipTest(path));
    return path;
}

// The text of a cell as spreadsheet programs read it: _xHHHH_ decoded.
std::string decodeEscapes(const QString& stored) {
    static const QRegularExpression escape("_x([0-9A-Fa-f]{4})_");
    QString text;
    qsizetype from = 0;
    // Matches run from left to right without overlapping, and decoded text is not searched again.
    // That is what makes an escaped underscore work: in _x005F_x0041_ the first seven characters
    // become an underscore, the remaining x0041_ has no leading underscore to match, and the
    // result is the literal _x0041_.
    for (auto it = escape.globalMatch(stored); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        text += stored.mid(from, match.capturedStart() - from);
        // Four hex digits give one UTF-16 unit, which is what a QChar holds.
        text += QChar(static_cast<char16_t>(match.captured(1).toUInt(nullptr, 16)));
        from = match.capturedEnd();
    }
    // The text after the last match, or the whole text when nothing matched.
    return (text + stored.mid(from)).toStdString();
}

// The inline texts of a sheet part by cell reference, as stored.
std::map<std::string, QString> storedTexts(const std::string& xml) {
    std::map<std::string, QString> texts;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::string cell;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) continue;
        // The cell element opens before the text inside it, so the reference kept here belongs to
        // the next text read.
        if (reader.name() == u"c") cell = reader.attributes().value("r").toString().toStdString();
        // The escapes stay undecoded, so that a test can look at the stored form as well as at its
        // meaning.
        if (reader.name() == u"t") texts[cell] = reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return texts;
}

// ---- Values ----

// Numbers went out with 16 significant digits: 0.30000000000000004 came back as 0.3. Every
// double now reads back bit for bit.
TEST(XlsxValues, NumbersLostDigitsPastTheSixteenth) {
    // Chosen for the edges of a double: 4.9e-324 is the smallest one above zero, DBL_MIN the
    // smallest with full precision and DBL_MAX the largest. 0.1 + 0.2 needs 17 significant digits,
    // as 16 would turn it into 0.3.
    const double numbers[] = {0.1 + 0.2,
                              4.9e-324,
                              DBL_MIN,
                              0.0,
                              -0.0,
                              9007199254740993.0,  // 2^53 + 1 as a double: 2^53
                              DBL_MAX,
                              -DBL_MAX,
                              1e-300,
                              123456789012345680000.0,
                              1.0 / 3,
                              -2.5e-10,
                              42,
                              -7,
                              1e15 + 0.3,
                              2.0 / 3 * 1e-5};
    MemoryWorkbook book;
    const int s = book.addSheet("Números");
    uint32_t row = 1;
    // One number a row in column A, so numbers[r - 1] is found again in row r.
    for (double n : numbers) book.number(s, row++, 1, n);
    book.boolean(s, 1, 2, true);
    book.boolean(s, 2, 2, false);
    book.date(s, 1, 3, 45292.0 + 1.0 / 3);  // a moment that needs every digit
    book.date(s, 2, 3, 0.5);                // a time of day alone
    Folder folder;
    const std::string path = saveXlsx(book, folder, "numeros.xlsx");
    const QJsonArray cells = readWithPython(path)["sheets"][0]["cells"].toArray();
    std::map<std::pair<int, int>, QJsonObject> read;
    // Keyed by row and column, so the checks do not depend on the order in which the reader lists
    // the cells.
    for (const QJsonValue& c : cells) read[{c["r"].toInt(), c["c"].toInt()}] = c.toObject();
    for (uint32_t r = 1; r <= std::size(numbers); ++r) {
        const double want = numbers[r - 1];
        // Looking up a missing cell inserts an empty object, whose type is an empty text; the next
        // check then fails instead of the test crashing.
        const QJsonObject& got = read[std::pair(int(r), 1)];
        EXPECT_EQ(got["t"].toString(), "n") << want;
        // Qt's JSON reading drops the sign of zero: -0 is checked in the stored text below.
        const double value = got["v"].toDouble();
        // Comparing bits is stricter than ==, which would accept 0.0 for -0.0. As the sign of zero
        // is lost in the JSON, both zeros are expected as +0.0 here.
        EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(want == 0 ? 0.0 : want))
            << "row " << r << ": wrote " << want << ", read " << value;
    }
    const auto boolean = [&](int r) { return read[std::pair(r, 2)]; };
    EXPECT_EQ(boolean(1)["t"].toString(), "b");
    EXPECT_TRUE(boolean(1)["v"].toBool());
    EXPECT_FALSE(boolean(2)["v"].toBool());
    // Dates keep their serials exactly too: openpyxl rounds its moments, so the stored text is
    // compared.
    const std::string sheet = zipMember(path, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("<v>0.30000000000000004</v>"), std::string::npos);
    // A5 is the fifth number, -0.0. Its sign has to show in the text of the file, since the JSON
    // cannot carry it.
    EXPECT_NE(sheet.find("<c r=\"A5\"><v>-0.0</v>"), std::string::npos);
    // The shortest digits that read back as the double 45292 + 1/3; one digit fewer would be
    // another moment.
    EXPECT_NE(sheet.find("<v>45292.333333333336</v>"), std::string::npos);
    EXPECT_NE(sheet.find("<v>0.5</v>"), std::string::npos);
    // A date is stored as a plain number, so the reader reports type d only if the cell's number
    // format is a date format.
    EXPECT_EQ(read[std::pair(1, 3)]["t"].toString(), "d");
}

// A number the file cannot hold made a file no reader opens ("NAN" as a cell's value): the save
// fails naming the cell and writes nothing.
TEST(XlsxValues, InfiniteOrUndefinedNumberIsAnErrorAndWritesNothing) {
    const struct {
        CellKind kind;
        double value;
    } cases[] = {{CellKind::Number, NAN},
                 {CellKind::Number, INFINITY},
                 {CellKind::Number, -INFINITY},
                 {CellKind::Date, NAN}};
    for (const auto& c : cases) {
        MemoryWorkbook book;
        const int s = book.addSheet("Hoja1");
        // A valid cell comes first, so the error has to name the cell that is wrong and not simply
        // the first one.
        book.number(s, 1, 1, 1);
        // The value is set on the cell itself, so the same line serves numbers and dates. Row 2,
        // column 3 is the C2 of the message.
        book.put(s, 2, 3, c.kind).number = c.value;
        Folder folder;
        const std::string path = folder.path("infinito.xlsx");
        try {
            saveWorkbookFile(book, path);
            // Reached only when the save did not throw. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "saved " << c.value;
        } catch (const WriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot save the workbook as '" + path +
                                                 "': cell C2 of sheet 'Hoja1': the number is "
                                                 "infinite or undefined.");
        }
        EXPECT_TRUE(folder.entries().isEmpty());
    }
}

// ---- Texts ----

const std::string kTexts[] = {
    "_x0041_",
    "x_x000D_y",
    "_x005F_",
    "_x005f_x0041_",
    "_x0041__x0042_",
    "_x",
    "_x00",
    "_x004_",
    "_xGHIJ_",
    "a_x0041",
    "dos\r\nlíneas\rcr",
    "uno\ndos",
    "\tcon tabulador",
    "control\x01\x1F fin",
    "&<>\"' y ]]>",
    "  blancos delante y detrás  ",
    " ",
    "\n",
    "emoji 😀 𝄞",
    "fin \xEF\xBF\xBE y \xEF\xBF\xBF",
    "casi \xEF\xBF\xBD",
};

// Text that looked like the format's character escape (_x0041_, x_x000D_y) was written as it
// was, and readers decoded it into other text; control characters and carriage returns need
// the escape to survive at all.
TEST(XlsxText, EscapeLookalikesWereDecodedIntoOtherText) {
    MemoryWorkbook book;
    const int s = book.addSheet("Textos");
    uint32_t row = 1;
    // One text a row in column A, so the place in kTexts gives the cell's reference.
    for (const std::string& text : kTexts) book.text(s, row++, 1, text);
    Folder folder;
    const std::string path = saveXlsx(book, folder, "textos.xlsx");
    const auto stored = storedTexts(zipMember(path, "xl/worksheets/sheet1.xml"));
    const QJsonArray cells = readWithPython(path)["sheets"][0]["cells"].toArray();
    // The loop below takes cells by position, which works only if each text came back as a cell,
    // including the one that is a single blank.
    ASSERT_EQ(cells.size(), qsizetype(std::size(kTexts)));
    row = 1;
    for (const std::string& text : kTexts) {
        const std::string ref = "A" + std::to_string(row);
        // Has to stop the test, because at() below would throw for a missing reference.
        ASSERT_TRUE(stored.count(ref)) << ref;
        // The text is checked in two ways: decoded here from the stored XML, and on the next line
        // as the Python reader sees it.
        EXPECT_EQ(decodeEscapes(stored.at(ref)), text) << ref;
        EXPECT_EQ(cells[int(row - 1)]["v"].toString().toStdString(), text) << ref;
        ++row;
    }
    // 005F is the code of the underscore. Escaping just the leading one is enough to keep the rest
    // from being read as the letter A.
    EXPECT_EQ(stored.at("A1"), "_x005F_x0041_");
}

// The sheet XML goes to the zip in chunks: where a chunk ends does not change a byte.
TEST(XlsxText, ChunkBoundariesChangeNoByte) {
    // Writes the same content through a buffer of the given capacity and joins the chunks it hands
    // out, so results for different capacities can be compared directly.
    auto write = [](size_t capacity) {
        std::string bytes;
        XmlOut out([&](std::string_view chunk) { bytes.append(chunk); }, capacity);
        // The rounds go through one writer, so the same texts come up again at other offsets in
        // the buffer, and the boundaries fall in other places within them.
        for (int round = 0; round < 3; ++round) {
            for (const std::string& text : kTexts) {
                out.raw("<t>");
                out.cellText(text);
                out.number(0.1 + round);
                out.attribute(text);
            }
            // Each ampersand becomes the five characters of its entity, 25000 in all. One text
            // thus runs over many chunks at the small capacities tried below.
            out.cellText(std::string(5000, '&'));
        }
        // Hands out what is still in the buffer; without it the end of the text would be missing
        // from bytes.
        out.flush();
        return bytes;
    };
    const std::string whole = write(XmlOut::kDefaultCapacity);
    for (size_t capacity : {64, 100, 1000}) EXPECT_EQ(write(capacity), whole) << capacity;
}

// ---- Layout ----

SheetLayout exportLayout() {
    // Used by the layout test and by the structure comparison. Its numbers are picked so that the
    // results are easy to tell apart: three frozen rows and one column make B4 the first cell that
    // scrolls, and the filter covers rows 3 to 5 of columns 1 to 4, A3:D5.
    SheetLayout layout;
    layout.columns = {{1, 1, 12, true}, {2, 4, 30, true}};
    // Row 7 lies below the cells the layout test writes, so its height has to be stored on a row
    // without any.
    layout.rows = {{1, 30, true}, {2, 18.75, true}, {7, 40, true}};
    layout.frozenRows = 3;
    layout.frozenCols = 1;
    layout.autoFilter = CellArea{3, 1, 5, 4};
    return layout;
}

// The layout a source sets is in the file where readers find it; a sheet without one has none
// of its elements.
TEST(XlsxLayout, LayoutElementsAreWrittenWhenSet) {
    MemoryWorkbook book;
    const int plain = book.addSheet("Sin diseño");
    // The quotes in the name are there for the filter's defined name, where a quoted sheet name
    // has to double them.
    const int laid = book.addSheet("Con 'diseño' y filtro");
    book.text(plain, 1, 1, "nada");
    for (uint32_t r = 1; r <= 5; ++r) {
        for (uint32_t c = 1; c <= 4; ++c) book.number(laid, r, c, r * 10 + c);
    }
    book.setLayout(laid, exportLayout());
    Folder folder;
    const std::string path = saveXlsx(book, folder, "diseno.xlsx");
    const QJsonObject read = readWithPython(path, "layout");
    const QJsonObject first = read["sheets"][0].toObject();
    const QJsonObject second = read["sheets"][1].toObject();
    EXPECT_EQ(first["freeze"].toString(), "");
    EXPECT_EQ(first["filter"].toString(), "");
    EXPECT_TRUE(first["widths"].toObject().isEmpty());
    EXPECT_TRUE(first["heights"].toObject().isEmpty());
    EXPECT_EQ(second["freeze"].toString(), "B4");
    EXPECT_EQ(second["filter"].toString(), "A3:D5");
    const QJsonObject widths = second["widths"].toObject();
    // The file stores the width with its padding. With digits 7 pixels wide and 5 pixels of
    // padding, 12 becomes (12 * 7 + 5) / 7 = 12.714..., cut down to a multiple of 1/256:
    // 12.7109375.
    EXPECT_NEAR(widths["A"].toDouble(), 12.7109375, 1e-9);
    EXPECT_NEAR(widths["B"].toDouble(), 30.7109375, 1e-9);
    const QJsonObject heights = second["heights"].toObject();
    // The exact list of keys shows that rows without a set height are not given one.
    EXPECT_EQ(heights.keys(), (QStringList{"1", "2", "7"}));
    EXPECT_EQ(heights["2"].toDouble(), 18.75);
    EXPECT_EQ(heights["7"].toDouble(), 40);
    // The filter's defined name, which openpyxl keeps to itself, in the workbook part.
    const std::string workbook = zipMember(path, "xl/workbook.xml");
    // localSheetId counts sheets from 0, so 1 is the second sheet.
    EXPECT_NE(workbook.find("<definedNames><definedName name=\"_xlnm._FilterDatabase\" "
                            "localSheetId=\"1\" hidden=\"1\">'Con ''diseño'' y filtro'!$A$3:$D$5"
                            "</definedName></definedNames>"),
              std::string::npos)
        << workbook;
    const std::string plainXml = zipMember(path, "xl/worksheets/sheet1.xml");
    for (const char* element : {"<cols", "<pane", "topLeftCell", "<autoFilter", "customHeight"}) {
        EXPECT_EQ(plainXml.find(element), std::string::npos) << element;
    }
}

// ---- Structure against libxlsxwriter ----

// An XML part as the sequence of its elements, each with the names of its attributes.
std::vector<std::string> elements(const std::string& xml) {
    // An entry is the element's name followed by its attribute names, such as "c r s" for a cell
    // with a reference and a style. Values and texts are left out, so two parts match when their
    // elements come in the same order with the same attributes.
    std::vector<std::string> out;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) continue;
        // A set sorts the names, so the order in which a writer puts its attributes does not
        // matter.
        std::set<std::string> names;
        for (const QXmlStreamAttribute& a : reader.attributes())
            names.insert(a.qualifiedName().toString().toStdString());
        std::string entry = reader.qualifiedName().toString().toStdString();
        for (const std::string& name : names) entry += " " + name;
        out.push_back(entry);
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return out;
}

// What our packages hold differently from libxlsxwriter's, on purpose, as edits of its parts'
// text applied in order before the elements are compared.
struct Difference {
    // A regular expression; each match is removed from the text. Matches of [^>]* cannot run past
    // the end of a tag, so a pattern takes out one element and leaves its neighbours.
    const char* pattern;
    const char* reason;
};
// The first pattern removes just an attribute, and its element stays to be compared. The second
// looks for theme in small letters, so it does not match defaultThemeVersion and takes that
// element away.
const Difference kDifferences[] = {
    {" defaultThemeVersion=\"[0-9]+\"", "no theme part (xl/theme/): no reader we know needs it"},
    {"<[A-Za-z]+ [^>]*theme[^>]*/>",
     "no theme part: no content type, relationship or theme colour refers to one (a font's "
     "colour is unset when it is the automatic one)"},
    {"<family val=\"[0-9]+\"/>", "a font family of our own for any font name would be a guess"},
};

std::string withoutDifferences(const std::string& xml) {
    QString text = QString::fromStdString(xml);
    for (const Difference& d : kDifferences) text.remove(QRegularExpression(d.pattern));
    return text.toStdString();
}

// The name ends up in the name of the test, where googletest accepts letters, digits and
// underscores, and each name once. build fills an empty book.
struct StructureCase {
    const char* name;
    void (*build)(MemoryWorkbook&);
};

void emptyWorkbook(MemoryWorkbook& book) {
    book.addSheet("Hoja1");
}

void typedWorkbook(MemoryWorkbook& book) {
    const int s = book.addSheet("Datos");
    book.text(s, 1, 1, "texto");
    // Blanks, tabs and line ends at the edge of a text call for the xml:space attribute, and the
    // comparison sees attribute names.
    book.text(s, 1, 3, " con blancos ");
    book.text(s, 1, 4, "\tcon tabulador");
    book.text(s, 1, 5, "línea\n");
    book.number(s, 1, 2, 1.5);
    book.boolean(s, 2, 1, true);
    book.date(s, 2, 2, 45292);
    // Cells without value: written only with a format of their own.
    book.text(s, 4, 1, "");
    // Without a format this cell should leave no trace in the file, unlike the bordered one added
    // next.
    book.put(s, 4, 2, CellKind::Empty);
    book.put(s, 3, 3, CellKind::Empty, book.addStyle([] {
        CellStyle c;
        c.borders[int(Edge::Bottom)] = {LineStyle::Continuous, BorderWeight::Thick};
        return c;
    }()));
    // Style 1 is the border style added just above, so this empty text has a format and is written
    // as a blank cell.
    book.text(s, 5, 1, "", 1);
}

void styledWorkbook(MemoryWorkbook& book) {
    book.addSheet("Primera");
    const int second = book.addSheet("Segunda");
    book.addSheet("Tercera");
    CellStyle title;
    title.font = {"Times New Roman", 18, true, true, true, true, 0x0000FF};
    CellStyle header;
    header.font.bold = true;
    header.fillColorIndex = 15;
    header.borders[int(Edge::Bottom)] = {LineStyle::Continuous, BorderWeight::Thick};
    header.borders[int(Edge::Left)] = {LineStyle::Dash, BorderWeight::Medium};
    CellStyle date;
    date.dateFormat = true;
    date.fillColorIndex = 6;
    const uint32_t styles[] = {book.addStyle(title), book.addStyle(header), book.addStyle(date)};
    for (int s = 0; s < 3; ++s) {
        book.text(s, 1, 1, "Título", styles[0]);
        book.text(s, 2, 1, "Cabecera", styles[1]);
        book.date(s, 3, 1, 45000, styles[2]);
        // A number with a date style: the cell is a plain number, yet its format is the date one,
        // the same as for the date beside it.
        book.number(s, 3, 2, 7, styles[2]);
    }
    // The middle sheet is made active, so a writer that simply marks the first sheet gives a
    // different structure.
    book.setActive(second);
}

void laidOutWorkbook(MemoryWorkbook& book) {
    styledWorkbook(book);
    SheetLayout layout = exportLayout();
    // The reference writer leaves row heights out, so they are dropped here to keep the two files
    // comparable.
    layout.rows.clear();
    book.setLayout(1, layout);
    // The third sheet freezes rows only and has no filter. With the first sheet left plain, the
    // book covers no layout, a full one and a partial one.
    layout.frozenCols = 0;
    layout.autoFilter.reset();
    book.setLayout(2, layout);
}

const StructureCase kStructures[] = {
    {"empty", emptyWorkbook},
    {"laidOut", laidOutWorkbook},
    {"typed", typedWorkbook},
    {"styled", styledWorkbook},
};

class Structure : public ::testing::TestWithParam<StructureCase> {};

TEST_P(Structure, PartsAndElementsMatchLibxlsxwriter) {
    MemoryWorkbook book;
    GetParam().build(book);
    Folder folder;
    const std::string ours = saveXlsx(book, folder, "nuestro.xlsx");
    const std::string theirs = folder.path("referencia.xlsx");
    // Without a reference file there is nothing to compare, so the test ends here.
    ASSERT_TRUE(writeWithLibxlsxwriter(book, theirs));

    std::vector<std::string> ourParts = zipMembers(ours), theirParts = zipMembers(theirs);
    // Sorted because the order of the parts inside the zip is not part of the comparison.
    std::sort(ourParts.begin(), ourParts.end());
    std::sort(theirParts.begin(), theirParts.end());
    // The theme is the one part expected to be missing from our package, so it is taken out before
    // the lists are compared.
    std::erase_if(theirParts, [](const std::string& p) { return p.starts_with("xl/theme/"); });
    EXPECT_EQ(ourParts, theirParts);
    for (const std::string& part : ourParts) {
        SCOPED_TRACE(part);
        // The differences are removed from their part alone. If ours began to write one of those
        // elements, the comparison would fail.
        EXPECT_EQ(elements(zipMember(ours, part)),
                  elements(withoutDifferences(zipMember(theirs, part))));
    }
}

// Names the tests after their cases, so a failure reads as .../laidOut and not as a number.
INSTANTIATE_TEST_SUITE_P(Workbooks, Structure, ::testing::ValuesIn(kStructures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Sheet names and numbers the file cannot hold ----

TEST(XlsxFile, SheetNamesAFileCannotHoldAreRefused) {
    // The limit is 31 characters, so 32 is one too many. A quote is refused at either end of a
    // name, and two names that differ only in case count as the same, also beyond ASCII. In each
    // case the last name is the one refused, which the message check relies on.
    const std::vector<std::vector<std::string>> cases = {
        {""},
        {std::string(32, 'x')},
        {"a[b"},
        {"a:b"},
        {"'cita"},
        {"cita'"},
        {"Hoja", "HOJA"},
        {"Ñandú", "ñandú"},
    };
    for (const auto& names : cases) {
        MemoryWorkbook book;
        for (const std::string& name : names) book.addSheet(name);
        Folder folder;
        const std::string path = folder.path("nombres.xlsx");
        try {
            saveWorkbookFile(book, path);
            ADD_FAILURE() << "saved a sheet named '" << names.back() << "'";
        } catch (const WriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot save the workbook as '" + path +
                                                 "': the sheet name '" + names.back() +
                                                 "' is not valid.");
        }
        EXPECT_TRUE(folder.entries().isEmpty());
    }
    // The other side of the same limits: exactly 31 characters, and quotes inside the name.
    MemoryWorkbook longest;
    longest.addSheet(std::string(31, 'x'));
    longest.addSheet("dentro 'vale' sí");
    Folder folder;
    EXPECT_NO_THROW(saveWorkbookFile(longest, folder.path("largo.xlsx")));
}

}  // namespace
}  // namespace writers::testing
