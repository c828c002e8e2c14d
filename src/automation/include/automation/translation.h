#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// A message for a person, in the user's language: EXCELDATOS_TR("surface", "The sheet %1...").
// The extraction of messages reads it as QT_TRANSLATE_NOOP (see translations/CMakeLists.txt), so
// both arguments must be string literals.
#define EXCELDATOS_TR(context, text) ::automation::translate(context, text)
// Marks a text translated later, where it is shown: automation::translate(context, text).
#define EXCELDATOS_TR_NOOP(context, text) text

namespace automation {

// Turns an English source text of a context into the user's language. The layers without Qt
// translate through it; a program sets it once at start (i18n::installTranslations does).
using TranslateFunction = std::string (*)(const char* context, const char* text);

// Sets the function; nullptr brings back the English source texts.
void setTranslateFunction(TranslateFunction function) noexcept;

// The text in the user's language, or the text itself when no function is set.
std::string translate(const char* context, const char* text);

// The text with %1 to %9 replaced by the values, in one pass: a value that holds "%2" stays as
// it is. A number without a value stays too.
std::string arg(std::string_view text, std::initializer_list<std::string_view> values);

}  // namespace automation
