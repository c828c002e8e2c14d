#include <gtest/gtest.h>

#include "component_settings.h"
#include "exceldatos/ExcelDatos.h"

namespace {

using namespace exceldatos;

// The options and start row the command line gives the component.
TEST(ComponentSettings, LayoutOptionsAreOnUnlessPlainAndTheFirstRowIsNotLeftEmpty) {
    const TExcelOpc shaped = TExcelOpc(eoAutoFit) | eoFreezeHeader | eoAutoFilter;
    struct Case {
        QStringList args;
        TExcelOpc options;
        int startY;
    } cases[] = {
        {{}, shaped | eoTitleBar, 0},
        {{"--plain"}, TExcelOpc(eoTitleBar), 0},
        {{"-t", "T"}, shaped | eoTitle | eoTitleBar, 1},
        {{"-c", "C", "-s", "2,5"}, shaped | eoCondition | eoTitleBar, 4},
        {{"-t", "T", "-s", "2,5", "--plain"}, TExcelOpc(eoTitle) | eoTitleBar, 5},
        {{"--no-header", "--plain"}, TExcelOpc(), 0},
        {{"--no-header"}, shaped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const QStringList args =
            QStringList{"exceldatos-export"} + c.args + QStringList{"clientes.dbf", "out.xlsx"};
        TExceldatos ed;
        cli::configureComponent(ed, cli::ExportOptions::parse(args));
        EXPECT_EQ(ed.Options(), c.options);
        EXPECT_EQ(ed.Start()->Y(), c.startY);
    }
}

}  // namespace
