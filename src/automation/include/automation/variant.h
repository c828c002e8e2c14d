#pragma once

#include <array>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "automation/dates.h"
#include "automation/error.h"
#include "automation/object.h"

namespace automation {

enum class VarType : uint8_t { Empty, Null, Integer, Double, Date, Boolean, String, Object };

// Name of a type as it appears in conversion messages: "Null", "Integer", "String"...
const char* typeName(VarType t);

// An automation value. Dates are days since 1899-12-30 held as a double; booleans travel to
// servers as -1/0 when converted to numbers. Conversions follow the automation rules: a failed
// conversion is an AutomationError (TypeMismatch, or Overflow for a number out of range).
class Variant {
  public:
    Variant() noexcept : type_(VarType::Empty), i_(0) {}
    Variant(int32_t v) noexcept : type_(VarType::Integer), i_(v) {}
    Variant(double v) noexcept : type_(VarType::Double), d_(v) {}
    Variant(bool v) noexcept : type_(VarType::Boolean), b_(v) {}
    Variant(const char* s) : type_(VarType::String), s_(s) {}
    Variant(const std::string& s) : type_(VarType::String), s_(s) {}
    Variant(std::string&& s) noexcept : type_(VarType::String), s_(std::move(s)) {}
    Variant(std::string_view s) : type_(VarType::String), s_(s) {}
    Variant(ObjectRef o) noexcept : type_(VarType::Object), o_(std::move(o)) {}
    template <class T,
              class = std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<Object, T>>>
    Variant(const Ref<T>& o) noexcept : type_(VarType::Object), o_(o) {}

    Variant(const Variant& o) : type_(o.type_), i_(0) { copyFrom(o); }
    Variant(Variant&& o) noexcept : type_(o.type_), i_(0) { moveFrom(std::move(o)); }
    Variant& operator=(const Variant& o) {
        if (this != &o) {
            destroy();
            type_ = o.type_;
            copyFrom(o);
        }
        return *this;
    }
    Variant& operator=(Variant&& o) noexcept {
        if (this != &o) {
            destroy();
            type_ = o.type_;
            moveFrom(std::move(o));
        }
        return *this;
    }
    ~Variant() { destroy(); }

    static Variant null() {
        Variant v;
        v.type_ = VarType::Null;
        return v;
    }
    static Variant date(double serial) {
        Variant v(serial);
        v.type_ = VarType::Date;
        return v;
    }

    VarType type() const noexcept { return type_; }
    bool isEmpty() const noexcept { return type() == VarType::Empty; }
    bool isNull() const noexcept { return type() == VarType::Null; }
    bool isObject() const noexcept { return type() == VarType::Object; }
    bool isString() const noexcept { return type() == VarType::String; }

    int32_t toInt() const;
    double toDouble() const;
    double toDate() const;
    bool toBool() const;
    std::string toString() const;
    // The held object; AutomationError "the value holds no automation object" otherwise.
    const ObjectRef& toObject() const {
        if (type_ == VarType::Object && o_) return o_;
        noObject();
    }

    // Unchecked access for callers that tested type() first.
    int32_t asInt() const { return i_; }
    double asDouble() const { return d_; }
    double asDate() const { return d_; }
    bool asBool() const { return b_; }
    const std::string& asString() const { return s_; }

    // Two strings compare exactly; numbers (integer, double, date, boolean) by value; objects by
    // identity; Empty equals Empty; Null equals nothing, not even Null.
    friend bool operator==(const Variant& a, const Variant& b);

