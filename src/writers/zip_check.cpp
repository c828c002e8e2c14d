/*
 * Reads a zip archive back through libgsf to find XML parts that were cut short. It walks the
 * folders recursively and reads each .xml or .rels part to its end, comparing the root's name at
 * the start with the end tag at the end. A failure to open or read counts as incomplete, and the
 * walk stops at the first bad part.
 */
#include "zip_check.h"

#include <gsf/gsf-infile-zip.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <string_view>

namespace spreadsheet {

namespace {

// The head must reach the end of the root's name, and the tail must hold its end tag with any
// blanks after it; otherwise the part is judged incomplete.
constexpr size_t kHeadSize = 1024;
constexpr size_t kTailSize = 256;
constexpr size_t kChunk = 1 << 16;

bool isXmlPart(std::string_view name) {
    return name.ends_with(".xml") || name.ends_with(".rels");
}

// The name of the root element at the start of an XML text, or "" when there is none.
std::string rootName(std::string_view head) {
    size_t pos = 0;
    while ((pos = head.find('<', pos)) != std::string_view::npos) {
        ++pos;
        if (pos >= head.size() || head[pos] == '?' || head[pos] == '!') continue;
        const size_t end = head.find_first_of(" \t\r\n/>", pos);
        // A name that runs to the end of the head may be cut, so it counts as none.
        return end == std::string_view::npos ? "" : std::string(head.substr(pos, end - pos));
    }
    return "";
}

bool endsWithRootEnd(const std::string& head, std::string tail) {
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' '))
        tail.pop_back();
    const std::string root = rootName(head);
    return !root.empty() && tail.ends_with("</" + root + ">");
}

// Reads a part to its end, keeping its first and last bytes.
bool partComplete(GsfInput* part) {
    std::string head, tail;
    guint8 buffer[kChunk];
    while (gsf_input_remaining(part) > 0) {
        const size_t size =
            static_cast<size_t>(std::min<gsf_off_t>(gsf_input_remaining(part), kChunk));
        if (!gsf_input_read(part, size, buffer)) return false;
        const std::string_view bytes(reinterpret_cast<const char*>(buffer), size);
        if (head.size() < kHeadSize) head += bytes.substr(0, kHeadSize - head.size());
        tail += bytes;
        // The tail carries over between chunks, so an end tag split across two of them is still
        // found whole.
        if (tail.size() > kTailSize) tail.erase(0, tail.size() - kTailSize);
    }
    return endsWithRootEnd(head, tail);
}

bool folderComplete(GsfInfile* folder) {
    const int count = gsf_infile_num_children(folder);
    for (int i = 0; i < count; ++i) {
        GsfInput* child = gsf_infile_child_by_index(folder, i);
        if (!child) return false;
        bool complete = true;
        // The child count is -1 for a member that cannot have children, so the type alone does not
        // mark a folder.
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            complete = folderComplete(GSF_INFILE(child));
        } else if (isXmlPart(gsf_input_name(child))) {
            complete = partComplete(child);
        }
        g_object_unref(child);
        if (!complete) return false;
    }
    return true;
}

}  // namespace

bool xmlPartsComplete(const std::string& path) {
    static const bool initialised = (gsf_init(), true);
    (void)initialised;
    GsfInput* input = gsf_input_stdio_new(path.c_str(), nullptr);
    if (!input) return false;
    GsfInfile* zip = gsf_infile_zip_new(input, nullptr);
    // The archive object holds its own reference to the input; releasing ours before the test
    // covers a failed open too.
    g_object_unref(input);
    if (!zip) return false;
    const bool complete = folderComplete(zip);
    g_object_unref(zip);
    return complete;
}

}  // namespace spreadsheet
