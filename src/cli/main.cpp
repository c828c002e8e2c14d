// exceldatos-export [options] SOURCE OUTPUT: exports a dBase table or an SQL query into a workbook.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#include "automation/translation.h"
#include "exceldatos/terminal_text.h"
#include "export_command.h"
#include "i18n/translations.h"
#include "interruption.h"
#include "usage_error.h"

int main(int argc, char** argv) {
    // A write past the file-size limit then fails like one to a full disk, and is reported.
    std::signal(SIGXFSZ, SIG_IGN);
    cli::stopOnInterruption();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("exceldatos-export");
    QCoreApplication::setApplicationVersion(EXCELDATOS_VERSION);
    i18n::installTranslations();
    try {
        cli::ExportCommand command(cli::ExportOptions::parse(app.arguments()));
        const int status = command.run();
        cli::holdIfInterrupted();
        return status;
    } catch (const cli::UsageError& e) {
        cli::holdIfInterrupted();
        std::fprintf(stderr, "exceldatos-export: %s\n%s\n",
                     exceldatos::terminalText(e.what()).c_str(),
                     EXCELDATOS_TR("cli", "Try 'exceldatos-export --help'.").c_str());
        return cli::kUsage;
    } catch (const std::exception& e) {
        cli::holdIfInterrupted();
        std::fprintf(stderr, "exceldatos-export: %s\n", exceldatos::terminalText(e.what()).c_str());
        return cli::kFailed;
    }
}
