#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace data {

// A code page of dBase text, converted through ICU. Single-byte code pages decode through a
// table built once, so that reading a field costs no converter call.
class CodePage {
  public:
    // Opens the code page by its ICU name ("cp850", "UTF-8"...) or its number ("850", "65001");
    // DatabaseError when unknown. name() gives the name the number stands for ("cp850").
    explicit CodePage(const std::string& name);
    ~CodePage();
    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    const std::string& name() const { return name_; }

    // Appends the UTF-8 form of the bytes to out; a character cut short at the end is left out.
    void decode(std::string_view bytes, std::string& out) const;
    std::string decode(std::string_view bytes) const;
    // The bytes of a UTF-8 text in this code page; false when a character has no byte here or
    // the text is not valid UTF-8.
    bool encode(std::string_view utf8, std::string& out) const;

    // The code page a dBase language-driver byte names; cp1252 for 0 and unknown bytes.
    static std::string forLanguageDriver(uint8_t id);

  private:
    struct Converter;
    std::string name_;
    std::unique_ptr<Converter> cnv_;
    bool singleByte_ = false;
    std::array<std::array<char, 4>, 256> table_{};  // UTF-8 of each byte, length in [3]
    std::array<bool, 256> asciiSame_{};             // bytes that decode to themselves
};

}  // namespace data
