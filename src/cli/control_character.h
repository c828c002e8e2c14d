#pragma once

#include <QString>
#include <string>

namespace cli {

// A name given on the command line holds no control characters (C0 or DEL): a file would turn
// them into blanks, or could not hold them. Throws UsageError "OPTION: the WHAT contains a tab"
// (or "the control character N") for the first one.
void refuseControlCharacters(const std::string& option, const std::string& what,
                             const QString& name);

}  // namespace cli
