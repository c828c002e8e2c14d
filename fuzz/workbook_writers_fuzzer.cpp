// Builds a small workbook through the automation objects from the input, saves it as .xls and
// .xlsx, and checks both containers with readers of our own (compound file and BIFF8 records;
// zip directory and members). A file that fails a check aborts the run.
#include <fuzzer/FuzzedDataProvider.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "automation/error.h"
#include "automation/registry.h"
#include "automation/variant.h"
#include "container_check.h"
#include "spreadsheet/application.h"

using automation::Variant;

namespace {

// Mostly small coordinates, sometimes the edges of the formats.
int32_t coordinate(FuzzedDataProvider& in, bool row) {
    // The values lie around the .xls limits of 65536 rows and 256 columns, and at the .xlsx limits
    // of 1048576 and 16384.
    static const int32_t rows[] = {255, 256, 257, 65535, 65536, 65537, 1048576};
    static const int32_t cols[] = {255, 256, 257, 16384};
    // About one draw in 16 takes an edge. The rest stay within 24, so that steps often hit the
    // same cell again. Once the input runs out, draws return their minimum, which here leads to
    // the edge 255.
    if (in.ConsumeIntegralInRange(0, 15) != 0) return in.ConsumeIntegralInRange(1, 24);
    return row ? in.PickValueInArray(rows) : in.PickValueInArray(cols);
}

// UTF-8 text from code points; now and then raw bytes.
std::string text(FuzzedDataProvider& in) {
    // These bytes need not be valid UTF-8.
    if (in.ConsumeIntegralInRange(0, 7) == 0) return in.ConsumeRandomLengthString(40);
    std::string out;
    for (int n = in.ConsumeIntegralInRange(0, 12); n > 0; --n) {
        uint32_t c = in.ConsumeIntegralInRange<uint32_t>(1, 0x10FFFF);
        // Surrogates have no UTF-8 form, so they are replaced before encoding.
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        // Makes about half the characters ASCII. The mask can give 0, as with U+0100, so the test
        // for 0 has to come after it.
        if (in.ConsumeBool()) c &= 0x7F;
        if (c == 0) c = ' ';
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Shifts bind tighter than |, so U+00E9 gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 =
            // 0xA9.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Makes one change chosen by the input: two draws in ten add or activate a sheet, the others
// change one cell. An AutomationError from a refused value goes to the caller.
void step(FuzzedDataProvider& in, const Variant& book) {
    Variant sheets = book.get("Worksheets");
    // Items count from 1. The range is valid only while the book has at least one sheet.
    Variant sheet = sheets.get("Item", in.ConsumeIntegralInRange(1, sheets.get("Count").toInt()));
    switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0:
            sheets.call("Add").put("Name", text(in));
            return;
        case 1:
            sheet.call("Activate");
            return;
        default:
            break;
    }
    Variant cell = sheet.get("Cells", coordinate(in, true), coordinate(in, false));
    switch (in.ConsumeIntegralInRange(0, 9)) {
        case 0:
            cell.put("Value", in.ConsumeIntegral<int32_t>());
            break;
        case 1:
            cell.put("Value", in.ConsumeFloatingPoint<double>());
            break;
        case 2:
            // Day numbers on both sides of the range Excel can show, which runs from 0 to 2958465
            // (the end of 9999).
            cell.put("Value", Variant::date(in.ConsumeFloatingPointInRange(-1000.0, 3000000.0)));
            break;
        case 3:
            cell.put("Value", in.ConsumeBool());
            break;
        case 4:
            cell.put("Value", text(in));
            break;
        case 5:
            cell.get("Font").put("Name", text(in));
            break;
        case 6: {
            Variant font = cell.get("Font");
            font.put("Size", in.ConsumeFloatingPointInRange(-10.0, 500.0));
            font.put("Bold", in.ConsumeBool());
            font.put("Italic", in.ConsumeBool());
            // Runs from Excel's "no underline", -4142, to 5; most values between are not underline
            // styles.
            font.put("Underline", in.ConsumeIntegralInRange(-4142, 5));
            font.put("Strikethrough", in.ConsumeBool());
            font.put("Color", in.ConsumeIntegralInRange(0, 0xFFFFFF));
            break;
        }
        case 7:
            cell.get("Interior").put("ColorIndex", in.ConsumeIntegralInRange(-4142, 60));
            break;
        case 8: {
            Variant border = cell.get("Borders", in.ConsumeIntegralInRange(6, 11));
            // Excel's line styles plus 7, which is not one of them; likewise 3 among the weights
            // below.
            border.put("LineStyle", in.PickValueInArray({1, -4115, -4118, -4119, -4142, 7}));
            border.put("Weight", in.PickValueInArray({1, 2, -4138, 4, 3}));
            break;
        }
        default:
            cell.put("Value", Variant());
            break;
    }
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Saves the book under path; returns false when the writer refused it (over a format's limits).
bool save(const Variant& book, const std::string& path) {
    // Only an AutomationError counts as a refusal; any other exception leaves the target, and the
    // fuzzer reports it as a crash.
    try {
        book.call("SaveAs", path);
        return true;
    } catch (const automation::AutomationError&) {
        return false;
    }
}

// The abort makes libFuzzer stop and keep the input that led here.
[[noreturn]] void broken(const std::string& path, const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), problem.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    // The application is created once and serves every run, so each run must close its own book at
    // the end.
    static Variant app = [] {
        spreadsheet::registerApplication();
        Variant a = automation::createObject("Excel.Application");
        // Both file names are reused from run to run, and in Excel's model this setting silences
        // the question about replacing a file.
        a.put("DisplayAlerts", false);
        return a;
    }();
    FuzzedDataProvider in(data, size);
    Variant book = app.get("Workbooks").call("Add");
    // At most 64 steps. An empty input makes none and saves the new book as it is.
    for (int n = 0; n < 64 && in.remaining_bytes() > 0; ++n) {
        // A refused step is dropped and the next one goes on with the book as that step left it.
        try {
            step(in, book);
        } catch (const automation::AutomationError&) {
        }
    }
    // Counted after the last step, since steps add sheets; both files are checked against it.
    const int sheets = book.get("Worksheets").get("Count").toInt();
    const std::string xls = folder.filePath("w.xls").toStdString();
    if (save(book, xls)) {
        const std::string bytes = readFile(xls);
        int found = 0;
        std::string stream;
        // An empty string means no problem was found. The call also hands back the sheet count and
        // the Workbook stream for the two checks below.
        if (std::string problem = hardening::checkXls(bytes, &found, &stream); !problem.empty())
            broken(xls, problem);
        if (found != sheets) broken(xls, "the file holds another number of sheets");
        std::string error;
        // libgsf reads the same file independently, and its stream must equal ours byte for byte.
        // The error text tells a failed read from a difference.
        if (hardening::workbookStreamWithGsf(xls, error) != stream)
            broken(xls, error.empty() ? "libgsf reads another Workbook stream" : error);
    }
    const std::string xlsx = folder.filePath("w.xlsx").toStdString();
    if (save(book, xlsx)) {
        if (std::string problem = hardening::checkXlsx(readFile(xlsx), sheets); !problem.empty())
            broken(xlsx, problem);
    }
    book.call("Close", false);
    return 0;
}
