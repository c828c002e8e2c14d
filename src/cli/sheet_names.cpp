/*
 * Makes valid sheet names from free text and keeps those of one workbook apart. SheetNames::take
 * cleans the text, then tries numbered endings until the name matches none in taken_, which
 * reserve also fills.
 */
#include "sheet_names.h"

#include <QString>

#include "surface/rules.h"

namespace cli {

namespace {

// text cut to at most units UTF-16 code units, never inside a surrogate pair.
QString cut(const QString& text, qsizetype units) {
    if (text.size() <= units) return text;
    // If the last unit kept would be the first half of a pair, it goes too.
    if (units > 0 && text[units - 1].isHighSurrogate()) --units;
    return text.left(units);
}

}  // namespace

std::string SheetNames::clean(std::string_view text) {
    QString name = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QString forbidden = QString::fromLatin1(surface::kSheetNameForbidden.data(),
                                                  surface::kSheetNameForbidden.size());
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() < 32 || c.unicode() == 127) c = u'_';
    name = cut(name, surface::kMaxSheetNameLength);
    if (name.isEmpty()) return "_";
    // Done after the cut, which can leave an apostrophe at the end.
    if (name.front() == u'\'') name.front() = u'_';
    if (name.back() == u'\'') name.back() = u'_';
    return name.toStdString();
}

bool SheetNames::taken(std::string_view name) const {
    for (const std::string& t : taken_)
        if (surface::sameName(t, name)) return true;
    return false;
}

std::string SheetNames::take(std::string_view text) {
    const std::string base = clean(text);
    std::string name = base;
    for (int n = 2; taken(name); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        // Each try starts from base, so endings do not pile up. The name gives up four units for "
        // (2)" and five for " (10)".
        const QString stem =
            cut(QString::fromStdString(base), surface::kMaxSheetNameLength - suffix.size());
        name = clean((stem + suffix).toStdString());
    }
    taken_.push_back(name);
    return name;
}

}  // namespace cli
