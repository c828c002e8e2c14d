#pragma once

#include <string>

namespace spreadsheet {

// True when the file is a zip archive whose XML parts each end with the end tag of their root
// element. libxlsxwriter writes each part to a temporary file before it zips it, and sees no
// failure of those writes nor of the archive's last ones: on a full disk a part comes out cut
// short in an archive that looks whole.
bool xmlPartsComplete(const std::string& path);

}  // namespace spreadsheet
