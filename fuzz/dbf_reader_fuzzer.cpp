// Opens an arbitrary file as a dBase table and reads every record, field and memo of it, walking
// forwards, backwards and at random. The input is the table; when it holds the separator
// "#MEMO#" followed by 'F' or 'D', the bytes after that are a FoxPro (.fpt) or dBase (.dbt) memo
// file beside it.
#include <QDir>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "automation/error.h"
#include "data/table.h"

namespace {

void writeFile(const QString& path, std::string_view bytes) {
    std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void touchEveryValue(data::TTable& table) {
    const int fields = table.FieldCount();
    for (table.First(); !table.Eof(); table.Next())
        for (int i = 0; i < fields; ++i) (void)table.Fields(i).AsString();
    for (table.Last(); !table.Bof(); table.Prior())
        for (int i = 0; i < fields; ++i) (void)table.Fields(i).Value();
    const int64_t count = table.RecordCount();
    for (int64_t r = count; r >= 1 && r > count - 64; --r)
        for (int i = 0; i < fields; ++i) (void)table.RecordValue(r, i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const QDir dir(folder.path());
    for (const char* name : {"t.dbf", "t.dbt", "t.fpt"}) QFile::remove(dir.filePath(name));

    const size_t split = input.find("#MEMO#");
    writeFile(dir.filePath("t.dbf"), input.substr(0, split));
    if (split != std::string_view::npos && split + 6 < size) {
        const char* suffix = input[split + 6] == 'F' ? "t.fpt" : "t.dbt";
        writeFile(dir.filePath(suffix), input.substr(split + 7));
    }

    data::TTable table;
    table.SetDatabaseName(folder.path());
    table.SetTableName("t.dbf");
    table.SetReadOnly(true);
    try {
        table.FieldDefs().Update();
        table.Open();
        touchEveryValue(table);
        table.Close();
    } catch (const data::DatabaseError&) {
    } catch (const automation::AutomationError&) {
    }
    return 0;
}
