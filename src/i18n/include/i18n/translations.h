#pragma once

#include <QLocale>

namespace i18n {

// Makes every message a person reads speak the user's language (LANG, LC_ALL, LC_MESSAGES):
// loads the program's translation and Qt's own (its dialogs, buttons and command-line help) for
// the locale and routes the layers without Qt through them. A locale without a translation keeps
// the English source texts. Call once the QCoreApplication exists; calling again replaces the
// translators (a test switching locales). Returns whether the program's translation was found.
bool installTranslations(const QLocale& locale = QLocale::system());

}  // namespace i18n
