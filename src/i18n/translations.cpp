#include "i18n/translations.h"

#include <dlfcn.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include "automation/translation.h"

namespace i18n {
namespace {

std::string qtTranslate(const char* context, const char* text) {
    return QCoreApplication::translate(context, text).toStdString();
}

// The shared library this code is part of, when a program embeds it; empty when linked in.
QString libraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&qtTranslate), &info) == 0 || !info.dli_fname) return {};
    const QString library = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    if (library == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return {};
    return QFileInfo(library).absolutePath();
}

// Where the program's .qm files may be, first found first: beside an installed program or
// library (moved with its prefix or not), then the build's own folder, then where they were built
// to be installed.
QStringList folders() {
    QStringList list{QDir(QCoreApplication::applicationDirPath())
                         .absoluteFilePath(EXCELDATOS_TRANSLATIONS_FROM_BIN)};
    if (const QString lib = libraryFolder(); !lib.isEmpty())
        list << QDir(lib).absoluteFilePath(EXCELDATOS_TRANSLATIONS_FROM_LIB);
    list << EXCELDATOS_TRANSLATIONS_BUILD_DIR << EXCELDATOS_TRANSLATIONS_INSTALL_DIR;
    return list;
}

QTranslator* replace(QTranslator*& slot) {
    if (slot) QCoreApplication::removeTranslator(slot);
    delete slot;
    slot = new QTranslator(QCoreApplication::instance());
    return slot;
}

QTranslator* own = nullptr;
QTranslator* qt = nullptr;

}  // namespace

bool installTranslations(const QLocale& locale) {
    automation::setTranslateFunction(&qtTranslate);
    if (replace(qt)->load(locale, "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    bool found = false;
    for (const QString& folder : folders()) {
        found = replace(own)->load(locale, "exceldatos", "_", folder);
        if (found) break;
    }
    if (found) QCoreApplication::installTranslator(own);
    return found;
}

}  // namespace i18n
