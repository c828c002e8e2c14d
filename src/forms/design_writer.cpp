/*
 * Turns components into the indented JSON text that loadDesign() reads. For each component the
 * readable, stored properties are visited and converted to JSON, with a recursion into objects the
 * component owns. An undefined QJsonValue is the signal, throughout, that a property is to be left
 * out. Values equal to their declared default are dropped as well, so the document holds mainly
 * what differs. A property type without a JSON form, or a needed name that is empty, throws a
 * DesignError.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaClassInfo>

#include "forms/component.h"
#include "forms/design.h"
#include "forms/event.h"
#include "property_kind.h"

namespace forms {

namespace {

using detail::PropertyKind;

// Names worth 0 are skipped because the bit test would hold for them with any value. Names that
// combine others are listed beside them: with A=1, B=2 and AB=3, the value 3 gives all three, and
// combining them again still gives 3.
QJsonArray flagNames(const QMetaEnum& e, int value) {
    QJsonArray names;
    for (int i = 0; i < e.keyCount(); ++i)
        if (e.value(i) != 0 && (value & e.value(i)) == e.value(i)) names.append(e.key(i));
    return names;
}

int flagValue(const QMetaEnum& e, const QJsonArray& names) {
    int value = 0;
    for (const QJsonValue& n : names) value |= e.keyToValue(n.toString().toUtf8().constData());
    return value;
}

QJsonArray stringList(const QVariant& v) {
    QJsonArray out;
    if (v.metaType().id() == QMetaType::QStringList) {
        for (const QString& s : v.toStringList()) out.append(s);
    } else {
        for (const std::string& s : v.value<std::vector<std::string>>())
            out.append(QString::fromStdString(s));
    }
    return out;
}

// The declared default of a property, as JSON, or undefined.
QJsonValue declaredDefault(const QMetaObject* mo, const char* property) {
    // Defaults are declared as class info, such as "default:Width" with the value "100". The text
    // is wrapped in brackets to make it a JSON document, here [100], and the first element is
    // taken. Text that does not parse leaves an empty array, whose element 0 is undefined, the
    // same as no default.
    const int i = mo->indexOfClassInfo(QByteArray("default:") + property);
    if (i < 0) return QJsonValue::Undefined;
    const QByteArray text = QByteArray("[") + mo->classInfo(i).value() + "]";
    return QJsonDocument::fromJson(text).array().at(0);
}

bool isDefault(const QMetaObject* mo, const QMetaProperty& p, const QJsonValue& v) {
    const QJsonValue def = declaredDefault(mo, p.name());
    if (def.isUndefined()) return false;
    // Flags are compared by their combined value, since the same value can be written with its
    // names in another order or with overlapping names.
    if (detail::kindOf(p) == PropertyKind::Flags)
        return flagValue(p.enumerator(), def.toArray()) == flagValue(p.enumerator(), v.toArray());
    return def == v;
}

// Declared ahead because it and propertyValue() call each other.
QJsonObject storedProperties(const QObject& obj, const std::string& place);

// The value to write, or undefined when the property is left out.
QJsonValue propertyValue(const QObject& obj, const QMetaProperty& p, const std::string& place) {
    const QVariant v = p.read(&obj);
    switch (detail::kindOf(p)) {
        case PropertyKind::Bool:
            return v.toBool();
        case PropertyKind::Int:
            return v.toInt();
        case PropertyKind::Double:
            return v.toDouble();
        case PropertyKind::String: {
            const QString s = v.metaType().id() == QMetaType::QString
                                  ? v.toString()
                                  : QString::fromStdString(v.value<std::string>());
            return s.isEmpty() ? QJsonValue::Undefined : QJsonValue(s);
        }
        case PropertyKind::StringList: {
            const QJsonArray list = stringList(v);
            return list.isEmpty() ? QJsonValue::Undefined : QJsonValue(list);
        }
        case PropertyKind::Enum:
            return QString(p.enumerator().valueToKey(v.toInt()));
        case PropertyKind::Flags:
            return flagNames(p.enumerator(), v.toInt());
        case PropertyKind::Object: {
            auto* target = v.value<QObject*>();
            if (!target) return QJsonValue::Undefined;
            // Ownership decides the form. An object whose parent is this one is written in place
            // with its members, or left out if none remain; any other is written as a name, which
            // the reader looks up in the form.
            if (target->parent() == &obj) {
                const QJsonObject members = storedProperties(*target, place + "." + p.name());
                return members.isEmpty() ? QJsonValue::Undefined : QJsonValue(members);
            }
            if (target->objectName().isEmpty())
                throw DesignError("Design document: " + place + ", property '" + p.name() +
                                  "': the object it refers to has no name.");
            return target->objectName();
        }
        case PropertyKind::Unsupported:
            break;
    }
    throw DesignError("Design document: " + place + ", property '" + p.name() +
                      "': properties of type " + p.typeName() + " are not persisted.");
}

// An object property without a setter still counts, because the reader can set the members of the
// object it holds.
bool persisted(const QMetaProperty& p) {
    if (!p.isStored() || !p.isReadable()) return false;
    return p.isWritable() || detail::kindOf(p) == PropertyKind::Object;
}

QJsonObject storedProperties(const QObject& obj, const std::string& place) {
    QJsonObject out;
    detail::forEachProperty(obj.metaObject(), [&](const QMetaProperty& p) {
        if (!persisted(p)) return;
        const QJsonValue v = propertyValue(obj, p, place);
        if (!v.isUndefined() && !isDefault(obj.metaObject(), p, v)) out.insert(p.name(), v);
    });
    // Events share the JSON object with the properties. One whose handler has no name is left out,
    // since the document can refer to a handler only by name.
    if (auto* c = qobject_cast<const TComponent*>(&obj))
        for (const auto& [name, ev] : c->publishedEvents())
            if (ev->assigned() && !ev->handlerName().empty())
                out.insert(QString::fromStdString(name), QString::fromStdString(ev->handlerName()));
    return out;
}

}  // namespace

QByteArray writeDesign(const std::vector<const QObject*>& components) {
    QJsonArray list;
    for (const QObject* c : components) {
        // The reader finds components by name, so an entry without one could not be loaded.
        if (c->objectName().isEmpty())
            throw DesignError(std::string("Design document: a component of class ") +
                              c->metaObject()->className() + " has no name.");
        QJsonObject entry;
        entry.insert("name", c->objectName());
        entry.insert("class", c->metaObject()->className());
        const std::string place = "component '" + c->objectName().toStdString() + "'";
        entry.insert("properties", storedProperties(*c, place));
        list.append(entry);
    }
    return QJsonDocument(QJsonObject{{"components", list}}).toJson(QJsonDocument::Indented);
}

}  // namespace forms
