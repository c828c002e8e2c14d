#include "control_character.h"

#include "usage_error.h"

namespace cli {

void refuseControlCharacters(const std::string& option, const std::string& what,
                             const QString& name) {
    for (const QChar c : name) {
        if (c == '\t') throw UsageError(option + ": the " + what + " contains a tab");
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            throw UsageError(option + ": the " + what + " contains the control character " +
                             std::to_string(c.unicode()));
    }
}

}  // namespace cli
