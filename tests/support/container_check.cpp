/*
 * Checks .xls, .xlsx and .ods files held in memory by decoding their containers with
 * bounds-checked little-endian reads. A broken rule raises Bad through require, and checkXls,
 * checkXlsx and checkOds turn that into the returned message. For .xls, CompoundFile loads the
 * allocation table and then the directory, hands over the Workbook stream, and checkWorkbookStream
 * walks its records with the help of SstReader and checkCell. The two zip formats share checkZip,
 * which unpacks each member and returns the names that the callers compare with the parts they
 * need. workbookStreamWithGsf stands apart: it gives a second reading of the Workbook stream,
 * through libgsf.
 */
#include "container_check.h"

#include <gsf/gsf.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>

namespace hardening {

namespace {

// A failed check; caught at the top of each check and turned into its message.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads two bytes, low byte first: the bytes 34 12 give 0x1234. The casts keep bytes from 0x80 up
// from being sign-extended. Because a read past the end raises Bad, callers can pass offsets that
// come from the file itself.
uint32_t le16(const std::string& b, size_t at) {
    if (at + 2 > b.size()) throw Bad("a field at byte " + std::to_string(at) + " is past the end");
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8;
}

uint32_t le32(const std::string& b, size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

void require(bool ok, const std::string& what) {
    if (!ok) throw Bad(what);
}

// ---- Compound file ----

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
// Also the value of a directory link that leads nowhere; walkTree ends a branch on it.
constexpr uint32_t kFree = 0xFFFFFFFF;
constexpr uint32_t kFatSector = 0xFFFFFFFD;
constexpr uint32_t kDifSector = 0xFFFFFFFC;

// The constructor does the parsing and checking, so an object that exists has passed it and
// stream() is a plain lookup. The bytes are held by reference and must outlive the object; streams
// are copies and may outlast it.
class CompoundFile {
  public:
    explicit CompoundFile(const std::string& bytes) : b_(bytes) {
        require(b_.size() >= 512 && b_.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") == 0,
                "the compound file signature is missing");
        require(le16(b_, 0x1C) == 0xFFFE, "the byte order mark is wrong");
        const uint32_t shift = le16(b_, 0x1E);
        require((le16(b_, 0x1A) == 3 && shift == 9) || (le16(b_, 0x1A) == 4 && shift == 12),
                "the sector size does not match the version");
        require(le16(b_, 0x20) == 6, "the mini sector size is not 64");
        require(le32(b_, 0x38) == 4096, "the mini stream cutoff is not 4096");
        sector_ = size_t{1} << shift;
        require(b_.size() % sector_ == 0, "the file is not a whole number of sectors");
        // The header fills the first sector's place, so it is not counted: 1536 bytes in 512-byte
        // sectors give 3 - 1 = 2 sectors. The size checks above leave at least one whole sector,
        // so the subtraction can't wrap.
        sectors_ = b_.size() / sector_ - 1;
        // The order matters: readDirectory follows chains through fat_ and marks them in used_,
        // and readFat fills both.
        readFat();
        readDirectory();
    }

    // The bytes of the stream named name (ASCII), or throws.
    std::string stream(const std::string& name) const {
        auto it = streams_.find(name);
        require(it != streams_.end(), "there is no stream '" + name + "'");
        return it->second;
    }

  private:
    // Sector 0 starts right after the header, hence the + 1: with 512-byte sectors, sector 2
    // starts at byte 1536.
    size_t offsetOf(uint32_t sector) const { return (size_t{sector} + 1) * sector_; }

    void readFat() {
        std::vector<uint32_t> fatSectors;
        const uint32_t fatCount = le32(b_, 0x2C);
        // The header has room for 109 FAT sector numbers, from byte 0x4C up to byte 512. A larger
        // file lists the rest in the DIFAT sectors read below.
        for (uint32_t i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(le32(b_, 0x4C + 4 * i));
        std::vector<uint32_t> difSectors;
        uint32_t dif = le32(b_, 0x44);
        for (uint32_t n = le32(b_, 0x48); n > 0; --n) {
            require(dif < sectors_, "a DIFAT sector lies outside the file");
            difSectors.push_back(dif);
            const size_t at = offsetOf(dif);
            // The last four bytes of a DIFAT sector are the number of the next one. A 512-byte
            // sector thus holds 128 - 1 = 127 FAT sector numbers, with the link at byte 508.
            const uint32_t per = static_cast<uint32_t>(sector_ / 4) - 1;
            for (uint32_t i = 0; i < per && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(le32(b_, at + 4 * i));
            dif = le32(b_, at + 4 * per);
        }
        require(fatSectors.size() == fatCount, "the DIFAT lists fewer FAT sectors than claimed");
        for (uint32_t s : fatSectors) {
            require(s < sectors_, "a FAT sector lies outside the file");
            for (size_t i = 0; i < sector_ / 4; ++i) fat_.push_back(le32(b_, offsetOf(s) + 4 * i));
        }
        // After this, a sector number below sectors_ is a valid index into fat_, which the two
        // marker checks below and the chains of whole sectors rely on.
        require(fat_.size() >= sectors_, "the FAT does not cover every sector of the file");
        for (uint32_t s : fatSectors) require(fat_[s] == kFatSector, "a FAT sector is not marked");
        for (uint32_t s : difSectors)
            require(fat_[s] == kDifSector, "a DIFAT sector is not marked");
        used_.assign(sectors_, false);
    }

    // The sectors of the chain starting at first; every sector belongs to one chain only.
    std::vector<uint32_t> chain(uint32_t first, const std::vector<uint32_t>& table, size_t limit,
                                std::vector<bool>& used) const {
        // Each step claims a sector not yet in used, so the walk ends even when the links form a
        // loop. A first of kEndOfChain gives an empty chain, as an empty stream has. The markers
        // for free, FAT and DIFAT sectors are far above limit, so a chain that runs into such a
        // sector fails at its next link.
        std::vector<uint32_t> out;
        for (uint32_t s = first; s != kEndOfChain; s = table[s]) {
            require(s < limit && s < table.size(), "a sector chain leaves the file");
            require(!used[s], "two chains share a sector, or a chain loops");
            used[s] = true;
            out.push_back(s);
        }
        return out;
    }

    std::string read(const std::vector<uint32_t>& sectors, uint64_t size) const {
        // Rounds up to whole sectors: 5000 bytes in 512-byte sectors need (5000 + 511) / 512 = 10.
        // The chain must have that many, no more and no fewer; the unused tail of the last one is
        // then cut off.
        require(sectors.size() == (size + sector_ - 1) / sector_,
                "a stream's chain length does not match its size");
        std::string out;
        for (uint32_t s : sectors) out.append(b_, offsetOf(s), sector_);
        out.resize(size);
        return out;
    }

    // Loads the directory, the mini stream and the mini FAT before it visits the entries, since a
    // small stream needs the latter two. All the whole-sector chains are claimed in the same
    // used_, so a sector shared between, say, the directory and a stream is found.
    void readDirectory() {
        std::string entries;
        for (uint32_t s : chain(le32(b_, 0x30), fat_, sectors_, used_))
            entries.append(b_, offsetOf(s), sector_);
        const size_t count = entries.size() / 128;
        require(count > 0 && static_cast<uint8_t>(entries[0x42]) == 5,
                "the first directory entry is not the root");
        // The mini stream lives in the root entry's chain.
        std::string mini =
            read(chain(le32(entries, 0x74), fat_, sectors_, used_), le32(entries, 0x78));
        std::vector<uint32_t> miniFat;
        for (uint32_t s : chain(le32(b_, 0x3C), fat_, sectors_, used_))
            for (size_t i = 0; i < sector_ / 4; ++i)
                miniFat.push_back(le32(b_, offsetOf(s) + 4 * i));
        // Mini sectors are numbered on their own, from the start of the mini stream, so they need
        // a separate record of what is claimed.
        std::vector<bool> miniUsed(miniFat.size(), false);
        std::vector<bool> reached(count, false);
        walkTree(entries, le32(entries, 0x4C), reached, 0);
        // Starts after the root, which walkTree doesn't mark. Entries of type 0 are unused slots;
        // the others must have been reached, and of those only type 2, a stream, has data to read
        // here.
        for (size_t i = 1; i < count; ++i) {
            const std::string e = entries.substr(i * 128, 128);
            const uint8_t type = static_cast<uint8_t>(e[0x42]);
            if (type == 0) continue;
            require(reached[i], "a directory entry is not reachable from the root");
            if (type != 2) continue;
            const uint64_t size = le32(e, 0x78);
            std::string data;
            // Streams below the cutoff lie in 64-byte mini sectors: 100 bytes take (100 + 63) / 64
            // = 2 of them, 128 bytes that are then cut to 100. A stream of exactly 4096 bytes
            // already uses whole sectors.
            if (size < 4096) {
                auto sectors = chain(le32(e, 0x74), miniFat, mini.size() / 64, miniUsed);
                require(sectors.size() == (size + 63) / 64,
                        "a mini stream's chain length does not match its size");
                for (uint32_t s : sectors) data.append(mini, size_t{s} * 64, 64);
                data.resize(size);
            } else {
                data = read(chain(le32(e, 0x74), fat_, sectors_, used_), size);
            }
            streams_[nameOf(e)] = std::move(data);
        }
    }

    // Follows an entry's left sibling, right sibling and child, marking what it reaches. An entry
    // met twice is refused, so a cycle can't recurse forever, and the depth limit bounds the stack
    // use of a long one-sided tree. Entry 0 is the root and may not be linked to.
    void walkTree(const std::string& entries, uint32_t id, std::vector<bool>& reached,
                  int depth) const {
        if (id == kFree) return;
        require(id < reached.size() && id > 0, "a directory link points outside the directory");
        require(!reached[id] && depth < 1000, "the directory tree has a cycle");
        reached[id] = true;
        const size_t at = size_t{id} * 128;
        walkTree(entries, le32(entries, at + 0x44), reached, depth + 1);
        walkTree(entries, le32(entries, at + 0x48), reached, depth + 1);
        walkTree(entries, le32(entries, at + 0x4C), reached, depth + 1);
    }

    static std::string nameOf(const std::string& e) {
        const uint32_t bytes = le16(e, 0x40);
        require(bytes >= 2 && bytes <= 64 && bytes % 2 == 0, "a directory name has a bad length");
        std::string name;
        // The stored length counts bytes and includes the two of the closing zero: "Workbook" has
        // 8 * 2 + 2 = 18, and the loop stops after the eighth character. Characters outside ASCII
        // become '?', so lookups by an ASCII name still work.
        for (uint32_t i = 0; i + 2 < bytes; i += 2) {
            const uint32_t c = le16(e, i);
            name.push_back(c < 128 ? static_cast<char>(c) : '?');
        }
        return name;
    }

    const std::string& b_;
    size_t sector_ = 512;
    size_t sectors_ = 0;
    std::vector<uint32_t> fat_;
    std::vector<bool> used_;
    std::map<std::string, std::string> streams_;
};

// ---- BIFF8 records ----

struct Record {
    uint32_t type;
    size_t offset;  // of the record header in the stream
    std::string body;
};

// Each record is a two-byte type, a two-byte length and a body, so one with a 16-byte body at
// offset 0 puts the next at 20. Trailing zeros are accepted only right after an EOF record; read
// as records, they would have type 0 and lie outside any substream.
std::vector<Record> splitRecords(const std::string& s) {
    std::vector<Record> out;
    size_t at = 0;
    while (at < s.size()) {
        // Writers may pad the stream with zeros after the last EOF.
        if (!out.empty() && out.back().type == 0x000A &&
            s.find_first_not_of('\0', at) == std::string::npos)
            break;
        require(at + 4 <= s.size(), "a record header is cut off at the end of the stream");
        const uint32_t type = le16(s, at), length = le16(s, at + 2);
        require(length <= 8224, "record " + std::to_string(type) + " is longer than 8224 bytes");
        require(at + 4 + length <= s.size(),
                "record " + std::to_string(type) + " runs past the end of the stream");
        out.push_back({type, at, s.substr(at + 4, length)});
        at += 4 + length;
    }
    return out;
}

// Reads the shared string table across its CONTINUE records: returns the unique string count.
class SstReader {
  public:
    explicit SstReader(std::vector<const std::string*> parts) : parts_(std::move(parts)) {}

    // Passes over the strings without keeping them. Ending exactly at the end of the last part
    // shows that the lengths in the table add up; a wrong character count or flag would normally
    // leave bytes over or run out of them.
    uint32_t read() {
        skip(4);
        const uint32_t unique = u32();
        for (uint32_t i = 0; i < unique; ++i) readString();
        require(part_ == parts_.size() - 1 && at_ == parts_.back()->size(),
                "the shared string table has bytes after its last string");
        return unique;
    }

  private:
    void next() {
        require(++part_ < parts_.size(), "the shared string table is cut off");
        at_ = 0;
    }
    // Crosses into the next record without expecting a flags byte, and passes over empty ones.
    // That suits counts, formatting runs and extended data; readString handles the split of
    // character data itself.
    uint8_t byte() {
        while (at_ >= parts_[part_]->size()) next();
        return static_cast<uint8_t>((*parts_[part_])[at_++]);
    }
    uint32_t u16() { return byte() | byte() << 8; }
    uint32_t u32() { return u16() | u16() << 16; }
    void skip(size_t n) {
        while (n-- > 0) byte();
    }
    void readString() {
        if (at_ == parts_[part_]->size()) next();
        const uint32_t chars = u16();
        const uint8_t flags = byte();
        // The optional counts come in this order, before the characters, while the data they
        // describe comes after them. Three wide characters with two runs and no extended data take
        // 3 * 2 + 2 * 4 = 14 bytes after these counts.
        const uint32_t runs = flags & 0x08 ? u16() : 0;
        const uint32_t ext = flags & 0x04 ? u32() : 0;
        bool wide = flags & 0x01;
        for (uint32_t i = 0; i < chars; ++i) {
            if (at_ == parts_[part_]->size()) {
                // Character data split over a CONTINUE starts again with its own flags byte.
                next();
                // The width may change here, so one string can have two-byte characters before the
                // split and one-byte characters after it. The new flags byte doesn't count as a
                // character.
                wide = byte() & 0x01;
            }
            skip(wide ? 2 : 1);
        }
        skip(4 * size_t{runs} + ext);
    }

    std::vector<const std::string*> parts_;
    size_t part_ = 0;
    size_t at_ = 0;
};

bool isCell(uint32_t type) {
    switch (type) {
        case 0x0203:  // NUMBER
        case 0x00FD:  // LABELSST
        case 0x0205:  // BOOLERR
        case 0x027E:  // RK
        case 0x0201:  // BLANK
        case 0x00BD:  // MULRK
        case 0x00BE:  // MULBLANK
            return true;
        default:
            return false;
    }
}

// Cell bodies start with row, column and XF index, two bytes each. Columns count from 0, so 255 is
// IV. xfCount and strings are the counts so far, so an XF or string that comes only after the cell
// is counted as missing.
void checkCell(const Record& r, uint32_t xfCount, uint32_t strings) {
    require(r.body.size() >= 6, "a cell record is too short");
    require(le16(r.body, 2) < 256, "a cell lies past column IV");
    if (r.type == 0x00BD || r.type == 0x00BE) {
        // After row and first column come entries of 6 bytes (XF and number) or 2 bytes (XF only),
        // and then the last column. An 18-byte MULRK body has (18 - 6) / 6 = 2 entries, at 4 and
        // 10, and its last column at 16, where the loop below stops.
        const size_t each = r.type == 0x00BD ? 6 : 2;
        require(r.body.size() >= 6 && (r.body.size() - 6) % each == 0,
                "a multiple-cell record has a bad length");
        const uint32_t last = le16(r.body, r.body.size() - 2);
        require(last < 256 && last >= le16(r.body, 2), "a multiple-cell record has bad columns");
        for (size_t at = 4; at + 2 < r.body.size(); at += each)
            require(le16(r.body, at) < xfCount, "a cell refers to a missing XF");
        return;
    }
    require(le16(r.body, 4) < xfCount, "a cell refers to a missing XF");
    if (r.type == 0x00FD) {
        require(r.body.size() == 10, "a LABELSST record has a bad length");
        require(le32(r.body, 6) < strings, "a LABELSST refers to a missing shared string");
    }
    if (r.type == 0x0203) require(r.body.size() == 14, "a NUMBER record has a bad length");
    if (r.type == 0x0205) require(r.body.size() == 8, "a BOOLERR record has a bad length");
}

// Makes one pass over the records, with inside telling whether a BOF is still open, so nested
// substreams are refused. Sheet offsets are only gathered on the way, because the sheet list comes
// before the substreams it points to, and are matched with the BOF positions at the end. Returns
// the number of sheets listed.
int checkWorkbookStream(const std::string& stream) {
    const std::vector<Record> records = splitRecords(stream);
    require(!records.empty() && records[0].type == 0x0809, "the stream does not start with BOF");
    std::set<size_t> sheetBofs;
    std::vector<size_t> sheetOffsets;
    uint32_t xfCount = 0, strings = 0;
    bool inside = false;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        if (r.type == 0x0809) {
            require(!inside, "a BOF record comes before the previous substream's EOF");
            require(r.body.size() >= 4 && le16(r.body, 0) == 0x0600, "a BOF is not BIFF8");
            const uint32_t kind = le16(r.body, 2);
            require(i == 0 ? kind == 0x0005 : kind == 0x0010, "a substream has an unexpected kind");
            if (i > 0) sheetBofs.insert(r.offset);
            inside = true;
        } else if (r.type == 0x000A) {
            require(inside, "an EOF record has no BOF");
            inside = false;
        } else {
            require(inside, "a record lies outside any substream");
        }
        if (r.type == 0x00E0) ++xfCount;
        if (r.type == 0x0085) {
            require(r.body.size() >= 8, "a BOUNDSHEET record is too short");
            sheetOffsets.push_back(le32(r.body, 0));
        }
        if (r.type == 0x003C) {
            // The first record is known to be a BOF, so a CONTINUE has a record before it.
            // Accepting another CONTINUE as that record allows a run of them, which has to begin
            // with an SST.
            const uint32_t before = records[i - 1].type;
            require(before == 0x00FC || before == 0x003C, "a CONTINUE follows no SST");
        }
        if (r.type == 0x00FC) {
            // Collects the CONTINUE records that follow directly, as the string table is one run
            // of data cut into bodies of at most 8224 bytes. The outer loop still visits them
            // afterwards for its own checks.
            std::vector<const std::string*> parts{&r.body};
            for (size_t j = i + 1; j < records.size() && records[j].type == 0x003C; ++j)
                parts.push_back(&records[j].body);
            strings = SstReader(parts).read();
        }
        if (isCell(r.type)) checkCell(r, xfCount, strings);
    }
    require(!inside, "the stream ends inside a substream");
    require(!sheetOffsets.empty() && sheetOffsets.size() == sheetBofs.size(),
            "the sheet list and the sheet substreams differ in number");
    for (size_t offset : sheetOffsets)
        require(sheetBofs.count(offset) == 1, "a sheet offset does not point at a sheet's BOF");
    return static_cast<int>(sheetOffsets.size());
}

// ---- Zip ----

struct Member {
    std::string name;
    uint32_t method, crc, packed, size, local;
};

// Compares a central directory entry with its local header, then unpacks the data and checks size
// and checksum. directoryStart is the limit for header and data; the range the member takes goes
// into spans, for checkZip to look for overlaps.
void checkMember(const std::string& b, const Member& m, size_t directoryStart,
                 std::map<size_t, size_t>& spans) {
    require(m.local + 30 <= directoryStart && le32(b, m.local) == 0x04034b50,
            "the local header of " + m.name + " is missing");
    const size_t nameLength = le16(b, m.local + 26), extra = le16(b, m.local + 28);
    require(b.compare(m.local + 30, nameLength, m.name) == 0 && nameLength == m.name.size(),
            "the local header of " + m.name + " names another member");
    // The extra field's length is taken from the local header, as it may differ from the one in
    // the central directory.
    const size_t data = m.local + 30 + nameLength + extra;
    require(data + m.packed <= directoryStart, "the data of " + m.name + " overlaps the directory");
    spans[m.local] = data + m.packed;
    require(m.method == 0 || m.method == 8, m.name + " uses an unknown compression method");
    std::string out(m.size, '\0');
    if (m.method == 0) {
        require(m.packed == m.size, m.name + " is stored with two sizes");
        out = b.substr(data, m.size);
    } else {
        // The negative window size selects raw deflate, since zip members have no zlib header. The
        // output buffer has exactly the promised size, so a single call with Z_FINISH must reach
        // the end of the stream.
        z_stream z{};
        require(inflateInit2(&z, -MAX_WBITS) == Z_OK, "zlib can't start");
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + data));
        z.avail_in = m.packed;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = m.size;
        const int rc = inflate(&z, Z_FINISH);
        // Worked out before inflateEnd and tested after it, because require throws and would
        // otherwise leave zlib's state allocated. All three conditions are needed: the stream
        // ended, gave the promised size and used up the packed bytes.
        const bool whole = rc == Z_STREAM_END && z.total_out == m.size && z.avail_in == 0;
        inflateEnd(&z);
        require(whole, m.name + " does not inflate to its size");
    }
    const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(out.data()), out.size());
    require(crc == m.crc, m.name + " fails its checksum");
}

// The zip's members, each found sound; returns their names.
std::set<std::string> checkZip(const std::string& b) {
    require(b.size() >= 22, "the file is too short for a zip");
    size_t end = b.size() - 22;
    // The end record is 22 bytes long but may be followed by a comment of varying length, so the
    // search goes backwards from the last place where it fits.
    while (le32(b, end) != 0x06054b50) {
        require(end > 0 && b.size() - end < 22 + 65536, "the zip end record is missing");
        --end;
    }
    require(le16(b, end + 4) == 0 && le16(b, end + 6) == 0, "the zip spans disks");
    const uint32_t count = le16(b, end + 10);
    require(count == le16(b, end + 8), "the zip end record has two member counts");
    const size_t size = le32(b, end + 12), start = le32(b, end + 16);
    require(start + size == end, "the central directory does not end at the end record");
    std::set<std::string> names;
    std::map<size_t, size_t> spans;
    size_t at = start;
    for (uint32_t i = 0; i < count; ++i) {
        require(at + 46 <= end && le32(b, at) == 0x02014b50, "a central directory entry is bad");
        Member m{b.substr(at + 46, le16(b, at + 28)),
                 le16(b, at + 10),
                 le32(b, at + 16),
                 le32(b, at + 20),
                 le32(b, at + 24),
                 le32(b, at + 42)};
        // Names must be unique, and checkMember requires the local header to carry the same name,
        // so two entries can't share one local header and overwrite each other's span.
        require(names.insert(m.name).second, m.name + " is in the zip twice");
        checkMember(b, m, start, spans);
        // An entry is 46 fixed bytes plus name, extra field and comment: with an 11-byte name and
        // nothing else, the next one starts 57 bytes on.
        at += 46 + le16(b, at + 28) + le16(b, at + 30) + le16(b, at + 32);
    }
    require(at == end, "the central directory has bytes after its last entry");
    size_t last = 0;
    // The map is ordered by start, so comparing neighbours is enough: spans 0 to 100 and 90 to 200
    // clash because 90 < 100. Gaps between members are allowed.
    for (const auto& [from, to] : spans) {
        require(from >= last, "two zip members overlap");
        last = to;
    }
    return names;
}

}  // namespace

