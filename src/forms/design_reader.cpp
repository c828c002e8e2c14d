/*
 * Applies a JSON design document to a form whose components already exist; nothing is created
 * here. Each entry is matched to a component by name, and its values go through Qt's meta-object
 * system: converted to the property's type, then written. Nested JSON objects descend into the
 * object a property holds, and event names are bound through the handler registry. Any mismatch
 * throws a DesignError that names the component and property. There is no rollback, so what was
 * set before the error stays set.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <cmath>
#include <set>

#include "forms/component.h"
#include "forms/design.h"
#include "forms/event.h"
#include "property_kind.h"

namespace forms {

namespace {

using detail::PropertyKind;

// Being noreturn, it can end a function that returns a value, or a switch case, without a return
// or break after it.
[[noreturn]] void fail(const std::string& place, const std::string& problem) {
    throw DesignError("Design document: " + place + ": " + problem);
}

std::string str(const QString& s) {
    return s.toStdString();
}

// Holds references to the form and the registry, so both must outlive it; loadDesign() uses it as
// a temporary for a single run.
class Loader {
  public:
    Loader(QObject& form, const THandlerRegistry& handlers) : form_(form), handlers_(handlers) {}

    void run(const QJsonDocument& doc) {
        if (!doc.isObject() || !doc.object().value("components").isArray())
            throw DesignError("Design document: expected an object with a \"components\" list.");
        std::vector<QObject*> loaded;
        for (const QJsonValue& entry : doc.object().value("components").toArray())
            loaded.push_back(&applyComponent(entry));
        // Runs after all entries are applied, so a component's Loaded() sees the final state of
        // the others too, whatever their order in the document. It is optional and is found only
        // if the meta-object knows it, as a slot or Q_INVOKABLE method. The direct connection
        // makes the call finish before the next one starts.
        for (QObject* c : loaded)
            if (c->metaObject()->indexOfMethod("Loaded()") >= 0)
                QMetaObject::invokeMethod(c, "Loaded", Qt::DirectConnection);
    }

  private:
    QObject& applyComponent(const QJsonValue& entry) {
        // toObject() on a value of another type gives an empty object, so such an entry has an
        // empty name here and fails below.
        const QString name = entry.toObject().value("name").toString();
        if (!entry.isObject() || name.isEmpty())
            fail("components", "every entry needs an object with a \"name\".");
        const std::string place = "component '" + str(name) + "'";
        QObject* c = findComponent(name);
        if (!c) fail(place, "the form has no component of that name.");
        const QJsonValue cls = entry.toObject().value("class");
        // The class is optional, but if given it must equal className() exactly, namespace
        // included; the name of a base class is refused. A value that is not a string reads as
        // empty text and is refused as well.
        if (!cls.isUndefined() && cls.toString() != c->metaObject()->className())
            fail(place, "it is a " + std::string(c->metaObject()->className()) + ", not a " +
                            str(cls.toString()) + ".");
        const QJsonValue props = entry.toObject().value("properties");
        if (!props.isUndefined() && !props.isObject())
            fail(place, "\"properties\" must be an object.");
        applyObject(*c, props.toObject(), place, "");
        return *c;
    }

    // Serves both the entries and the references between components. The form itself is tried
    // first, then its children at any depth.
    QObject* findComponent(const QString& name) const {
        if (form_.objectName() == name) return &form_;
        return form_.findChild<QObject*>(name);
    }

    static std::string placeOf(const std::string& component, const std::string& path) {
        return component + ", property '" + path + "'";
    }

    // Works in two passes. All keys are first checked against the properties and published events,
    // so an unknown name is reported before anything in this object changes; the keys of a nested
    // object are checked when the second pass reaches it. Values are then applied in the order of
    // forEachProperty(), not of the document, with events last. The prefix builds the path for
    // messages: "Font." and the key "Size" give 'Font.Size'.
    void applyObject(QObject& obj, const QJsonObject& props, const std::string& component,
                     const std::string& prefix) {
        auto* asComponent = qobject_cast<TComponent*>(&obj);
        std::set<QString> known;
        detail::forEachProperty(obj.metaObject(),
                                [&](const QMetaProperty& p) { known.insert(p.name()); });
        if (asComponent)
            for (const auto& [name, ev] : asComponent->publishedEvents())
                known.insert(QString::fromStdString(name));
        for (auto it = props.begin(); it != props.end(); ++it)
            if (!known.count(it.key()))
                fail(placeOf(component, prefix + str(it.key())),
                     "no such property in " + std::string(obj.metaObject()->className()) + ".");
        detail::forEachProperty(obj.metaObject(), [&](const QMetaProperty& p) {
            if (props.contains(p.name()))
                applyProperty(obj, p, props.value(p.name()), component, prefix + p.name());
        });
        if (asComponent)
            for (const auto& [name, ev] : asComponent->publishedEvents())
                if (props.contains(QString::fromStdString(name)))
                    bindEvent(*ev, props.value(QString::fromStdString(name)),
                              placeOf(component, prefix + name));
    }

    // A null detaches the event, while a key that is absent from the document leaves it as it was.
    void bindEvent(TEventBase& ev, const QJsonValue& v, const std::string& place) {
        if (v.isNull()) {
            ev.clear();
            return;
        }
        if (!v.isString()) fail(place, "expected the name of a handler.");
        switch (ev.bind(handlers_, str(v.toString()))) {
            case TEventBase::BindResult::Bound:
                return;
            case TEventBase::BindResult::NoHandler:
                fail(place, "the form has no handler named '" + str(v.toString()) + "'.");
            case TEventBase::BindResult::WrongParameters:
                fail(place, "the handler '" + str(v.toString()) +
                                "' does not take the parameters of this event.");
        }
    }

    void applyProperty(QObject& obj, const QMetaProperty& p, const QJsonValue& v,
                       const std::string& component, const std::string& path) {
        const std::string place = placeOf(component, path);
        // A JSON object sets members of the object already held, and a name or null replaces the
        // pointer instead. This must come before the test for writability, because a property
        // without a setter can still have its members set.
        if (detail::kindOf(p) == PropertyKind::Object && v.isObject()) {
            auto* child = p.read(&obj).value<QObject*>();
            if (!child) fail(place, "holds no object to set members of.");
            applyObject(*child, v.toObject(), component, path + ".");
            return;
        }
        if (!p.isWritable()) fail(place, "the property cannot be set.");
        QVariant value = toVariant(p, v, place);
        // toVariant() gives an int for enums and flags and a plain QObject pointer for references,
        // so the value has to be converted to the exact property type before it is written.
        if (!value.convert(p.metaType()) || !p.write(&obj, std::move(value)))
            fail(place, "the value was not accepted.");
    }

    QVariant toVariant(const QMetaProperty& p, const QJsonValue& v, const std::string& place) {
        switch (detail::kindOf(p)) {
            case PropertyKind::Bool:
                if (!v.isBool()) fail(place, "expected true or false.");
                return v.toBool();
            case PropertyKind::Int:
                return toInt(v, place);
            case PropertyKind::Double:
                if (!v.isDouble()) fail(place, "expected a number.");
                return v.toDouble();
            case PropertyKind::String:
                if (!v.isString()) fail(place, "expected a string.");
                // Text properties come as QString or std::string, and the variant must hold the
                // matching one.
                if (p.metaType().id() == QMetaType::QString) return v.toString();
                return QVariant::fromValue(str(v.toString()));
            case PropertyKind::StringList:
                return toStrings(p, v, place);
            case PropertyKind::Enum:
                return toEnum(p, v, place);
            case PropertyKind::Flags:
                return toFlags(p, v, place);
            case PropertyKind::Object:
                return toReference(p, v, place);
            case PropertyKind::Unsupported:
                break;
        }
        fail(place, std::string("properties of type ") + p.typeName() + " are not persisted.");
    }

    // Hexadecimal text is read as unsigned and then reinterpreted, so "0xFF" gives 255 and
    // "0xFFFFFFFF" gives -1. "FF" without the prefix is refused although it parses.
    static QVariant toInt(const QJsonValue& v, const std::string& place) {
        if (v.isString()) {
            bool ok = false;
            const uint32_t u = v.toString().toUInt(&ok, 16);
            if (v.toString().startsWith("0x") && ok) return static_cast<int32_t>(u);
        } else if (v.isDouble()) {
            const double d = v.toDouble();
            // Accepts 3.0 but not 3.5. The range is tested before the cast because converting a
            // double that does not fit into an int is undefined behaviour.
            if (d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0)
                return static_cast<int32_t>(d);
        }
        fail(place, "expected a 32-bit integer (a number, or hexadecimal text such as \"0xFF\").");
    }

    static QVariant toStrings(const QMetaProperty& p, const QJsonValue& v,
                              const std::string& place) {
        if (!v.isArray()) fail(place, "expected a list of strings.");
        QStringList list;
        for (const QJsonValue& s : v.toArray()) {
            if (!s.isString()) fail(place, "expected a list of strings.");
            list << s.toString();
        }
        if (p.metaType().id() == QMetaType::QStringList) return list;
        std::vector<std::string> out;
        for (const QString& s : list) out.push_back(str(s));
        return QVariant::fromValue(out);
    }

    static QVariant toEnum(const QMetaProperty& p, const QJsonValue& v, const std::string& place) {
        bool ok = false;
        // The ok flag is needed because the -1 returned for an unknown name could also be the
        // value of a real one.
        const int value = p.enumerator().keyToValue(v.toString().toUtf8().constData(), &ok);
        if (!v.isString() || !ok)
            fail(place, "expected one of the names of " + std::string(p.enumerator().name()) + ".");
        return value;
    }

    // Combines the named values with OR: names worth 1 and 4 give 5. An empty list gives 0 and so
    // clears all flags.
    static QVariant toFlags(const QMetaProperty& p, const QJsonValue& v, const std::string& place) {
        if (!v.isArray()) fail(place, "expected a list of names.");
        int value = 0;
        for (const QJsonValue& key : v.toArray()) {
            bool ok = false;
            const int bit = p.enumerator().keyToValue(key.toString().toUtf8().constData(), &ok);
            if (!key.isString() || !ok)
                fail(place, "'" + str(key.toString()) + "' is not a name of " +
                                p.enumerator().name() + ".");
            value |= bit;
        }
        return value;
    }

    QVariant toReference(const QMetaProperty& p, const QJsonValue& v, const std::string& place) {
        // Builds a null pointer of the property's own type, which clears the reference.
        if (v.isNull()) return QVariant(p.metaType(), nullptr);
        if (!v.isString()) fail(place, "expected the name of a component.");
        QObject* target = findComponent(v.toString());
        if (!target) fail(place, "the form has no component named '" + str(v.toString()) + "'.");
        const QMetaObject* wanted = p.metaType().metaObject();
        // Derived classes are accepted here. If the meta type offers no meta-object, there is
        // nothing to compare with and the check is skipped.
        if (wanted && !target->metaObject()->inherits(wanted))
            fail(place, "'" + str(v.toString()) + "' is a " + target->metaObject()->className() +
                            ", not a " + wanted->className() + ".");
        return QVariant::fromValue(target);
    }

    QObject& form_;
    const THandlerRegistry& handlers_;
};

}  // namespace

void loadDesign(QObject& form, const QByteArray& document, const THandlerRegistry& handlers) {
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(document, &err);
    if (err.error != QJsonParseError::NoError)
        throw DesignError("Design document: not valid JSON at offset " +
                          std::to_string(err.offset) + ": " + str(err.errorString()) + ".");
    Loader(form, handlers).run(doc);
}

// Puts the path in front of a DesignError from parsing or applying, so the message tells which
// document failed; other exceptions pass through unchanged.
void loadDesignFile(QObject& form, const QString& path, const THandlerRegistry& handlers) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DesignError("Design document " + str(path) +
                          " cannot be read: " + str(file.errorString()) + ".");
    try {
        loadDesign(form, file.readAll(), handlers);
    } catch (const DesignError& e) {
        throw DesignError(str(path) + ": " + e.what());
    }
}

}  // namespace forms
