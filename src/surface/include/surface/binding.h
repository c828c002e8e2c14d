#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "automation/member_table.h"
#include "surface/members.h"

namespace surface {

// A provider's methods for one declared member, by its name: reading, writing and calling it,
// and lending the object a Get answers (automation::Member).
template <class T>
struct Method {
    using Class = T;
    std::string_view name;
    typename automation::Member<T>::Read get = nullptr;
    typename automation::Member<T>::Write put = nullptr;
    typename automation::Member<T>::Read call = nullptr;
    typename automation::Member<T>::Lend lend = nullptr;
};

// Whether methods bind every member of the declaration, in its order, each with a method for
// exactly the kinds of call it declares, and lending only what it reads. Checked when the provider
// is built:
//     EXCELDATOS_CHECK_BINDING(surface::kRange, methods);
// and again by bind() when the table is made. GCC's null sanitizer makes comparisons of
// member-function pointers no constant expressions, so builds with it check only the latter.
#ifdef EXCELDATOS_NO_CONSTEXPR_MEMBER_POINTERS
#define EXCELDATOS_CHECK_BINDING(decl, methods) static_assert(true)
#else
#define EXCELDATOS_CHECK_BINDING(decl, methods) static_assert(surface::binds(decl, methods))
#endif
template <class T, size_t N>
constexpr bool binds(const ObjectDecl& decl, const std::array<Method<T>, N>& methods) {
    if (N != decl.members.size()) return false;
    for (size_t i = 0; i < N; ++i) {
        const MemberDecl& d = decl.members[i];
        const Method<T>& m = methods[i];
        if (m.name != d.name) return false;
        if ((m.get != nullptr) != bool(d.kinds & Get)) return false;
        if ((m.put != nullptr) != bool(d.kinds & Put)) return false;
        if ((m.call != nullptr) != bool(d.kinds & Call)) return false;
        if (m.lend != nullptr && m.get == nullptr) return false;
    }
    return true;
}

// The declared members with the provider's methods.
template <class T, size_t N>
std::vector<automation::Member<T>> members(const ObjectDecl& decl,
                                           const std::array<Method<T>, N>& methods) {
    if (!binds(decl, methods))
        throw std::logic_error("the methods do not bind the members of " +
                               std::string(decl.className));
    std::vector<automation::Member<T>> out;
    out.reserve(N);
    for (size_t i = 0; i < N; ++i) {
        const MemberDecl& d = decl.members[i];
        out.push_back({.name = d.name,
                       .get = methods[i].get,
                       .getArgs = d.getArgs,
                       .lend = methods[i].lend,
                       .put = methods[i].put,
                       .putArgs = d.putArgs,
                       .call = methods[i].call,
                       .callArgs = d.callArgs});
    }
    return out;
}

// The member table of a provider's class, its methods reached through pointers.
template <class T, size_t N>
automation::MemberTable<T> bind(const ObjectDecl& decl, const std::array<Method<T>, N>& methods) {
    return automation::MemberTable<T>(members(decl, methods));
}
template <class T, size_t N>
constexpr bool binds(const ObjectDecl& decl, const Method<T> (&methods)[N]) {
    return surface::binds(decl, std::to_array<const Method<T>>(methods));
}
template <class T, size_t N>
automation::MemberTable<T> bind(const ObjectDecl& decl, const Method<T> (&methods)[N]) {
    return surface::bind(decl, std::to_array<const Method<T>>(methods));
}

namespace detail {
// The direct calls of the methods of member I.
template <class T, class Methods, size_t I>
void setDirect(automation::Member<T>& m) {
    using O = automation::TableObject<T>;
    using automation::InvokeKind;
    constexpr typename automation::Member<T>::Read get = Methods{}()[I].get;
    constexpr typename automation::Member<T>::Lend lend = Methods{}()[I].lend;
    constexpr typename automation::Member<T>::Write put = Methods{}()[I].put;
    constexpr typename automation::Member<T>::Read call = Methods{}()[I].call;
    m.runGet = &O::template readDirect<get, InvokeKind::Get>;
    m.runLend = &O::template lendDirect<lend>;
    m.runPut = &O::template putDirect<put>;
    m.runCall = &O::template readDirect<call, InvokeKind::Call>;
}

template <class T, class Methods, size_t... I>
automation::MemberTable<T> bindDirect(const ObjectDecl& decl, std::index_sequence<I...>) {
    std::vector<automation::Member<T>> out = members(decl, Methods{}());
    // Made for every member, used for those whose method is there.
    if constexpr (std::is_base_of_v<automation::TableObject<T>, T>)
        (setDirect<T, Methods, I>(out[I]), ...);
    return automation::MemberTable<T>(std::move(out));
}
}  // namespace detail

// The member table of a provider's class, its methods given by a lambda that makes their array,
// so that the program calls each directly, not through a pointer:
//     constexpr auto methods = [] { return std::to_array<surface::Method<RangeObject>>({...}); };
//     EXCELDATOS_CHECK_BINDING(surface::kRange, methods());
//     static const automation::MemberTable<RangeObject> t =
//         surface::bind<decltype(methods)>(surface::kRange);
template <class Methods>
auto bind(const ObjectDecl& decl) {
    using Array = decltype(Methods{}());
    using T = typename std::tuple_element_t<0, Array>::Class;
    return detail::bindDirect<T, Methods>(decl,
                                          std::make_index_sequence<std::tuple_size_v<Array>>());
}

}  // namespace surface
