/*
 * Measures text values in UTF-16 units against what a cell holds, though the strings themselves
 * are UTF-8. LongTexts::check sees the values one by one and either shortens a long text and
 * counts it under its field, or leaves it whole and remembers where the first one was. The counts
 * become warnings once the values have been seen.
 */
#include "long_texts.h"

#include "automation/translation.h"
#include "data/dataset.h"
#include "writers/text_encoding.h"

namespace cli {

namespace {

using writers::groupedCount;
using writers::kMaxCellTextLength;

// The UTF-16 units a character starting with this byte takes (0 for a continuation byte).
size_t units(unsigned char lead) {
    // A lead byte from 0xF0 up starts a four-byte character, which UTF-16 writes as a surrogate
    // pair.
    if ((lead & 0xC0) == 0x80) return 0;
    return lead >= 0xF0 ? 2 : 1;
}

// The longest start of text that a cell holds, never cutting a character in two.
std::string cellPrefix(const std::string& text) {
    size_t used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t n = units(static_cast<unsigned char>(text[i]));
        // With one unit left, a four-byte character needs two, so the cut falls before its first
        // byte.
        if (n > 0 && used + n > kMaxCellTextLength) return text.substr(0, i);
        used += n;
    }
    return text;
}

}  // namespace

void LongTexts::check(const std::string& field, automation::Variant& value) {
    // UTF-8 never takes fewer bytes than UTF-16 takes units, so a text this short in bytes fits
    // without being counted.
    if (!value.isString() || value.asString().size() <= kMaxCellTextLength) return;
    const size_t length = writers::utf16Length(value.asString());
    if (length <= kMaxCellTextLength) return;
    if (cut_) {
        value = automation::Variant(cellPrefix(value.asString()));
        ++cutCells_[field];
        return;
    }
    if (first_.empty())
        first_ = automation::arg(
            EXCELDATOS_TR("cli", "record %1, field %2 holds a text of %3 characters"),
            {std::to_string(dataset_.RecNo()), field, groupedCount(length)});
}

std::vector<std::string> LongTexts::warnings() const {
    std::vector<std::string> all;
    for (const auto& [field, cells] : cutCells_)
        all.push_back(automation::arg(
            cells == 1 ? EXCELDATOS_TR("cli",
                                       "field %1: %2 text was cut to the %3 characters a "
                                       "cell holds.")
                       : EXCELDATOS_TR("cli",
                                       "field %1: %2 texts were cut to the %3 characters a "
                                       "cell holds."),
            {field, groupedCount(static_cast<size_t>(cells)), groupedCount(kMaxCellTextLength)}));
    return all;
}

}  // namespace cli
