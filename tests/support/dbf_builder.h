/*
 * Collects field descriptions and records through chained calls and lays them out as a dBase file:
 * header, field descriptors, records and end mark. Fields have to be added before the records,
 * because record() formats its values with the fields known at that moment, while bytes() works
 * out the header from the final lists.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Builds the bytes of small dBase files for tests, including deliberately damaged ones.
class DbfBuilder {
  public:
    struct Field {
        std::string name;
        char type;
        int length;
        int decimals;
    };

    explicit DbfBuilder(uint8_t version = 0x03, uint8_t languageDriver = 0x03)
        : version_(version), language_(languageDriver) {}

    DbfBuilder& field(const std::string& name, char type, int length, int decimals = 0) {
        fields_.push_back({name, type, length, decimals});
        return *this;
    }

    // One record from field texts in the file's code page: text is left-aligned, numbers are
    // right-aligned, each padded to its width.
    DbfBuilder& record(const std::vector<std::string>& values, bool deleted = false) {
        // The first byte is the deletion flag. Missing values become blanks, surplus ones are
        // ignored and long ones are cut: in an N field of width 5, "42" becomes three spaces and
        // 42.
        std::string rec(1, deleted ? '*' : ' ');
        for (size_t i = 0; i < fields_.size(); ++i) {
            const Field& f = fields_[i];
            std::string v = i < values.size() ? values[i] : "";
            v = v.substr(0, static_cast<size_t>(f.length));
            std::string pad(static_cast<size_t>(f.length) - v.size(), ' ');
            bool right = f.type == 'N' || f.type == 'F' || f.type == 'M';
            rec += right ? pad + v : v + pad;
        }
        records_.push_back(rec);
        return *this;
    }

    // A record given as its raw bytes, deletion flag included.
    DbfBuilder& raw(const std::string& bytes) {
        records_.push_back(bytes);
        return *this;
    }

    int recordLength() const {
        int n = 1;
        for (const Field& f : fields_) n += f.length;
        return n;
    }
    // The fixed part, 32 bytes per field and the closing 0x0D: two fields give 32 + 64 + 1 = 97.
    int headerLength() const { return 32 + 32 * static_cast<int>(fields_.size()) + 1; }

    std::string bytes() const {
        std::string h(32, '\0');
        h[0] = static_cast<char>(version_);
        // Fixed values, so the same calls give the same bytes on every run.
        h[1] = 124, h[2] = 5, h[3] = 17;
        put32(h, 4, static_cast<uint32_t>(records_.size()));
        put16(h, 8, static_cast<uint16_t>(headerLength()));
        put16(h, 10, static_cast<uint16_t>(recordLength()));
        h[29] = static_cast<char>(language_);
        for (const Field& f : fields_) {
            std::string d(32, '\0');
            // Replaces as many bytes as it inserts, so the descriptor stays 32 bytes long and a
            // short name is followed by zeros.
            d.replace(0, std::min<size_t>(f.name.size(), 11), f.name.substr(0, 11));
            d[11] = f.type;
            d[16] = static_cast<char>(f.length);
            d[17] = static_cast<char>(f.decimals);
            h += d;
        }
        h.push_back('\x0D');
        for (const std::string& r : records_) h += r;
        h.push_back('\x1A');
        return h;
    }

    void write(const std::string& path) const { writeFile(path, bytes()); }

    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Gives an empty string when the file can't be opened.
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Stores the low byte first, whatever the machine's own order: 97 becomes 61 00 in hex.
    static void put16(std::string& s, size_t at, uint16_t v) {
        s[at] = static_cast<char>(v & 0xFF);
        s[at + 1] = static_cast<char>(v >> 8);
    }
    static void put32(std::string& s, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }

  private:
    uint8_t version_;
    uint8_t language_;
    std::vector<Field> fields_;
    std::vector<std::string> records_;
};
