/*
 * Turns member names into numeric ids, ignoring ASCII case, and raises the errors for unknown
 * members, wrong argument counts and arguments that do not convert. NameIndex stores upper-cased
 * names, while Name asks an object for the id of its text and keeps the answer with the key it was
 * resolved for. The argument helpers share one template that checks the position, runs the Variant
 * conversion and adds the position and member name to a failure.
 */
#include "automation/object.h"

#include <stdexcept>

#include "automation/translation.h"
#include "automation/variant.h"

namespace automation {

std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

void NameIndex::add(std::string_view name) {
    // The id is the number of names already stored, so the first gets 0 and the third gets 2.
    // Reordering the add calls renumbers the members.
    auto id = static_cast<DispId>(byUpper_.size());
    if (!byUpper_.emplace(asciiUpper(name), id).second)
        throw std::logic_error("The member '" + std::string(name) + "' is declared twice");
}

DispId NameIndex::find(std::string_view name) const {
    if (name.empty()) return kDefaultMember;
    char buf[64];
    // Must come before the copy loop, which writes name.size() bytes into buf: 64 characters still
    // fit, 65 are reported as unknown.
    if (name.size() > sizeof buf) return kUnknownMember;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // Has to fold exactly as asciiUpper does, or keys stored by add would not be found.
        buf[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    auto it = byUpper_.find(std::string(buf, name.size()));
    return it == byUpper_.end() ? kUnknownMember : it->second;
}

DispId Name::resolveSlow(const Object& obj, const void* key) const {
    const DispId id = obj.memberId(text_);
    // An unknown member is not cached, so the next call asks the object again. When the key is the
    // object's own address, the id serves this call only.
    if (id != kUnknownMember && key != &obj) {
        id_ = id;
        key_ = key;
        // The slots in direct_ are refreshed together with id_ and key_; without a table they
        // become null, so no entry from an earlier key survives.
        const DirectTable* table = obj.directTable();
        for (uint8_t kind = 0; kind < 3; ++kind)
            direct_[kind] = table ? table->direct(id, static_cast<InvokeKind>(kind)) : nullptr;
    }
    return id;
}

DispId Name::knownSlow(const Object& obj, const void* key) const {
    const DispId id = resolveSlow(obj, key);
    // unknownMember throws, so the return below is reached only with a known id.
    if (id == kUnknownMember) unknownMember(obj, *this);
    return id;
}

void unknownMember(const Object& obj, const Name& name) {
    throw AutomationError(ErrorCode::MemberNotFound,
                          arg(EXCELDATOS_TR("automation", "Unknown member '%1' of %2"),
                              {name.text(), obj.className()}));
}

void unknownMember(const Object& obj, DispId id) {
    throw AutomationError(ErrorCode::MemberNotFound,
                          arg(EXCELDATOS_TR("automation", "Unknown member %1 of %2"),
                              {std::to_string(id), obj.className()}));
}

void badArgCount(const Args& args, size_t min, size_t max, std::string_view member) {
    std::string expected =
        min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
    throw AutomationError(ErrorCode::BadParamCount, "Member '" + std::string(member) + "' takes " +
                                                        expected + " argument(s), not " +
                                                        std::to_string(args.count));
}

void unsupported(InvokeKind kind, std::string_view member) {
    const char* what = kind == InvokeKind::Get   ? "read"
                       : kind == InvokeKind::Put ? "written"
                                                 : "called";
    throw AutomationError(ErrorCode::MemberNotFound,
                          "Member '" + std::string(member) + "' cannot be " + what);
}

namespace {
template <class F>
auto convertArg(const Args& args, size_t i, std::string_view member, F convert) {
    // Positions count from 0 in code but from 1 in messages: i = 1 with one argument given reports
    // argument 2 as missing.
    if (i >= args.count)
        throw AutomationError(
            ErrorCode::BadParamCount,
            "Member '" + std::string(member) + "' is missing argument " + std::to_string(i + 1));
    try {
        return convert(args[i]);
    } catch (const AutomationError& e) {
        // Keeps the original error code, so callers can still tell an overflow from a type
        // mismatch.
        throw AutomationError(e.code(), "Argument " + std::to_string(i + 1) + " of '" +
                                            std::string(member) + "': " + e.what());
    }
}
}  // namespace

int32_t intArgSlow(Args args, size_t i, std::string_view member) {
    return convertArg(args, i, member, [](const Variant& v) { return v.toInt(); });
}
double doubleArgSlow(Args args, size_t i, std::string_view member) {
    return convertArg(args, i, member, [](const Variant& v) { return v.toDouble(); });
}
bool boolArgSlow(Args args, size_t i, std::string_view member) {
    return convertArg(args, i, member, [](const Variant& v) { return v.toBool(); });
}
std::string stringArg(const Args& args, size_t i, std::string_view member) {
    return convertArg(args, i, member, [](const Variant& v) { return v.toString(); });
}

}  // namespace automation
