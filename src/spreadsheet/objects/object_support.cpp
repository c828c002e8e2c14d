#include "objects/object_support.h"

#include "spreadsheet/rules.h"

namespace spreadsheet {

using automation::Args;

int itemIndex(const Args& args, std::string_view member, int count,
              const std::function<int(std::string_view)>& findByName, const char* what) {
    automation::expectArgs(args, 1, 1, member);
    if (args[0].isString()) {
        int i = findByName(args[0].asString());
        if (i < 0)
            fail("Subscript out of range: there is no " + std::string(what) + " named '" +
                 args[0].asString() + "'");
        return i;
    }
    int32_t n = automation::intArg(args, 0, member);
    if (n < 1 || n > count)
        fail("Subscript out of range: there is no " + std::string(what) + " " + std::to_string(n) +
             " (there are " + std::to_string(count) + ")");
    return n - 1;
}

}  // namespace spreadsheet
