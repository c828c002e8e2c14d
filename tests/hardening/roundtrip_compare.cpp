/*
 * Checks what a file reader returned for a workbook against the sheets the test expects.
 * compareRead first rejects a failed read or a wrong sheet count, then pairs the sheets by
 * position and the cells by row and column. Each expected cell goes through one of two matchers:
 * csvMatches for a .csv path, where a field is bare text, or cellMatches for the other formats,
 * where kind, value and font are compared too. Every mismatch is reported as a non-fatal test
 * failure and counted, so one run shows them all.
 */
#include "roundtrip_compare.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <charconv>
#include <cmath>
#include <map>

namespace hardening {

namespace {

// Days since 1899-12-30 of a CSV date "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS".
double csvDate(const std::string& text) {
    // The time parts start at zero, so a date alone counts as midnight: "1900-01-01" gives 2 and
    // "1900-01-01 12:00:00" gives 2.5. Fewer than three parsed numbers give NAN, which fails the
    // tolerance test in csvMatches.
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &m, &d, &hh, &mm, &ss) < 3) return NAN;
    return QDate(1899, 12, 30).daysTo(QDate(y, m, d)) + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

// Text that the .csv writer may guard with a leading apostrophe (unless it is a number as
// written): it would run as a formula.
bool csvGuarded(const std::string& text) {
    // The emptiness test must come first, as front() on an empty string is undefined.
    return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string::npos;
}

// The text a CSV field should read as, where it can be compared as text.
bool csvMatches(const ExpectedCell& want, const std::string& got) {
    switch (want.kind) {
        case 'b':
            return got == (want.boolean ? "TRUE" : "FALSE");
        case 'd':
            // The tolerance is 0.6 of a second: rounding passes, a time one whole second off does
            // not.
            return std::fabs(csvDate(got) - want.number) < 0.6 / 86400;
        case 's':
            return got == want.text || (csvGuarded(want.text) && got == "'" + want.text);
        default: {
            double value = 0;
            const auto r = std::from_chars(got.data(), got.data() + got.size(), value);
            // The number must use up the whole field, so "12abc" fails, and must equal the
            // expected double exactly.
            return r.ec == std::errc() && r.ptr == got.data() + got.size() && value == want.number;
        }
    }
}

bool cellMatches(const ExpectedCell& want, const QJsonArray& got) {
    const std::string kind = got[2].toString().toStdString();
    if ((got[4].toBool() != want.bold || got[5].toBool() != want.italic)) return false;
    // The length test comes first so that a missing or longer kind never matches by its first
    // character.
    if (kind.size() != 1 || kind[0] != want.kind) return false;
    switch (want.kind) {
        case 'b':
            return got[3].toBool() == want.boolean;
        case 's':
            return got[3].toString().toStdString() == want.text;
        // 2e-8 of a day is about 1.7 ms.
        case 'd':
            // The readers turn serials into times of their own, to the millisecond.
            return std::fabs(got[3].toDouble() - want.number) < 2e-8;
        default:
            return got[3].toDouble() == want.number;
    }
}

std::string describe(const ExpectedCell& c) {
    if (c.kind == 's') return "text '" + c.text.substr(0, 40) + "'";
    if (c.kind == 'b') return c.boolean ? "TRUE" : "FALSE";
    char buffer[40];
    // 17 significant digits tell any two different doubles apart, so an inexact value shows in the
    // message.
    std::snprintf(buffer, sizeof buffer, "%c %.17g", c.kind, c.number);
    return buffer;
}

}  // namespace

// Compares one file's sheets with the expected ones; returns the number of differences.
int compareRead(const std::string& path, const QJsonValue& read,
                const std::vector<ExpectedSheet>& want) {
    if (!read.isArray()) {
        ADD_FAILURE() << path << ": " << read.toObject()["error"].toString().toStdString();
        return 1;
    }
    const QJsonArray sheets = read.toArray();
    // Stopping here keeps the loop below from indexing past the sheets that were read.
    if (sheets.size() != static_cast<qsizetype>(want.size())) {
        ADD_FAILURE() << path << ": " << sheets.size() << " sheets, expected " << want.size();
        return 1;
    }
    int differences = 0;
    for (size_t s = 0; s < want.size(); ++s) {
        const QJsonObject sheet = sheets[static_cast<qsizetype>(s)].toObject();
        const bool csv = path.ends_with(".csv");
        if (!csv && sheet["name"].toString().toStdString() != want[s].name) {
            ADD_FAILURE() << path << ": sheet " << s + 1 << " is named '"
                          << sheet["name"].toString().toStdString() << "', expected '"
                          << want[s].name << "'";
            ++differences;
        }
        if (csv && sheet["widths"].toArray().size() > 1) {
            ADD_FAILURE() << path << ": rows of different widths";
            ++differences;
        }
        std::map<std::pair<int32_t, int32_t>, QJsonArray> got;
        for (const QJsonValue& c : sheet["cells"].toArray()) {
            const QJsonArray cell = c.toArray();
            got[{cell[0].toInt(), cell[1].toInt()}] = cell;
        }
        for (const auto& [at, cell] : want[s].cells) {
            auto it = got.find(at);
            const bool same =
                it != got.end() && (csv ? csvMatches(cell, it->second[3].toString().toStdString())
                                        : cellMatches(cell, it->second));
            if (!same) {
                ++differences;
                ADD_FAILURE() << path << " sheet '" << want[s].name << "' R" << at.first << "C"
                              << at.second << ": expected " << describe(cell) << ", read "
                              << (it == got.end() ? std::string("nothing")
                                                  : QJsonDocument(it->second)
                                                        .toJson(QJsonDocument::Compact)
                                                        .left(120)
                                                        .toStdString());
            }
            // Erased whether it matched or not, and only after the message has used it; what stays
            // in got is cells that were not expected, so a wrong cell is not counted twice.
            if (it != got.end()) got.erase(it);
        }
        for (const auto& [at, cell] : got) {
            ++differences;
            ADD_FAILURE() << path << " R" << at.first << "C" << at.second << ": a value nobody set";
        }
    }
    return differences;
}

}  // namespace hardening
