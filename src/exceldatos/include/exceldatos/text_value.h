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

// The most significant digits a number written typed may have: a double read from such a
// decimal text prints back as the same digits.
inline constexpr int kMaxTypedDigits = 15;

// What a typed export (eoTypedValues) writes for a value of a field, after the handler has run:
// - an empty (Null) value of a typed field leaves the cell empty;
// - integers of every width (ftSmallint, ftInteger, ftWord, ftAutoInc), floating-point numbers
//   and currency are numbers; a large integer or BCD is a number when its decimal text has at
//   most kMaxTypedDigits significant digits, else its exact digits as text (exactText is set);
// - booleans are booleans; dates are dates; date-times are date serials and times are day
//   fractions as numbers (a time of 24:00 is 1), shown by the number format of their column;
// - every other type gives the text row's value (ValueText).
// A value that does not convert to its field's type is the automation error of the conversion.
struct TypedCell {
    automation::Variant value;
    bool exactText = false;
};
TypedCell TypedValue(automation::Variant&& value, data::TFieldType type, const QLocale& locale);
// Whether a field type is written typed; the others go by the text row.
bool IsTypedField(data::TFieldType type);
// Whether a field type holds binary data, written as its placeholder text.
bool IsBinaryField(data::TFieldType type);

}  // namespace exceldatos
