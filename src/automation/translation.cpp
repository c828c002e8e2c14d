/*
 * Passes text through an optional, replaceable translation function and fills numbered
 * placeholders with values.
 */
#include "automation/translation.h"

#include <atomic>
#include <vector>

namespace automation {
namespace {

std::atomic<TranslateFunction> installed{nullptr};

}  // namespace

void setTranslateFunction(TranslateFunction function) noexcept {
    installed = function;
}

std::string translate(const char* context, const char* text) {
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces it in between.
    const TranslateFunction function = installed;
    return function ? function(context, text) : std::string(text);
}

std::string arg(std::string_view text, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> given(values);
    std::string out;
    out.reserve(text.size() + 32);
    for (size_t i = 0; i < text.size(); ++i) {
        const bool marker =
            text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9';
        // given.size() stands for "no placeholder", so "%3" with two values is copied unchanged.
        const size_t n = marker ? size_t(text[i + 1] - '1') : given.size();
        if (n < given.size()) {
            out += given[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace automation