    // Late-bound calls on the held object. Arguments are anything a Variant is made from, or
    // byRef(v) to let the callee write v back. For put, the value is the last argument. A call
    // on a temporary (the middle of a chain) needs no reference of its own to the object: the
    // temporary holds one that nothing else can drop.
    template <class... A>
    [[gnu::always_inline]] Variant get(const Name& name, A&&... args) const& {
        return callWith<true>(name, InvokeKind::Get, std::forward<A>(args)...);
    }
    template <class... A>
    [[gnu::always_inline]] Variant get(const Name& name, A&&... args) && {
        return callWith<false>(name, InvokeKind::Get, std::forward<A>(args)...);
    }
    template <class... A>
    [[gnu::always_inline]] void put(const Name& name, A&&... args) const& {
        static_assert(sizeof...(A) >= 1, "put needs a value");
        putWith<true>(name, std::forward<A>(args)...);
    }
    template <class... A>
    [[gnu::always_inline]] void put(const Name& name, A&&... args) && {
        static_assert(sizeof...(A) >= 1, "put needs a value");
        putWith<false>(name, std::forward<A>(args)...);
    }
    template <class... A>
    [[gnu::always_inline]] Variant call(const Name& name, A&&... args) const& {
        return callWith<true>(name, InvokeKind::Call, std::forward<A>(args)...);
    }
    template <class... A>
    [[gnu::always_inline]] Variant call(const Name& name, A&&... args) && {
        return callWith<false>(name, InvokeKind::Call, std::forward<A>(args)...);
    }

  private:
    // String and Object are the last types: one test finds every payload with a destructor.
    void destroy() noexcept {
        if (type_ >= VarType::String) [[unlikely]] {
            if (type_ == VarType::String)
                s_.~basic_string();
            else
                o_.~Ref();
        }
    }
    // Constructs the payload of this (type_ already set, no live payload) from o.
    void copyFrom(const Variant& o) {
        if (type_ == VarType::String)
            new (&s_) std::string(o.s_);
        else if (type_ == VarType::Object)
            new (&o_) ObjectRef(o.o_);
        else
            d_ = o.d_;  // the widest trivial member carries every trivial payload
    }
    void moveFrom(Variant&& o) noexcept {
        if (type_ == VarType::String)
            new (&s_) std::string(std::move(o.s_));
        else if (type_ == VarType::Object)
            new (&o_) ObjectRef(std::move(o.o_));
        else
            d_ = o.d_;
    }

    friend class HeldObject;
    friend class Link;

    // Inlined into the caller: a chain of calls then shares one frame.
    template <bool kKeep, class... A>
    [[gnu::always_inline]] Variant callWith(const Name& name, InvokeKind kind, A&&... args) const;
    template <bool kKeep, class... A>
    [[gnu::always_inline]] void putWith(const Name& name, A&&... args) const;
    // A put on obj with no argument passed by reference.
    template <class... A>
    [[gnu::always_inline]] static void putOn(Object& obj, const Name& name, A&&... args);
    [[noreturn]] void noObject() const;

