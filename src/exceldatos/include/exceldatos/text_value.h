#pragma once

#include <QLocale>
#include <string>

#include "automation/variant.h"
#include "data/dataset.h"

namespace exceldatos {

// The text written to a cell for a value of a field that is not exported as a typed value.
// Nothing of the value is lost, so that the text reads back as the value it came from:
// - Null and Empty give an empty text, a text is written unchanged, an integer gives its digits;
// - a number gives every significant digit in positional notation, never an exponent, with the
//   locale's decimal separator and no grouping ("1000000", "1,2345" in Spanish);
// - a date gives the locale's short date with a four-digit year; a time the locale's short time
//   with seconds, and with milliseconds when there are any; a date with a time gives both,
//   separated by a blank (a value of day 0 with a time is a time of day);
// - a boolean gives "True" or "False".
// The field's type decides the form of a date value where it has one: a time field always
// gives a time (midnight "0:00:00", the day's end, a value of 1, "24:00:00"), a date and time
// field always both, also at midnight and on day 0.
std::string ValueText(const automation::Variant& value, const QLocale& locale,
                      data::TFieldType type = data::ftUnknown);

}  // namespace exceldatos