// sheets and stream are written only once all checks have passed; after a failure they keep their
// old values. Exceptions other than Bad go on to the caller.
std::string checkXls(const std::string& bytes, int* sheets, std::string* stream) {
    try {
        std::string workbook = CompoundFile(bytes).stream("Workbook");
        const int n = checkWorkbookStream(workbook);
        if (sheets) *sheets = n;
        if (stream) *stream = std::move(workbook);
        return {};
    } catch (const Bad& e) {
        return e.what();
    }
}

std::string workbookStreamWithGsf(const std::string& path, std::string& error) {
    // Runs gsf_init once, on the first call, through the initialisation of the static.
    static const bool ready = (gsf_init(), true);
    (void)ready;
    GError* err = nullptr;
    GsfInput* input = gsf_input_stdio_new(path.c_str(), &err);
    GsfInfile* infile = input ? gsf_infile_msole_new(input, &err) : nullptr;
    std::string out;
    // error is written only on failure, so the caller passes it in empty to tell the outcomes
    // apart. When opening the file fails, the second step is not tried and err still holds the
    // first reason. Each object obtained here is released before the return.
    if (infile) {
        if (GsfInput* stream = gsf_infile_child_by_name(infile, "Workbook")) {
            const gsf_off_t size = gsf_input_size(stream);
            out.resize(static_cast<size_t>(size));
            if (size > 0 && !gsf_input_read(stream, size, reinterpret_cast<guint8*>(out.data())))
                error = "libgsf can't read the Workbook stream";
            g_object_unref(stream);
        } else {
            error = "libgsf finds no Workbook stream";
        }
        g_object_unref(infile);
    } else {
        error = std::string("libgsf refuses the file: ") + (err ? err->message : "no reason");
    }
    if (input) g_object_unref(input);
    if (err) g_error_free(err);
    return out;
}

