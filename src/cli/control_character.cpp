/*
 * Scans a name from the command line character by character and throws a translated UsageError at
 * the first control character.
 */
#include "control_character.h"

#include "automation/translation.h"
#include "usage_error.h"

namespace cli {

void refuseControlCharacters(const std::string& option, const std::string& what,
                             const QString& name) {
    for (const QChar c : name) {
        // Tested before the general case, which would also match a tab and report it as the number
        // 9.
        if (c == '\t')
            throw UsageError(automation::arg(EXCELDATOS_TR("cli", "%1: the %2 contains a tab"),
                                             {option, automation::translate("cli", what.c_str())}));
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            throw UsageError(automation::arg(
                EXCELDATOS_TR("cli", "%1: the %2 contains the control character %3"),
                {option, automation::translate("cli", what.c_str()), std::to_string(c.unicode())}));
    }
}

}  // namespace cli
