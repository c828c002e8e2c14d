// exceldatos-export [options] TABLE.dbf OUTPUT: exports a dBase table into a workbook.
#include <QCoreApplication>
#include <cstdio>

#include "export_command.h"
#include "usage_error.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("exceldatos-export");
    QCoreApplication::setApplicationVersion(EXCELDATOS_VERSION);
    try {
        cli::ExportCommand command(cli::ExportOptions::parse(app.arguments()));
        return command.run();
    } catch (const cli::UsageError& e) {
        std::fprintf(stderr, "exceldatos-export: %s\nTry 'exceldatos-export --help'.\n", e.what());
        return cli::kUsage;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exceldatos-export: %s\n", e.what());
        return cli::kFailed;
    }
}