std::string checkXlsx(const std::string& bytes, int sheets) {
    try {
        const std::set<std::string> names = checkZip(bytes);
        for (const char* needed : {"[Content_Types].xml", "xl/workbook.xml", "_rels/.rels"})
            require(names.count(needed) == 1, std::string("the package has no ") + needed);
        // Sheets are looked for as sheet1.xml up to the given number; further worksheets are not
        // refused.
        for (int s = 1; s <= sheets; ++s) {
            const std::string sheet = "xl/worksheets/sheet" + std::to_string(s) + ".xml";
            require(names.count(sheet) == 1, "the package has no " + sheet);
        }
        return {};
    } catch (const Bad& e) {
        return e.what();
    }
}

std::string checkOds(const std::string& bytes) {
    static const std::string kMimeType = "application/vnd.oasis.opendocument.spreadsheet";
    try {
        const std::set<std::string> names = checkZip(bytes);
        // A reader may take the type from the file's first bytes.
        require(le32(bytes, 0) == 0x04034b50 && bytes.compare(30, 8, "mimetype") == 0 &&
                    le16(bytes, 26) == 8,
                "the package does not start with its mimetype");
        // With no extra field, the data starts right after the name, at 30 + 8 = 38, where the
        // next check compares the 46 characters of the type.
        require(le16(bytes, 8) == 0 && le16(bytes, 28) == 0,
                "the mimetype is compressed or has an extra field");
        require(bytes.compare(38, kMimeType.size(), kMimeType) == 0 &&
                    le32(bytes, 22) == kMimeType.size(),
                "the mimetype is not the spreadsheet's");
        for (const char* needed :
             {"content.xml", "styles.xml", "meta.xml", "settings.xml", "META-INF/manifest.xml"})
            require(names.count(needed) == 1, std::string("the package has no ") + needed);
        return {};
    } catch (const Bad& e) {
        return e.what();
    }
}

}  // namespace hardening
