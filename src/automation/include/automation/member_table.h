#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"

namespace automation {

// How many arguments one kind of call on a member takes.
struct Arity {
    uint32_t min = 0;
    uint32_t max = 0;
};
// For a member whose method checks its arguments itself.
inline constexpr Arity kAnyArgs{0, std::numeric_limits<uint32_t>::max()};

// One member of an automation object of class T: its name and the methods that serve reading,
// writing and calling it, each with the arguments it takes. A kind of call without a method is
// refused. The method gets the member's name for its messages.
template <class T>
struct Member {
    using Read = Variant (T::*)(Args args, std::string_view member);
    using Write = void (T::*)(Args args, std::string_view member);

    std::string_view name;
    Read get = nullptr;
    Arity getArgs{0, 0};
    Write put = nullptr;
    Arity putArgs{1, 1};
    Read call = nullptr;
    Arity callArgs{0, 0};
};

// The members of an object class, declared once. The id of a member is its position; position 0
// is the default member.
template <class T>
class MemberTable {
  public:
    MemberTable(std::initializer_list<Member<T>> members)
        : members_(members), count_(static_cast<uint32_t>(members_.size())) {
        for (const Member<T>& m : members_) names_.add(m.name);
    }
    DispId find(std::string_view name) const { return names_.find(name); }
    // The member of an id, or null.
    const Member<T>* at(DispId id) const {
        return static_cast<uint32_t>(id) < count_ ? &members_[id] : nullptr;
    }
    size_t size() const { return count_; }

  private:
    std::vector<Member<T>> members_;
    uint32_t count_;
    NameIndex names_;
};

// Base for an object class T served from its MemberTable. A call first asks the object whether it
// can still be used (T::checkAvailable(), which throws when not), then checks the kind of call
// and the number of arguments against the member, and calls the member's method. Objects of one
// class share the table, which is their typeKey.
template <class T>
class TableObject : public Object {
  public:
    DispId memberId(std::string_view name) const final { return table_.find(name); }
    std::string memberName(DispId id) const final {
        const Member<T>* m = table_.at(id);
        return m ? std::string(m->name) : "?";
    }

    Variant invoke(DispId id, InvokeKind kind, Args args) final {
        const Member<T>* m = table_.at(id);
        if (!m) unknownMember(*this, id);
        T& self = static_cast<T&>(*this);
        self.checkAvailable();
        switch (kind) {
            case InvokeKind::Get:
                return read(self, m->get, m->getArgs, kind, args, m->name);
            case InvokeKind::Put:
                if (!m->put) unsupported(kind, m->name);
                checkCount(args, m->putArgs, m->name);
                (self.*(m->put))(args, m->name);
                return Variant();
            default:
                return read(self, m->call, m->callArgs, kind, args, m->name);
        }
    }

  protected:
    explicit TableObject(const MemberTable<T>& table) : Object(&table), table_(table) {}

  private:
    static void checkCount(const Args& args, Arity arity, std::string_view member) {
        if (args.count < arity.min || args.count > arity.max)
            badArgCount(args, arity.min, arity.max, member);
    }
    static Variant read(T& self, typename Member<T>::Read method, Arity arity, InvokeKind kind,
                        Args args, std::string_view member) {
        if (!method) unsupported(kind, member);
        checkCount(args, arity, member);
        return (self.*method)(args, member);
    }

    const MemberTable<T>& table_;
};

}  // namespace automation
