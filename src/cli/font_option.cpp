/*
 * Turns the text of a font option into a FontSpec and puts that font on either of two font
 * classes. FontSpec::parse splits the text at its commas and takes the name first, the size
 * second, and then styles and a colour in whatever order they come. A part that fails a check goes
 * to bad, which throws, so parse returns only a spec that passed them all. The two applyTo
 * overloads make the same calls, one for each font class.
 */
#include "font_option.h"

#include <QString>
#include <QStringList>

#include "automation/translation.h"
#include "control_character.h"
#include "exceldatos/ExcelDatos.h"
#include "forms/font.h"
#include "usage_error.h"

namespace cli {

namespace {

constexpr int kMaxPoints = 409;        // the largest size a spreadsheet cell takes
constexpr size_t kMaxNameBytes = 255;  // the longest font name a workbook holds

[[noreturn]] void bad(const std::string& option, const std::string& text, const std::string& why) {
    throw UsageError(automation::arg(
        EXCELDATOS_TR("cli",
                      "--%1 '%2': %3 (expected Name,Size[,bold][,italic][,underline][,#RRGGBB])"),
        {option, text, why}));
}

// "#RRGGBB" as the system's colour value 0x00BBGGRR.
std::optional<forms::TColor> parseColor(const QString& part) {
    // Seven characters are required, so a short form such as "#F00" is no colour here.
    if (part.size() != 7 || !part.startsWith('#')) return std::nullopt;
    bool ok = false;
    const uint32_t rgb = part.mid(1).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    // Red and blue change places and green stays: "#FF8000" reads as 0xFF8000 and becomes
    // 0x0080FF.
    return static_cast<forms::TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16));
}

}  // namespace

FontSpec FontSpec::parse(const std::string& option, const std::string& text) {
    const QStringList parts = QString::fromStdString(text).split(',');
    FontSpec spec;
    // split gives at least one part even for an empty text, so parts[0] exists.
    spec.name = parts[0].trimmed().toStdString();
    if (spec.name.empty()) bad(option, text, EXCELDATOS_TR("cli", "the font name is missing"));
    // The size is in UTF-8 bytes, so an accented letter counts as two or more.
    if (spec.name.size() > kMaxNameBytes)
        bad(option, text, EXCELDATOS_TR("cli", "the font name is longer than 255 bytes"));
    // The untrimmed part is passed, so a tab or line break at its ends, already gone from
    // spec.name, is still looked at.
    refuseControlCharacters("--" + option, EXCELDATOS_TR_NOOP("cli", "font name"), parts[0]);
    if (parts.size() < 2) bad(option, text, EXCELDATOS_TR("cli", "the size is missing"));
    bool ok = false;
    spec.size = parts[1].trimmed().toInt(&ok);
    if (!ok || spec.size < 1 || spec.size > kMaxPoints)
        bad(option, text,
            EXCELDATOS_TR("cli", "the size must be a whole number of points from 1 to 409"));
    // A style may be repeated without effect, but a second colour finds spec.color set and ends in
    // the error branch.
    for (qsizetype i = 2; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed().toLower();
        if (part == "bold")
            spec.style |= forms::fsBold;
        else if (part == "italic")
            spec.style |= forms::fsItalic;
        else if (part == "underline")
            spec.style |= forms::fsUnderline;
        else if (auto color = parseColor(part); color && !spec.color)
            spec.color = color;
        else
            bad(option, text,
                automation::arg(EXCELDATOS_TR("cli", "'%1' is not understood"),
                                {parts[i].trimmed().toStdString()}));
    }
    return spec;
}

void FontSpec::applyTo(forms::TFont& font) const {
    font.SetName(name);
    font.SetSize(size);
    font.SetStyle(style);
    if (color) font.SetColor(*color);
}

void FontSpec::applyTo(exceldatos::TFontxl& font) const {
    font.SetName(name);
    font.SetSize(size);
    font.SetStyle(style);
    if (color) font.SetColor(*color);
}

}  // namespace cli
