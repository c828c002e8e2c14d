/*
 * Turns the raw header of a dBase table into a DbfLayout and refuses one that contradicts itself.
 * parse checks the fixed part first, then walks the field descriptors, with fieldDef checking each
 * type's width, and last compares the record count with the file size. Structural faults throw a
 * DatabaseError, while missing records only add a warning, so the rest can still be read. Field
 * names have non-ASCII bytes masked until decodeNames is called with the table's code page.
 */
#include "data/dbf_layout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include "automation/translation.h"

namespace data {

namespace {

uint32_t le32(const unsigned char* p) {
    // The top byte is widened to unsigned before the shift, since a value of 0x80 or more shifted
    // by 24 doesn't fit a signed int. The bytes E8 03 00 00 give 1000.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

[[noreturn]] void damaged(const std::string& file, const std::string& problem) {
    throw DatabaseError(
        automation::arg(EXCELDATOS_TR("data", "The table %1 is damaged: %2."), {file, problem}));
}

bool knownVersion(uint8_t v) {
    switch (v) {
        case 0x03:  // dBase III, FoxBase, FoxPro, Clipper without memo
        case 0x04:  // dBase IV without memo
        case 0x05:  // dBase V without memo
        case 0x83:  // dBase III with memo
        case 0x8B:  // dBase IV with memo
        case 0x8E:  // dBase IV with SQL table
        case 0xF5:  // FoxPro with memo
        case 0x30:  // Visual FoxPro
        case 0x31:  // Visual FoxPro with auto-increment
            return true;
        default:
            return false;
    }
}

// A field name for messages written before the table's code page is known.
std::string shown(const std::string& name) {
    // Works on a copy, so the raw bytes stay in the field's name for decodeNames.
    std::string s = name;
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 127) c = '?';
    return s;
}

// The type of a numeric field: whole numbers that a 32-bit integer holds, whole numbers of more
// than 15 digits (more than a double holds exactly) as text of their digits, the rest doubles.
TFieldType numericType(const DbfField& f) {
    // Type 'F' is a double whatever its width and decimals; only 'N' without decimals can become a
    // whole-number type.
    if (f.type != 'N' || f.decimals > 0) return ftFloat;
    // Nine digits reach 999,999,999, below the 32-bit limit of 2,147,483,647; ten digits could
    // pass it.
    if (f.length <= 9) return ftInteger;
    return f.length > 15 ? ftLargeint : ftFloat;
}

// Checks one descriptor and derives the field's public definition. f is taken by reference because
// it is adjusted too: decimals are cleared for 'C' and binaryMemo is set for 'M'. The name must be
// filled in before the call, as the messages use it.
TFieldDef fieldDef(DbfField& f, const std::string& file) {
    TFieldDef d;
    d.Name = shown(f.name);
    d.Size = f.length;
    // Ends in a throw, so no case goes on after calling it.
    auto bad = [&](const std::string& what) {
        damaged(file, automation::arg(EXCELDATOS_TR("data", "field %1 (type %2) %3"),
                                      {d.Name, std::string(1, f.type), what}));
    };
    switch (f.type) {
        case 'C':
            d.DataType = ftString;
            f.decimals = 0;
            break;
        case 'N':
        case 'F':
            if (f.length > 20)
                bad(automation::arg(EXCELDATOS_TR("data", "is %1 wide, more than 20"),
                                    {std::to_string(f.length)}));
            // The decimal point takes one place itself: a width of 5 allows up to 4 decimals, and
            // 5 would leave no place for the point.
            if (f.decimals > 0 && f.decimals >= f.length)
                bad(automation::arg(EXCELDATOS_TR("data", "has %1 decimals for a width of %2"),
                                    {std::to_string(f.decimals), std::to_string(f.length)}));
            d.DataType = numericType(f);
            d.Decimals = f.decimals;
            break;
        case 'D':
            if (f.length != 8)
                bad(automation::arg(EXCELDATOS_TR("data", "is %1 wide instead of 8"),
                                    {std::to_string(f.length)}));
            d.DataType = ftDate;
            break;
        case 'L':
            if (f.length != 1)
                bad(automation::arg(EXCELDATOS_TR("data", "is %1 wide instead of 1"),
                                    {std::to_string(f.length)}));
            d.DataType = ftBoolean;
            break;
        case 'M':
            if (f.length != 10 && f.length != 4)
                bad(automation::arg(EXCELDATOS_TR("data", "is %1 wide instead of 10 or 4"),
                                    {std::to_string(f.length)}));
            // Both memo widths are accepted, and the width alone tells them apart: 4 bytes mean a
            // binary memo reference.
            f.binaryMemo = f.length == 4;
            d.DataType = ftMemo;
            break;
        case 'I':
            if (f.length != 4)
                bad(automation::arg(EXCELDATOS_TR("data", "is %1 wide instead of 4"),
                                    {std::to_string(f.length)}));
            d.DataType = ftInteger;
            break;
        case 'B':
        case 'Y':
        case 'T':
            if (f.length != 8)
                bad(automation::arg(EXCELDATOS_TR("data", "is %1 wide instead of 8"),
                                    {std::to_string(f.length)}));
            // These three types share the 8-byte width check and differ only in what the bytes are
            // read as.
            d.DataType = f.type == 'B' ? ftFloat : f.type == 'Y' ? ftCurrency : ftDateTime;
            break;
        default:
            throw DatabaseError(automation::arg(
                EXCELDATOS_TR("data",
                              "The table %1 has field %2 of type '%3', which this program "
                              "can't read."),
                {file, d.Name, std::string(1, f.type)}));
    }
    return d;
}

}  // namespace

DbfLayout DbfLayout::parse(const std::string& head, int64_t fileSize, const std::string& file) {
    // Both sizes are checked because the fixed fields are read from head, up to byte 31, without
    // further tests.
    if (fileSize < 32 || head.size() < 32)
        damaged(file, automation::arg(EXCELDATOS_TR("data",
                                                    "it holds %1 bytes, fewer than the "
                                                    "32 bytes of a header"),
                                      {std::to_string(fileSize)}));
    const auto* h = reinterpret_cast<const unsigned char*>(head.data());
    DbfLayout L;
    L.version = h[0];
    if (!knownVersion(L.version)) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "0x%02X", L.version);
        throw DatabaseError(automation::arg(
            EXCELDATOS_TR("data",
                          "The file %1 is not a dBase table this program can read (version "
                          "byte %2)."),
            {file, buf}));
    }
    L.claimedRecords = le32(h + 4);
    L.headerLength = le16(h + 8);
    L.recordLength = le16(h + 10);
    L.languageDriver = h[29];
    // For versions 0x30 and 0x31 the version byte doesn't tell whether there is a memo file, so
    // bit 0x02 of byte 28 decides.
    L.hasMemo = L.version == 0x83 || L.version == 0x8B || L.version == 0xF5 ||
                ((L.version == 0x30 || L.version == 0x31) && (h[28] & 0x02));
    L.foxpro = L.version == 0xF5 || L.version == 0x30 || L.version == 0x31;

    // The smallest header is 65 bytes: 32 fixed, 32 for one descriptor and 1 for the terminator.
    if (L.headerLength < 32 + 32 + 1)
        damaged(file, automation::arg(
                          EXCELDATOS_TR("data", "the header length %1 is too small for one field"),
                          {std::to_string(L.headerLength)}));
    // The second test keeps the descriptor loop inside head, which may hold less than the whole
    // file.
    if (L.headerLength > fileSize || static_cast<size_t>(L.headerLength) > head.size())
        damaged(file, automation::arg(EXCELDATOS_TR("data",
                                                    "the header length %1 runs past the "
                                                    "end of the file"),
                                      {std::to_string(L.headerLength)}));
    // Has to come before the division by the record length further down; the block sizes in
    // DbfFile divide by it as well.
    if (L.recordLength == 0) damaged(file, EXCELDATOS_TR("data", "the record length is 0"));

    int pos = 32;
    // Byte 0 of each record is the deletion flag, so the first field starts at 1.
    int offset = 1;
    // Steps through 32-byte descriptors until the 0x0D terminator. A header of 97 bytes has
    // descriptors at 32 and 64 and the terminator at 96.
    for (; pos < L.headerLength && h[pos] != 0x0D; pos += 32) {
        // A descriptor must lie wholly inside the header before its bytes are read.
        if (pos + 32 > L.headerLength)
            damaged(file, EXCELDATOS_TR("data", "the field descriptors have no 0x0D terminator"));
        const unsigned char* d = h + pos;
        // The name has 11 bytes including its NUL, so at most 10 characters; bytes after the NUL
        // are ignored.
        const void* nul = std::memchr(d, 0, 11);
        if (!nul)
            damaged(file, automation::arg(EXCELDATOS_TR("data",
                                                        "the name of field %1 has no "
                                                        "terminating NUL"),
                                          {std::to_string(L.fields.size() + 1)}));
        DbfField f;
        f.name.assign(reinterpret_cast<const char*>(d), static_cast<const unsigned char*>(nul) - d);
        if (f.name.empty())
            damaged(file, automation::arg(EXCELDATOS_TR("data", "field %1 has no name"),
                                          {std::to_string(L.fields.size() + 1)}));
        f.type = static_cast<char>(d[11]);
        f.length = d[16];
        f.decimals = d[17];
        if (f.length == 0)
            damaged(file, automation::arg(EXCELDATOS_TR("data", "field %1 has length 0"),
                                          {shown(f.name)}));
        f.offset = offset;
        f.def = fieldDef(f, file);
        // offset + length is the first byte after the field. In a 21-byte record, a field at 11
        // may be 10 wide, but not 11.
        if (offset + f.length > L.recordLength)
            damaged(file, automation::arg(EXCELDATOS_TR("data",
                                                        "field %1 runs past the end of "
                                                        "the %2-byte record"),
                                          {shown(f.name), std::to_string(L.recordLength)}));
        offset += f.length;
        L.fields.push_back(std::move(f));
    }
    // The loop stopped at the end of the header and not at a terminator, as with a 96-byte header
    // whose two descriptors fill it up.
    if (pos >= L.headerLength) {
        if (L.fields.empty()) damaged(file, EXCELDATOS_TR("data", "it has no field descriptors"));
        damaged(file, EXCELDATOS_TR("data", "the field descriptors have no 0x0D terminator"));
    }
    if (L.fields.empty()) damaged(file, EXCELDATOS_TR("data", "it has no fields"));
    // offset has grown by each field's length, so it must now equal the record length: fields of
    // 10 and 8 need a record of 19. A mismatch would mean that the positions of the fields can't
    // be relied on.
    if (offset != L.recordLength)
        damaged(file, automation::arg(EXCELDATOS_TR("data",
                                                    "the record length %1 is not 1 + the "
                                                    "sum of the field lengths (%2)"),
                                      {std::to_string(L.recordLength), std::to_string(offset)}));

    // Whole records only: a 1098-byte file with a 97-byte header and 100-byte records has room for
    // 10, and the odd byte left over is dropped. The header length was checked against the file
    // size, so the difference isn't negative.
    int64_t room = (fileSize - L.headerLength) / L.recordLength;
    L.roomForRecords = room;
    // The smaller number limits reading: a claim of 12 with room for 10 gives 10 and a warning,
    // and a claim of 10 with room for 12 also gives 10. roomForRecords keeps the larger figure so
    // that DbfFile can look for uncounted records.
    L.storedRecords = std::min<int64_t>(room, L.claimedRecords);
    if (room < L.claimedRecords) {
        L.warnings.push_back(automation::arg(
            EXCELDATOS_TR("data",
                          "The table %1 claims %2 records but holds only %3 complete ones; "
                          "the rest is missing."),
            {file, std::to_string(L.claimedRecords), std::to_string(room)}));
    }
    return L;
}

void DbfLayout::decodeNames(const CodePage& cp) {
    // Decodes from the raw name and not from the masked one, so it can be called again with
    // another code page.
    for (DbfField& f : fields) f.def.Name = cp.decode(f.name);
}

}  // namespace data
