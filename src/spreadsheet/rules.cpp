#include "spreadsheet/rules.h"

#include "writers/text_encoding.h"

namespace spreadsheet {

void checkLongText(std::string_view text) {
    size_t n = utf16Length(text);
    if (n > kMaxTextLength)
        fail("A cell holds at most 32767 characters; the text has " + std::to_string(n));
}

}  // namespace spreadsheet
