#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/code_page.h"
#include "data/dataset.h"

namespace data {

// One field as the dBase header describes it.
struct DbfField {
    std::string name;  // as stored, in the bytes of the table's code page
    // def.Name is the name in UTF-8 once decodeNames has run; until then non-ASCII bytes show as
    // '?'.
    char type = 0;   // 'C', 'N', 'F', 'D', 'L', 'M', 'I', 'B', 'Y', 'T'
    int offset = 0;  // from the start of the record, after the deletion flag
    int length = 0;
    int decimals = 0;
    bool binaryMemo = false;  // a 4-byte memo block number (Visual FoxPro)
    TFieldDef def;
};

// The structure of a dBase file read from its header.
struct DbfLayout {
    uint8_t version = 0;
    uint8_t languageDriver = 0;
    int headerLength = 0;
    int recordLength = 0;
    int64_t claimedRecords = 0;  // the count in the header
    int64_t storedRecords = 0;   // the complete records the file holds, at most the count
    int64_t roomForRecords = 0;  // the complete records the file has room for after the header
    bool hasMemo = false;
    bool foxpro = false;  // FoxPro memo files (.fpt)
    std::vector<DbfField> fields;
    std::vector<std::string> warnings;

    // Reads and checks the header of a file of fileSize bytes whose first bytes are head (at least
    // the whole header when the file holds it). Throws DatabaseError naming file and problem.
    static DbfLayout parse(const std::string& head, int64_t fileSize, const std::string& file);
    // Gives the fields their names in UTF-8, decoded with the table's code page.
    void decodeNames(const CodePage& cp);
};

}  // namespace data
