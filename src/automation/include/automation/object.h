#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace automation {

class Variant;

// Intrusive, non-atomic reference count: every automation object lives on the user-interface
// thread, so counting needs no atomics and a reference costs one pointer.
template <class T>
class Ref {
  public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    explicit Ref(T* p) noexcept : p_(p) {
        if (p_) p_->addRef();
    }
    Ref(const Ref& o) noexcept : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ref(const Ref<U>& o) noexcept : Ref(o.get()) {}
    ~Ref() {
        if (p_) p_->release();
    }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }

  private:
    T* p_ = nullptr;
};

template <class T, class... A>
Ref<T> makeRef(A&&... args) {
    return Ref<T>(new T(std::forward<A>(args)...));
}

using DispId = int32_t;
// The default member of an object (a collection's item), reached with an empty member name.
constexpr DispId kDefaultMember = 0;
constexpr DispId kUnknownMember = -1;

enum class InvokeKind : uint8_t { Get, Put, Call };

// The arguments of one call. For a property put the value is the last argument. An argument
// whose bit is set in byRefMask was passed by reference: the callee may assign to it and the
// caller sees the new value.
// Sixteen bytes, so that it travels in registers.
struct Args {
    Variant* data = nullptr;
    uint32_t count = 0;
    uint32_t byRefMask = 0;

    Variant& operator[](size_t i) const;  // defined with Variant
    bool isByRef(size_t i) const { return i < 32 && (byRefMask >> i) & 1u; }
};

class Object;

// A call of one kind on one member of a class of objects served from a table of methods: what
// Object::invoke would run for it once the member is found and known to serve that kind of call,
// reached without looking it up again. Each entry checks that the object can be used and the
// count of arguments as invoke does.
struct DirectCall {
    Variant (*run)(Object& self, const DirectCall& call, Args args);
    // A Put without a result to return; null for the other kinds.
    void (*put)(Object& self, const DirectCall& call, Args args);
    // A Get that answers an object self keeps, lent without counting a reference: the object
    // stays alive and unchanged until the next call on self, whatever calls are made on the
    // object itself. Null when the member never lends; the entry itself answers null, having
    // done nothing but the checks, when it cannot lend this time (run answers then).
    Object* (*lend)(Object& self, const DirectCall& call, Args args);
};

// The direct calls of a class of objects; the class's objects have it as their typeKey. A Name
// keeps the calls it found for as long as it lives, so a table lives as long as the program (a
// function-local static, as every provider's table is).
class DirectTable {
  public:
    // The call of a kind on the member of a known id, or null when the member does not serve
    // that kind of call. Lives as long as the table.
    virtual const DirectCall* direct(DispId id, InvokeKind kind) const = 0;

  protected:
    ~DirectTable() = default;
};

// An object whose members are called by name. Subclasses resolve names to ids (without regard
// to ASCII case) and serve calls by id.
class Object {
  public:
    Object() = default;
    // Objects built with the same key resolve every name to the same id. A null key is none.
    explicit Object(const void* typeKey) : typeKey_(typeKey ? typeKey : this) {}
    // An object of a class whose calls the table also serves directly: the table is its key.
    explicit Object(const DirectTable& table) : typeKey_(&table), direct_(&table) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    // Objects that return the same key resolve every name to the same id, so a caller may cache
    // a looked-up id per key. An object built without a key is its own.
    const void* typeKey() const noexcept { return typeKey_; }
    // The id of a member, or kUnknownMember. The empty name is the default member.
    virtual DispId memberId(std::string_view name) const = 0;
    virtual std::string memberName(DispId id) const = 0;
    // Serves a call; throws AutomationError for a wrong count or type of arguments, or a kind of
    // call the member does not support.
    virtual Variant invoke(DispId id, InvokeKind kind, Args args) = 0;
    // A short name for messages ("Worksheet", "Application").
    virtual std::string className() const { return "Object"; }

