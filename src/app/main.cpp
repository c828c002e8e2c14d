/*
 * Creates the application object first, then installs translations before Run shows any text.
 */
#include "app/program.h"
#include "forms/application.h"
#include "i18n/translations.h"

int main(int argc, char** argv) {
    forms::TApplication application(argc, argv);
    application.setApplicationName("exceldatos");
    i18n::installTranslations();
    return app::Run(application);
}
