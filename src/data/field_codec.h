#pragma once

#include <string>
#include <string_view>

#include "automation/variant.h"
#include "data/code_page.h"
#include "data/dbf_layout.h"

namespace data {

// What decoding found besides the value.
struct DecodeNote {
    bool bad = false;      // the bytes hold no valid value (the value is Null)
    bool rounded = false;  // a number with more significant digits than a double holds
};

// Converts between the bytes of one dBase field and its value.
class FieldCodec {
  public:
    // The value of the field's bytes (memo fields excepted). Empty and blank values give Null;
    // bytes that hold no valid value also give Null and set note.bad. Whole numbers of more than
    // 15 digits (ftLargeint) are texts of their exact digits.
    static automation::Variant decode(const DbfField& f, std::string_view bytes, const CodePage& cp,
                                      DecodeNote& note);
    // The bytes of a value for the field, exactly f.length long. Throws DatabaseError naming the
    // field when the value does not fit (too long, too wide, not a number, not a valid date,
    // characters the code page lacks).
    static std::string encode(const DbfField& f, const automation::Variant& v, const CodePage& cp);

    // The memo block number a memo field's bytes hold; 0 for none, -1 for garbage.
    static int64_t memoBlock(const DbfField& f, std::string_view bytes);
};

}  // namespace data
