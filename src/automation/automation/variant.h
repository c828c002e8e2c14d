#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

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
    Variant() noexcept = default;
    Variant(int32_t v) noexcept : v_(v) {}
    Variant(double v) noexcept : v_(v) {}
    Variant(bool v) noexcept : v_(v) {}
    Variant(const char* s) : v_(std::string(s)) {}
    Variant(std::string s) noexcept : v_(std::move(s)) {}
    Variant(std::string_view s) : v_(std::string(s)) {}
    Variant(ObjectRef o) noexcept : v_(std::move(o)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T> && !std::is_same_v<Object, T>>>
    Variant(const Ref<T>& o) noexcept : v_(ObjectRef(o)) {}

    static Variant null() { return Variant(NullTag{}); }
    static Variant date(double serial) { return Variant(DateTag{serial}); }

    VarType type() const noexcept { return static_cast<VarType>(v_.index()); }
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
    const ObjectRef& toObject() const;

    // Unchecked access for callers that tested type() first.
    int32_t asInt() const { return std::get<int32_t>(v_); }
    double asDouble() const { return std::get<double>(v_); }
    double asDate() const { return std::get<DateTag>(v_).serial; }
    bool asBool() const { return std::get<bool>(v_); }
    const std::string& asString() const { return std::get<std::string>(v_); }

    // Two strings compare exactly; numbers (integer, double, date, boolean) by value; objects by
    // identity; Empty equals Empty; Null equals nothing, not even Null.
    friend bool operator==(const Variant& a, const Variant& b);

    // Late-bound calls on the held object. Arguments are anything a Variant is made from, or
    // byRef(v) to let the callee write v back. For put, the value is the last argument.
    template <class... A>
    Variant get(const Name& name, A&&... args) const {
        return callWith(name, InvokeKind::Get, std::forward<A>(args)...);
    }
    template <class... A>
    void put(const Name& name, A&&... args) const {
        static_assert(sizeof...(A) >= 1, "put needs a value");
        callWith(name, InvokeKind::Put, std::forward<A>(args)...);
    }
    template <class... A>
    Variant call(const Name& name, A&&... args) const {
        return callWith(name, InvokeKind::Call, std::forward<A>(args)...);
    }

private:
    struct NullTag {};
    struct DateTag {
        double serial;
    };
    struct EmptyTag {};
    explicit Variant(NullTag t) : v_(t) {}
    explicit Variant(DateTag t) : v_(t) {}

    template <class... A>
    Variant callWith(const Name& name, InvokeKind kind, A&&... args) const;

    std::variant<EmptyTag, NullTag, int32_t, double, DateTag, bool, std::string, ObjectRef> v_;
};

inline Variant& Args::operator[](size_t i) const { return data[i]; }

// An argument passed by reference.
struct ByRef {
    Variant& ref;
};
inline ByRef byRef(Variant& v) { return ByRef{v}; }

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
}  // namespace detail

template <class... A>
Variant Variant::callWith(const Name& name, InvokeKind kind, A&&... args) const {
    Object& obj = *toObject();
    std::array<Variant, sizeof...(A)> argv{detail::toArg(args)...};
    uint32_t mask = 0;
    if constexpr (sizeof...(A) > 0) {
        uint32_t bit = 1;
        ((mask |= detail::isByRef<A>() ? bit : 0, bit <<= 1), ...);
    }
    ObjectRef keep(&obj);  // the callee may drop the last other reference while it runs
    Variant result = invoke(obj, name, kind, Args{argv.data(), argv.size(), mask});
    if (mask) {
        size_t i = 0;
        (detail::writeBack(args, argv[i++]), ...);
    }
    return result;
}

// Date serials: days since 1899-12-30, the time as the fraction of a day.
double dateSerial(int year, int month, int day);
double dateTimeSerial(int year, int month, int day, int hour, int minute, double second);
struct CivilDate {
    int year, month, day;
};
CivilDate civilFromSerial(double serial);
bool isValidDate(int year, int month, int day);

}  // namespace automation
