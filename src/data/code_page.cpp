/*
 * Converts between the bytes of a code page and UTF-8 with an ICU converter, opened by name in the
 * constructor, which throws DatabaseError if that fails. For a single-byte page the constructor
 * also decodes all 256 bytes into a table, and decode then works from the table without calling
 * ICU. Multi-byte decoding and encode go through the one converter and change its state although
 * the methods are const, so such calls on one object must not overlap. forLanguageDriver supplies
 * a page name from a numeric id.
 */
#include "data/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <vector>

#include "automation/translation.h"
#include "data/dataset.h"

namespace data {

struct CodePage::Converter {
    UConverter* cnv = nullptr;
    ~Converter() {
        if (cnv) ucnv_close(cnv);
    }
};

namespace {

// The UTF-8 bytes of one code point.
int putUtf8(char32_t c, char* out) {
    // At most three bytes are written, enough for a single UTF-16 unit: U+00E9 becomes C3 A9 and
    // U+20AC becomes E2 82 AC.
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
}

struct Numbered {
    int number;
    const char* name;
};

// The code pages dBase tables use, by the number that ".cpg" files and users give them.
constexpr Numbered kNumbered[] = {
    {437, "cp437"},   {737, "cp737"},   {850, "cp850"},   {852, "cp852"},   {857, "cp857"},
    {861, "cp861"},   {865, "cp865"},   {866, "cp866"},   {874, "cp874"},   {932, "cp932"},
    {936, "cp936"},   {949, "cp949"},   {950, "cp950"},   {1250, "cp1250"}, {1251, "cp1251"},
    {1252, "cp1252"}, {1253, "cp1253"}, {1254, "cp1254"}, {1255, "cp1255"}, {1256, "cp1256"},
    {1257, "cp1257"}, {65001, "UTF-8"},
};

// "1252", "cp1252" and "CP1252" name the same code page; other names go to ICU unchanged.
std::string canonicalName(const std::string& name) {
    std::string digits = name;
    if (digits.size() > 2 && (digits[0] == 'c' || digits[0] == 'C') &&
        (digits[1] == 'p' || digits[1] == 'P'))
        digits.erase(0, 2);
    // The limit of five digits keeps stoi within the range of int. "CP866" gives 866 and then
    // "cp866", "65001" gives "UTF-8", an unlisted "1258" gives "cp1258", and "UTF-8" comes back as
    // it is.
    if (digits.empty() || digits.size() > 5 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return name;
    const int number = std::stoi(digits);
    for (const Numbered& n : kNumbered)
        if (n.number == number) return n.name;
    return "cp" + digits;
}

}  // namespace

CodePage::CodePage(const std::string& name)
    : name_(canonicalName(name)), cnv_(std::make_unique<Converter>()) {
    UErrorCode err = U_ZERO_ERROR;
    cnv_->cnv = ucnv_open(name_.c_str(), &err);
    if (U_FAILURE(err) || !cnv_->cnv)
        throw DatabaseError(
            automation::arg(EXCELDATOS_TR("data", "The code page \"%1\" is not known."), {name}));
    singleByte_ = ucnv_getMaxCharSize(cnv_->cnv) == 1;
    if (!singleByte_) return;
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        UChar u[4];
        err = U_ZERO_ERROR;
        ucnv_reset(cnv_->cnv);
        int32_t n = ucnv_toUChars(cnv_->cnv, u, 4, &in, 1, &err);
        // A byte that does not decode to exactly one UTF-16 unit is shown as the replacement
        // character U+FFFD.
        char32_t c = (U_SUCCESS(err) && n == 1) ? u[0] : 0xFFFD;
        // The fourth slot holds the length of the UTF-8 text in the first three, which decode
        // reads back as e[3].
        table_[b][3] = static_cast<char>(putUtf8(c, table_[b].data()));
        asciiSame_[b] = b < 0x80 && c == static_cast<char32_t>(b);
    }
    ucnv_reset(cnv_->cnv);
}

// Defaulted here, where Converter is a complete type, because unique_ptr needs the full type to
// delete it.
CodePage::~CodePage() = default;

void CodePage::decode(std::string_view bytes, std::string& out) const {
    if (singleByte_) {
        // Runs of bytes that stand for themselves are copied whole.
        const char* p = bytes.data();
        const char* end = p + bytes.size();
        while (p < end) {
            // In cp1252 the bytes 63 61 66 E9 give one copied run of three, then the table entry
            // C3 A9.
            const char* run = p;
            while (p < end && asciiSame_[static_cast<unsigned char>(*p)]) ++p;
            out.append(run, static_cast<size_t>(p - run));
            if (p == end) break;
            const auto& e = table_[static_cast<unsigned char>(*p++)];
            out.append(e.data(), static_cast<size_t>(e[3]));
        }
        return;
    }
    // Not flushed: a character cut in two at the end of the bytes is left out, and the value ends
    // at the last whole character.
    std::vector<UChar> u(bytes.size() * 2 + 4);
    UChar* target = u.data();
    const char* source = bytes.data();
    UErrorCode err = U_ZERO_ERROR;
    // State left from an earlier call, such as half a character, would otherwise be joined to
    // these bytes.
    ucnv_reset(cnv_->cnv);
    ucnv_toUnicode(cnv_->cnv, &target, u.data() + u.size(), &source, source + bytes.size(), nullptr,
                   false, &err);
    ucnv_reset(cnv_->cnv);
    if (U_FAILURE(err)) return;
    const auto n = static_cast<int32_t>(target - u.data());
    // One UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair takes four for its two
    // units.
    std::vector<char> utf8(static_cast<size_t>(n) * 3 + 4);
    int32_t len = 0;
    u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &len, u.data(), n, 0xFFFD,
                       nullptr, &err);
    if (U_SUCCESS(err)) out.append(utf8.data(), static_cast<size_t>(len));
}

