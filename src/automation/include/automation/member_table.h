#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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
// refused. The method gets the member's name for its messages. A member whose Get answers an
// object the object keeps may also lend it (DirectCall::lend): the lending method takes the
// Get's arguments and answers the object, or null when it cannot lend it this time, having
// changed nothing.
template <class T>
struct Member {
    using Read = Variant (T::*)(Args args, std::string_view member);
    using Write = void (T::*)(Args args, std::string_view member);
    using Lend = Object* (T::*)(Args args, std::string_view member);

    std::string_view name;
    Read get = nullptr;
    Arity getArgs{0, 0};
    Lend lend = nullptr;
    Write put = nullptr;
    Arity putArgs{1, 1};
    Read call = nullptr;
    Arity callArgs{0, 0};
    // Direct calls made for these very methods, where they are known when the program is built
    // (TableObject::Direct); null ones reach the methods through the pointers above.
    decltype(DirectCall::run) runGet = nullptr;
    decltype(DirectCall::lend) runLend = nullptr;
    decltype(DirectCall::put) runPut = nullptr;
    decltype(DirectCall::run) runCall = nullptr;
};

template <class T>
class TableObject;

// The members of an object class, declared once. The id of a member is its position; position 0
// is the default member. It also serves the members' calls directly (DirectTable).
template <class T>
class MemberTable final : public DirectTable {
  public:
    MemberTable(std::initializer_list<Member<T>> members)
        : MemberTable(std::vector<Member<T>>(members)) {}
    explicit MemberTable(std::vector<Member<T>> members)
        : members_(std::move(members)), count_(static_cast<uint32_t>(members_.size())) {
        for (const Member<T>& m : members_) names_.add(m.name);
        fillSlots();
    }
    // The slots point into the members: a copy makes its own.
    MemberTable(const MemberTable& o) : members_(o.members_), count_(o.count_), names_(o.names_) {
        fillSlots();
    }
    MemberTable& operator=(const MemberTable& o) {
        members_ = o.members_;
        count_ = o.count_;
        names_ = o.names_;
        fillSlots();
        return *this;
    }
    DispId find(std::string_view name) const { return names_.find(name); }
    // The member of an id, or null.
    const Member<T>* at(DispId id) const {
        return static_cast<uint32_t>(id) < count_ ? &members_[id] : nullptr;
    }
    size_t size() const { return count_; }
    const DirectCall* direct(DispId id, InvokeKind kind) const override {
        if (static_cast<uint32_t>(id) >= count_) return nullptr;
        const Slot& s = slot(id, kind);
        return s.empty() || !s.run ? nullptr : &s;
    }

  private:
    friend class TableObject<T>;
    // What a call of one kind on one member runs: the method and the arguments it takes. A kind
    // of call without a method takes no count of arguments (min above max), so that one test
    // refuses both. Its direct call runs the method.
    struct Slot : DirectCall {
        union {
            typename Member<T>::Read read;    // Get and Call
            typename Member<T>::Write write;  // Put
        };
        typename Member<T>::Lend lendMethod;  // Get, or null
        uint32_t min;
        uint32_t max;
        const std::string_view* name;
        bool empty() const { return min > max; }
    };
    static constexpr size_t kKinds = 3;  // Get, Put, Call: the order of InvokeKind

    // The slot of a kind of call on the member of an id below size().
    const Slot& slot(DispId id, InvokeKind kind) const {
        return slots_[static_cast<uint32_t>(id) * kKinds + static_cast<uint8_t>(kind)];
    }
    // The direct calls of a class's methods; none for a class that is no TableObject.
    static constexpr bool kDirect = std::is_base_of_v<TableObject<T>, T>;
    static Slot makeSlot(typename Member<T>::Read method, Arity arity, const std::string_view& name,
                         decltype(DirectCall::run) run, typename Member<T>::Lend lend = nullptr,
                         decltype(DirectCall::lend) runLend = nullptr) {
        if (!method) return Slot{{nullptr, nullptr, nullptr}, {nullptr}, nullptr, 1, 0, &name};
        Slot s{{nullptr, nullptr, nullptr}, {method}, lend, arity.min, arity.max, &name};
        if constexpr (kDirect) {
            s.run = run ? run : &TableObject<T>::runRead;
            if (lend) s.lend = runLend ? runLend : &TableObject<T>::runLend;
        }
        return s;
    }
    static Slot makeSlot(typename Member<T>::Write method, Arity arity,
                         const std::string_view& name, decltype(DirectCall::put) put) {
        Slot s = makeSlot(typename Member<T>::Read(nullptr), arity, name, nullptr);
        if (method) {
            if constexpr (kDirect) {
                s.run = &TableObject<T>::runWrite;
                s.put = put ? put : &TableObject<T>::runPut;
            }
            s.write = method;
            s.min = arity.min;
            s.max = arity.max;
        }
        return s;
    }
    void fillSlots() {
        slots_.clear();
        slots_.reserve(members_.size() * kKinds);
        for (const Member<T>& m : members_) {
            slots_.push_back(makeSlot(m.get, m.getArgs, m.name, m.runGet, m.lend, m.runLend));
            slots_.push_back(makeSlot(m.put, m.putArgs, m.name, m.runPut));
            slots_.push_back(makeSlot(m.call, m.callArgs, m.name, m.runCall));
        }
    }

