#include <stdexcept>

#include "calc/calc.h"

// The build without LibreOffice's SDK: the layer answers, but has no Calc to offer.
namespace calc {

bool available() {
    return false;
}

void registerApplication(const std::string&) {
    throw std::runtime_error(
        "this build has no LibreOffice Calc provider (LibreOffice's SDK, libreoffice-dev, was "
        "not found when it was built)");
}

}  // namespace calc