    void addRef() noexcept { ++refs_; }
    void release() noexcept {
        if (--refs_ == 0) delete this;
    }
    uint32_t refCount() const noexcept { return refs_; }
    // The table of direct calls of the object's class, or null.
    const DirectTable* directTable() const noexcept { return direct_; }

  private:
    uint32_t refs_ = 0;
    const void* typeKey_ = this;
    const DirectTable* direct_ = nullptr;
};

using ObjectRef = Ref<Object>;

// Folds ASCII letters only; every other byte is kept.
std::string asciiUpper(std::string_view s);

// The member names of an object class, found without regard to ASCII case. The id of a name is
// the position it was added at; position 0 is the default member.
class NameIndex {
  public:
    // Throws std::logic_error for a name added twice: two members cannot share a name.
    void add(std::string_view name);
    DispId find(std::string_view name) const;

  private:
    std::unordered_map<std::string, DispId> byUpper_;
};

// A member name as written by a caller, with a cache of its id for the last object type it was
// resolved on and, for a type with a table of direct calls, of those calls. Keep a static Name on
// hot paths so the name is hashed once, not on every call, and a call of a kind the member
// serves skips the lookup. Single-threaded, like the objects it calls.
class Name {
  public:
    constexpr Name(const char* text) : text_(text) {}
    constexpr Name(std::string_view text) : text_(text) {}

    std::string_view text() const { return text_; }
    // The id of the member on obj, or kUnknownMember.
    DispId resolve(const Object& obj) const {
        const void* key = obj.typeKey();
        if (key == key_) [[likely]]
            return id_;
        return resolveSlow(obj, key);
    }
    // The id of the member on obj; an unknown name is an AutomationError naming the member.
    DispId id(const Object& obj) const {
        const void* key = obj.typeKey();
        if (key == key_) [[likely]]
            return id_;
        return knownSlow(obj, key);
    }
    // The direct call of a kind on obj, when the member was last resolved on obj's type and that
    // type serves it directly; else null (call invoke with id()).
    const DirectCall* direct(const Object& obj, InvokeKind kind) const {
        return obj.typeKey() == key_ ? direct_[static_cast<uint8_t>(kind)] : nullptr;
    }

  private:
    // Only a known id of an object type is kept, so that a kept id needs no test. An object that
    // is its own key is never kept: another object may take its address when it goes.
    DispId resolveSlow(const Object& obj, const void* key) const;
    DispId knownSlow(const Object& obj, const void* key) const;

    std::string_view text_;
    mutable const void* key_ = nullptr;
    mutable DispId id_ = kUnknownMember;
    mutable const DirectCall* direct_[3] = {nullptr, nullptr, nullptr};  // by InvokeKind
};

[[noreturn]] void unknownMember(const Object& obj, const Name& name);
[[noreturn]] void unknownMember(const Object& obj, DispId id);

// Calls a member by name; an unknown name is an AutomationError naming the member.
inline Variant invoke(Object& obj, const Name& name, InvokeKind kind, Args args);

// Helpers for implementers of invoke(). Each throws an AutomationError naming the member.
[[noreturn]] void badArgCount(const Args& args, size_t min, size_t max, std::string_view member);
inline void expectArgs(const Args& args, size_t min, size_t max, std::string_view member) {
    if (args.count < min || args.count > max) badArgCount(args, min, max, member);
}
[[noreturn]] void unsupported(InvokeKind kind, std::string_view member);
inline int32_t intArg(const Args& args, size_t i, std::string_view member);
inline double doubleArg(const Args& args, size_t i, std::string_view member);
inline bool boolArg(const Args& args, size_t i, std::string_view member);
std::string stringArg(const Args& args, size_t i, std::string_view member);
// The conversions behind the inline helpers; Args by value, so that the fast path keeps them in
// registers.
int32_t intArgSlow(Args args, size_t i, std::string_view member);
double doubleArgSlow(Args args, size_t i, std::string_view member);
bool boolArgSlow(Args args, size_t i, std::string_view member);

}  // namespace automation