    std::vector<Member<T>> members_;
    std::vector<Slot> slots_;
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
        if (static_cast<uint32_t>(id) >= table_.count_) [[unlikely]]
            unknownMember(*this, id);
        const Slot& s = table_.slot(id, kind);
        if (s.empty()) [[unlikely]] {
            static_cast<T&>(*this).checkAvailable();
            refuse(s, kind, args.count);
        }
        return s.run(*this, s, args);
    }

    // The direct calls of one method known when the program is built: as the generic ones
    // below, with the method called, and often inlined, without a pointer to it.
    template <typename Member<T>::Read M, InvokeKind kKind>
    static Variant readDirect(Object& object, const DirectCall& call, Args args) {
        const Slot& s = static_cast<const Slot&>(call);
        return (enter(object, s, kKind, args.count).*M)(args, *s.name);
    }
    template <typename Member<T>::Write M>
    static void putDirect(Object& object, const DirectCall& call, Args args) {
        const Slot& s = static_cast<const Slot&>(call);
        (enter(object, s, InvokeKind::Put, args.count).*M)(args, *s.name);
    }
    template <typename Member<T>::Lend M>
    static Object* lendDirect(Object& object, const DirectCall& call, Args args) {
        const Slot& s = static_cast<const Slot&>(call);
        return (enter(object, s, InvokeKind::Get, args.count).*M)(args, *s.name);
    }

  protected:
    explicit TableObject(const MemberTable<T>& table) : Object(table), table_(table) {}

  private:
    friend class MemberTable<T>;
    using Slot = typename MemberTable<T>::Slot;
    // What every call checks before its method runs: that the object can still be used, and the
    // count of arguments. The object, as its class.
    [[gnu::always_inline]] static T& enter(Object& object, const Slot& s, InvokeKind kind,
                                           uint32_t count) {
        T& self = static_cast<T&>(object);
        self.checkAvailable();
        if (count < s.min || count > s.max) [[unlikely]]
            refuse(s, kind, count);
        return self;
    }
    // The direct calls of a Get or Call method, of a Put method, and of a lending method,
    // through the slot's pointer to it.
    static Variant runRead(Object& object, const DirectCall& call, Args args) {
        const Slot& s = static_cast<const Slot&>(call);
        return (enter(object, s, InvokeKind::Get, args.count).*(s.read))(args, *s.name);
    }
    static Variant runWrite(Object& object, const DirectCall& call, Args args) {
        runPut(object, call, args);
        return Variant();
    }
    static void runPut(Object& object, const DirectCall& call, Args args) {
        const Slot& s = static_cast<const Slot&>(call);
        (enter(object, s, InvokeKind::Put, args.count).*(s.write))(args, *s.name);
    }
    static Object* runLend(Object& object, const DirectCall& call, Args args) {
        const Slot& s = static_cast<const Slot&>(call);
        return (enter(object, s, InvokeKind::Get, args.count).*(s.lendMethod))(args, *s.name);
    }
    // A kind of call the member has no method for, or a wrong count of arguments.
    [[noreturn, gnu::cold]] static void refuse(const Slot& s, InvokeKind kind, uint32_t count) {
        if (s.empty()) unsupported(kind, *s.name);
        badArgCount(Args{nullptr, count, 0}, s.min, s.max, *s.name);
    }

    const MemberTable<T>& table_;
};

}  // namespace automation
