#pragma once

#include <cstddef>
#include <vector>

#include "automation/member_table.h"
#include "surface/members.h"

namespace surface {

// A provider's methods for one declared member, by its name: reading, writing and calling it.
template <class T>
struct Method {
    std::string_view name;
    typename automation::Member<T>::Read get = nullptr;
    typename automation::Member<T>::Write put = nullptr;
    typename automation::Member<T>::Read call = nullptr;
};

// Whether methods bind every member of the declaration, in its order, each with a method for
// exactly the kinds of call it declares. Checked when the provider is built:
//     static_assert(surface::binds(surface::kRange, methods));
template <class T, size_t N>
consteval bool binds(const ObjectDecl& decl, const Method<T> (&methods)[N]) {
    if (N != decl.members.size()) return false;
    for (size_t i = 0; i < N; ++i) {
        const MemberDecl& d = decl.members[i];
        const Method<T>& m = methods[i];
        if (m.name != d.name) return false;
        if ((m.get != nullptr) != bool(d.kinds & Get)) return false;
        if ((m.put != nullptr) != bool(d.kinds & Put)) return false;
        if ((m.call != nullptr) != bool(d.kinds & Call)) return false;
    }
    return true;
}

// The member table of a provider's class: the declared members with the provider's methods.
template <class T, size_t N>
automation::MemberTable<T> bind(const ObjectDecl& decl, const Method<T> (&methods)[N]) {
    std::vector<automation::Member<T>> members;
    members.reserve(N);
    for (size_t i = 0; i < N; ++i) {
        const MemberDecl& d = decl.members[i];
        members.push_back({.name = d.name,
                           .get = methods[i].get,
                           .getArgs = d.getArgs,
                           .put = methods[i].put,
                           .putArgs = d.putArgs,
                           .call = methods[i].call,
                           .callArgs = d.callArgs});
    }
    return automation::MemberTable<T>(std::move(members));
}

}  // namespace surface