std::string CodePage::decode(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size());
    decode(bytes, out);
    return out;
}

// Replaces out, where decode appends, and leaves it as it was when the result is false. Invalid
// UTF-8 gives false.
bool CodePage::encode(std::string_view utf8, std::string& out) const {
    UErrorCode err = U_ZERO_ERROR;
    std::vector<UChar> u(utf8.size() + 4);
    int32_t n = 0;
    u_strFromUTF8(u.data(), static_cast<int32_t>(u.size()), &n, utf8.data(),
                  static_cast<int32_t>(utf8.size()), &err);
    if (U_FAILURE(err)) return false;
    UConverter* c = cnv_->cnv;
    ucnv_reset(c);
    // Stops at a character the code page lacks, such as a Cyrillic letter in cp1252, where ICU
    // would by default write a substitute.
    ucnv_setFromUCallBack(c, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    std::vector<char> bytes(static_cast<size_t>(n) * 4 + 8);
    int32_t len =
        ucnv_fromUChars(c, bytes.data(), static_cast<int32_t>(bytes.size()), u.data(), n, &err);
    if (U_FAILURE(err)) return false;
    out.assign(bytes.data(), static_cast<size_t>(len));
    return true;
}

// An id without a case, 0 included, gives cp1252, so the caller always gets a name; each name
// returned is also in kNumbered.
std::string CodePage::forLanguageDriver(uint8_t id) {
    switch (id) {
        case 0x01:
            return "cp437";
        case 0x02:
            return "cp850";
        case 0x03:
            return "cp1252";
        case 0x57:
            return "cp1252";
        case 0x58:
            return "cp1252";
        case 0x59:
            return "cp1252";
        case 0x64:
            return "cp852";
        case 0x65:
            return "cp866";
        case 0x66:
            return "cp865";
        case 0x67:
            return "cp861";
        case 0x6A:
            return "cp737";
        case 0x6B:
            return "cp857";
        case 0x78:
            return "cp950";
        case 0x79:
            return "cp949";
        case 0x7A:
            return "cp936";
        case 0x7B:
            return "cp932";
        case 0x7C:
            return "cp874";
        case 0x7D:
            return "cp1255";
        case 0x7E:
            return "cp1256";
        case 0xC8:
            return "cp1250";
        case 0xC9:
            return "cp1251";
        case 0xCA:
            return "cp1254";
        case 0xCB:
            return "cp1253";
        case 0xCC:
            return "cp1257";
        default:
            return "cp1252";
    }
}

}  // namespace data