    VarType type_;
    union {
        int32_t i_;
        double d_;
        bool b_;
        std::string s_;
        ObjectRef o_;
    };
};

inline Variant& Args::operator[](size_t i) const {
    return data[i];
}

inline Variant invoke(Object& obj, const Name& name, InvokeKind kind, Args args) {
    if (const DirectCall* call = name.direct(obj, kind)) [[likely]]
        return call->run(obj, *call, args);
    return obj.invoke(name.id(obj), kind, args);
}

// A property put whose result, always Empty, nobody reads.
inline void invokePut(Object& obj, const Name& name, Args args) {
    if (const DirectCall* call = name.direct(obj, InvokeKind::Put)) [[likely]]
        return call->put(obj, *call, args);
    obj.invoke(name.id(obj), InvokeKind::Put, args);
}

inline int32_t intArg(const Args& args, size_t i, std::string_view member) {
    if (i < args.count && args.data[i].type() == VarType::Integer) return args.data[i].asInt();
    return intArgSlow(args, i, member);
}

inline double doubleArg(const Args& args, size_t i, std::string_view member) {
    if (i < args.count) {
        const Variant& v = args.data[i];
        if (v.type() == VarType::Double) return v.asDouble();
        if (v.type() == VarType::Integer) return v.asInt();
    }
    return doubleArgSlow(args, i, member);
}

inline bool boolArg(const Args& args, size_t i, std::string_view member) {
    if (i < args.count && args.data[i].type() == VarType::Boolean) return args.data[i].asBool();
    return boolArgSlow(args, i, member);
}

// An argument passed by reference.
struct ByRef {
    Variant& ref;
};
inline ByRef byRef(Variant& v) {
    return ByRef{v};
}

namespace detail {
template <class T>
Variant toArg(T&& v) {
    if constexpr (std::is_same_v<std::decay_t<T>, ByRef>)
        return v.ref;
    else
        return Variant(std::forward<T>(v));
}
template <class T>
constexpr bool isByRef() {
    return std::is_same_v<std::decay_t<T>, ByRef>;
}
template <class T>
void writeBack(T&& a, Variant& v) {
    if constexpr (std::is_same_v<std::decay_t<T>, ByRef>) a.ref = std::move(v);
}

// Whether an argument of this type becomes a number or a boolean, which leaves nothing to
// destroy: a callee assigns only to arguments passed by reference.
template <class T>
constexpr bool isPlain() {
    return std::is_arithmetic_v<std::remove_cvref_t<T>>;
}

// The arguments of one call, built in place and destroyed one after the other, without a loop
// (and without a test for those of a plain type).
template <class... A>
class ArgArray {
  public:
    static constexpr size_t N = sizeof...(A);
    [[gnu::always_inline]] explicit ArgArray(A&&... args) : v_{toArg(std::forward<A>(args))...} {}
    ArgArray(const ArgArray&) = delete;
    ArgArray& operator=(const ArgArray&) = delete;
    [[gnu::always_inline]] ~ArgArray() { destroy(std::make_index_sequence<N>()); }

    Variant* data() { return v_; }
    Variant& operator[](size_t i) { return v_[i]; }

  private:
    template <size_t... I>
    [[gnu::always_inline]] void destroy(std::index_sequence<I...>) {
        ((isPlain<A>() ? void() : v_[I].~Variant()), ...);
    }
    union {
        Variant v_[N];
    };
};
template <>
class ArgArray<> {
  public:
    Variant* data() { return nullptr; }
};
}  // namespace detail

template <bool kKeep, class... A>
inline Variant Variant::callWith(const Name& name, InvokeKind kind, A&&... args) const {
    Object& obj = *toObject();
    // Values are moved in where the caller gave them up; by-reference arguments are copied.
    detail::ArgArray<A...> argv(std::forward<A>(args)...);
    uint32_t mask = 0;
    if constexpr (sizeof...(A) > 0) {
        uint32_t bit = 1;
        ((mask |= detail::isByRef<A>() ? bit : 0, bit <<= 1), ...);
    }
    // The callee may drop the last other reference while it runs.
    ObjectRef keep(kKeep ? &obj : nullptr);
    Variant result =
        invoke(obj, name, kind, Args{argv.data(), static_cast<uint32_t>(sizeof...(A)), mask});
    if (mask) {
        size_t i = 0;
        (detail::writeBack(args, argv[i++]), ...);
    }
    return result;
}

namespace detail {
// The arguments' by-reference mask.
template <class... A>
constexpr uint32_t byRefMask() {
    uint32_t mask = 0, bit = 1;
    ((mask |= isByRef<A>() ? bit : 0, bit <<= 1), ...);
    return mask;
}
}  // namespace detail

template <bool kKeep, class... A>
inline void Variant::putWith(const Name& name, A&&... args) const {
    constexpr uint32_t kMask = detail::byRefMask<A...>();
    if constexpr (kMask != 0) {
        callWith<kKeep>(name, InvokeKind::Put, std::forward<A>(args)...);
    } else {
        Object& obj = *toObject();
        ObjectRef keep(kKeep ? &obj : nullptr);
        putOn(obj, name, std::forward<A>(args)...);
    }
}

template <class... A>
inline void Variant::putOn(Object& obj, const Name& name, A&&... args) {
    detail::ArgArray<A...> argv(std::forward<A>(args)...);
    invokePut(obj, name, Args{argv.data(), static_cast<uint32_t>(sizeof...(A)), 0});
}

// The object a Get answered, as the target of the next call of the same expression
// (sheet.link(Cells, y, x).link(Font).put(Size, 10)): lent by the object it came from when that
// one lends it (DirectCall::lend), so that no reference is counted, else held. Only a temporary
// can be called, since a lent object is valid only until the next call on its lender; keep a
// Variant (from get()) for longer.
class Link {
  public:
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    template <class... A>
    [[gnu::always_inline]] Link link(const Name& name, A&&... args) && {
        return on(*obj_, name, std::forward<A>(args)...);
    }
    template <class... A>
    [[gnu::always_inline]] Variant get(const Name& name, A&&... args) && {
        return self().template callWith<false>(name, InvokeKind::Get, std::forward<A>(args)...);
    }
    template <class... A>
    [[gnu::always_inline]] void put(const Name& name, A&&... args) && {
        static_assert(sizeof...(A) >= 1, "put needs a value");
        constexpr uint32_t kMask = detail::byRefMask<A...>();
        if constexpr (kMask != 0)
            self().template callWith<false>(name, InvokeKind::Put, std::forward<A>(args)...);
        else
            Variant::putOn(*obj_, name, std::forward<A>(args)...);
    }
    template <class... A>
    [[gnu::always_inline]] Variant call(const Name& name, A&&... args) && {
        return self().template callWith<false>(name, InvokeKind::Call, std::forward<A>(args)...);
    }

