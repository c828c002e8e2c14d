// Shows a formatted sample workbook in the viewer and saves a picture of its window to the file
// named by the first argument. Run by tools/screenshot-viewer.sh under a virtual display.
#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "automation/registry.h"
#include "automation/variant.h"
#include "spreadsheet/application.h"

using automation::Variant;

namespace {

void header(const Variant& ws, int col, const char* name) {
    // The last argument of put is the value to assign; those before it are the indexes, here row 3
    // and the column.
    ws.put("Cells", 3, col, name);
    ws.get("Cells", 3, col).get("Borders", 9).put("LineStyle", 1);
    ws.get("Cells", 3, col).get("Borders", 9).put("Weight", 4);
    ws.get("Cells", 3, col).get("Interior").put("ColorIndex", 15);
    ws.get("Cells", 3, col).get("Font").put("Bold", true);
}

void fillSample(const Variant& app) {
    app.get("Workbooks").call("Add");
    Variant ws = app.get("ActiveSheet");
    ws.put("Name", "Clientes");
    ws.put("Cells", 1, 1, "Listado de clientes");
    ws.get("Cells", 1, 1).get("Font").put("Size", 14);
    ws.get("Cells", 1, 1).get("Font").put("Bold", true);
    // Colours are in blue, green, red order: 0x800000 is a dark blue, and the 0x0000C0 used below
    // is a red.
    ws.get("Cells", 1, 1).get("Font").put("Color", int32_t(0x800000));
    ws.put("Cells", 2, 1, "Provincia de Sevilla");
    ws.get("Cells", 2, 1).get("Font").put("Italic", true);
    const char* names[] = {"NIF", "APELLIDOS", "NOMBRE", "PROVINCIA", "ALTA", "SALDO"};
    for (int c = 0; c < 6; ++c) header(ws, c + 1, names[c]);
    const char* rows[][4] = {{"00123456A", "García López", "Ana", "Sevilla"},
                             {"00234567B", "Fernández Ruiz", "Luis", "Sevilla"},
                             {"00345678C", "Martín Gil", "Carmen", "Sevilla"},
                             {"00456789D", "Romero Sanz", "José", "Sevilla"}};
    // Record r goes to sheet row r + 4, below the headers in row 3. The dates run from 10 February
    // to 13 May 2023 and the balances from 1250.5 to 5002.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) ws.put("Cells", r + 4, c + 1, rows[r][c]);
        ws.put("Cells", r + 4, 5, Variant::date(automation::dateSerial(2023, r + 2, 10 + r)));
        ws.put("Cells", r + 4, 6, 1250.5 * (r + 1));
        ws.get("Cells", r + 4, 2).get("Font").put("Color", int32_t(0x0000C0));
    }
    // Fits the columns once the cells are written, over rows 3 to 7 only, so the long title in row
    // 1 does not widen column A.
    ws.get("Range", "A3:F7").get("Columns").call("AutoFit");
    ws.get("Range", "A3:F7").call("AutoFilter");
    Variant window = app.get("ActiveWindow");
    // The split is set first, as freezing acts on it: rows 1 to 3 stay in place.
    window.put("SplitRow", 3);
    window.put("FreezePanes", true);
    ws.get("Cells", 5, 3).call("Select");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // Checked after QApplication is built, because it takes Qt's own options out of argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
        return 2;
    }
    spreadsheet::registerApplication();
    Variant app = automation::createObject("Excel.Application");
    fillSample(app);
    app.put("Visible", true);
    // The window belongs to the model and not to the automation interface, hence the cast to the
    // object behind the Variant.
    auto& model = dynamic_cast<spreadsheet::Application&>(*app.toObject());
    QMainWindow* window = model.windowOf(*model.activeWorkbook());
    window->resize(760, 330);
    // Stays 1 unless the picture is really saved.
    int status = 1;
    // The picture can only be taken once the event loop has shown and painted the window, so it
    // waits 600 ms inside exec(). The captured references hold because main does not return before
    // exec() does.
    QTimer::singleShot(600, [&] {
        status = window->grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
        // Without this, quitting with an unsaved workbook could stop at a question nobody answers.
        app.put("DisplayAlerts", false);
        app.call("Quit");
        qapp.quit();
    });
    qapp.exec();
    return status;
}
