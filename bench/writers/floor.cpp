// The least work an export of a dBase table to .xlsx needs: the records read as the data layer
// reads them, the sheet XML our .xlsx writer makes for the export's --plain layout written
// straight from them, and deflated by our zip writer at its level on its workers. No component,
// automation or spreadsheet, no cell store, no other part of the workbook: the archive written
// holds the sheet alone.
//   bench_floor TABLE.dbf OUT.zip
// The sheet's bytes equal xl/worksheets/sheet1.xml of
//   exceldatos-export -t Clientes -c "Todas las provincias" --font Arial,10 --plain TABLE OUT
// (bench/floor.sh checks it before it measures).
#include <cstdio>
#include <exception>
#include <string>

#include "data/code_page.h"
#include "data/dbf_file.h"
#include "field_codec.h"
#include "style_mapping.h"
#include "temp_file.h"
#include "xlsx_sheet.h"
#include "xml_out.h"
#include "zip_writer.h"

namespace {

// The export layout: the title and the condition in rows 1 and 2 (18-point font, in their
// cell format 1), the field names in row 3 (format 2), the records from row 4 (data cells in the
// default format, dates in format 3), as the tool's styles part numbers them.
constexpr uint32_t kTitleFormat = 1;
constexpr uint32_t kHeaderFormat = 2;
constexpr uint32_t kDateFormat = 3;
constexpr uint32_t kFirstRecordRow = 4;
constexpr double kTitleRowHeight = 21.75;

void writeValue(writers::SheetXml& xml, uint32_t row, uint32_t col,
                const automation::Variant& value) {
    switch (value.type()) {
        case automation::VarType::String:
            if (!value.asString().empty()) xml.text(row, col, 0, value.asString());
            break;
        case automation::VarType::Integer:
            xml.number(row, col, 0, value.asInt());
            break;
        case automation::VarType::Double:
            xml.number(row, col, 0, value.asDouble());
            break;
        case automation::VarType::Date:
            xml.number(row, col, kDateFormat, writers::fileDateSerial(value.asDate()));
            break;
        case automation::VarType::Boolean:
            xml.boolean(row, col, 0, value.asBool());
            break;
        default:
            break;
    }
}

void writeSheet(const data::DbfFile& table, const data::CodePage& codePage,
                writers::ZipWriter& zip) {
    const data::DbfLayout& layout = table.layout();
    const auto fields = static_cast<uint32_t>(layout.fields.size());
    const int64_t records = table.visibleCount();
    writers::SheetLayout sheet;
    sheet.rows = {{1, kTitleRowHeight, false, 0}, {2, kTitleRowHeight, false, 0}};
    zip.beginPart("xl/worksheets/sheet1.xml");
    writers::XmlOut out([&](std::string_view bytes) { zip.write(bytes); });
    writers::SheetXml xml(out, sheet, static_cast<uint32_t>(records) + kFirstRecordRow - 1, fields,
                          true, [](uint32_t) { return 0u; });
    xml.begin();
    xml.text(1, 1, kTitleFormat, "Clientes");
    xml.text(2, 1, kTitleFormat, "Todas las provincias");
    for (uint32_t c = 0; c < fields; ++c)
        xml.text(3, c + 1, kHeaderFormat, layout.fields[c].def.Name);
    data::RecordBlock block;
    data::DecodeNote note;
    for (int64_t r = 1; r <= records; ++r) {
        const char* record = table.record(table.physical(r), block);
        const auto row = static_cast<uint32_t>(r) + kFirstRecordRow - 1;
        for (uint32_t c = 0; c < fields; ++c) {
            const data::DbfField& f = layout.fields[c];
            const std::string_view bytes(record + f.offset, static_cast<size_t>(f.length));
            writeValue(xml, row, c + 1, data::FieldCodec::decode(f, bytes, codePage, note));
        }
    }
    xml.end();
    out.flush();
    zip.endPart();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TABLE.dbf OUT.zip\n", argv[0]);
        return 2;
    }
    try {
        data::DbfFile table(argv[1], true);
        const data::CodePage codePage(
            data::CodePage::forLanguageDriver(table.layout().languageDriver));
        table.decodeNames(codePage);
        writers::TempFile temp(argv[2]);
        writers::ZipWriter zip(temp);
        writeSheet(table, codePage, zip);
        zip.finish();
        temp.commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