    // The Get of a member of obj as a link. Arguments passed by reference always take the
    // counted call.
    template <class... A>
    [[gnu::always_inline]] static Link on(Object& obj, const Name& name, A&&... args) {
        constexpr uint32_t kMask = detail::byRefMask<A...>();
        if constexpr (kMask == 0) {
            detail::ArgArray<A...> argv(std::forward<A>(args)...);
            const Args a{argv.data(), static_cast<uint32_t>(sizeof...(A)), 0};
            if (const DirectCall* call = name.direct(obj, InvokeKind::Get)) [[likely]] {
                if (call->lend)
                    if (Object* lent = call->lend(obj, *call, a)) [[likely]]
                        return Link(lent);
            }
            return Link(invoke(obj, name, InvokeKind::Get, a));
        } else {
            Variant held = Variant(ObjectRef(&obj))
                               .callWith<false>(name, InvokeKind::Get, std::forward<A>(args)...);
            return Link(std::move(held));
        }
    }

  private:
    explicit Link(Object* lent) noexcept : obj_(lent) {}
    explicit Link(Variant&& held) : obj_(held.toObject().get()), held_(obj_) {}
    // The object as a Variant, for the calls that answer a value.
    Variant self() const { return Variant(ObjectRef(obj_)); }

    Object* obj_;
    ObjectRef held_;  // when not lent
};

// An object held for a stretch of calls by a holder that outlives them (a writer of cells holding
// its worksheet): nothing but the holder can drop this reference, so its calls take none of their
// own. Calls as Variant's.
class HeldObject {
  public:
    explicit HeldObject(const Variant& object) : object_(object) {}

    template <class... A>
    [[gnu::always_inline]] Variant get(const Name& name, A&&... args) const {
        return object_.callWith<false>(name, InvokeKind::Get, std::forward<A>(args)...);
    }
    template <class... A>
    [[gnu::always_inline]] void put(const Name& name, A&&... args) const {
        static_assert(sizeof...(A) >= 1, "put needs a value");
        object_.putWith<false>(name, std::forward<A>(args)...);
    }
    template <class... A>
    [[gnu::always_inline]] Variant call(const Name& name, A&&... args) const {
        return object_.callWith<false>(name, InvokeKind::Call, std::forward<A>(args)...);
    }
    // A Get whose answer is the target of the next call of the expression.
    template <class... A>
    [[gnu::always_inline]] Link link(const Name& name, A&&... args) const {
        return Link::on(*object_.toObject(), name, std::forward<A>(args)...);
    }

  private:
    const Variant object_;
};

}  // namespace automation
