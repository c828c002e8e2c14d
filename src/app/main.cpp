#include "app/program.h"
#include "forms/application.h"

int main(int argc, char** argv) {
    forms::TApplication application(argc, argv);
    application.setApplicationName("exceldatos");
    return app::Run(application);
}
