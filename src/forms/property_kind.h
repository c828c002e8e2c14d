#pragma once

#include <QMetaProperty>
#include <QMetaType>
#include <QSet>
#include <QStringList>
#include <string>
#include <vector>

namespace forms::detail {

// How a property travels in a design document.
enum class PropertyKind {
    Bool,
    Int,
    Double,
    String,      // QString or std::string
    StringList,  // QStringList or std::vector<std::string>
    Enum,
    Flags,
    Object,  // pointer to a QObject: owned object or reference
    Unsupported
};

inline PropertyKind kindOf(const QMetaProperty& p) {
    if (p.isFlagType()) return PropertyKind::Flags;
    if (p.isEnumType()) return PropertyKind::Enum;
    const QMetaType t = p.metaType();
    if (t.flags() & QMetaType::PointerToQObject) return PropertyKind::Object;
    switch (t.id()) {
        case QMetaType::Bool:
            return PropertyKind::Bool;
        case QMetaType::Int:
            return PropertyKind::Int;
        case QMetaType::Double:
            return PropertyKind::Double;
        case QMetaType::QString:
            return PropertyKind::String;
        case QMetaType::QStringList:
            return PropertyKind::StringList;
        default:
            break;
    }
    if (t == QMetaType::fromType<std::string>()) return PropertyKind::String;
    if (t == QMetaType::fromType<std::vector<std::string>>()) return PropertyKind::StringList;
    return PropertyKind::Unsupported;
}

// The properties of a class and its bases down to QObject (excluded), most derived class first;
// a property that a derived class declares again is visited once, where the derived class has it.
template <class F>
void forEachProperty(const QMetaObject* mo, F&& f) {
    QSet<QByteArray> seen;
    for (; mo && mo != &QObject::staticMetaObject; mo = mo->superClass()) {
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
            const QMetaProperty p = mo->property(i);
            if (seen.contains(p.name())) continue;
            seen.insert(p.name());
            f(p);
        }
    }
}

}  // namespace forms::detail
