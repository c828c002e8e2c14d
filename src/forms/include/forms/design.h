#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>
#include <vector>

class QObject;

namespace forms {

class THandlerRegistry;

// A design document that cannot be read or applied. The message names the place
// ("component 'edDatos', property 'Start.X': ...").
class DesignError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A design document is JSON:
//   { "components": [
//       { "name": "edDatos", "class": "exceldatos::TExceldatos",        // class is optional
//         "properties": {
//           "Table": "Table1",                                  // reference by component name
//           "Fields": ["NIF", "APELLIDOS"],                     // string list
//           "Title": "Ejemplo",                                 // string
//           "Start": { "X": 3, "Y": 10 },                       // owned object, member by member
//           "Options": ["eoTitle", "eoCondition"],              // set, by names
//           "FormaAper": "xoNewExcel",                          // enumeration, by name
//           "FontTitle": { "Color": 8421376 },                  // integers; also "0x808000"
//           "OnExportDataField": "edDatosExportDataField" } }   // event, by handler name
//   ] }
//
// Property types understood: bool, int, double, QString, std::string, QStringList,
// std::vector<std::string>, enumerations and flags registered with Q_ENUM/Q_FLAG, and pointers
// to QObjects: an object whose QObject parent is the component is owned and persisted member by
// member; any other is a reference, persisted as its object name (null when none).

// Applies a document to the components of form, found among its descendants by object name.
// Properties absent from the document keep their values. Each component's properties are
// applied class by class, the most derived class first and each class's in declaration order
// (so a base switch such as a dataset's Active comes after the settings it acts on); then its
// events are bound from handlers. When every component is done, each that has an invokable
// method Loaded() gets it called, in document order. Throws DesignError.
void loadDesign(QObject& form, const QByteArray& document, const THandlerRegistry& handlers);
// The same from a file or a Qt resource path.
void loadDesignFile(QObject& form, const QString& path, const THandlerRegistry& handlers);

// Writes the document for the given components, in that order, with their stored properties:
// a property is left out when it is declared STORED false or has no WRITE accessor (owned
// objects excepted), when it holds an empty string, an empty string list or a null reference,
// when an owned object has nothing stored, and when it equals the class's declared default:
//   Q_CLASSINFO("default:Options", "[\"eoTitle\", \"eoTitleBar\"]")   // JSON text of the value
//   Q_CLASSINFO("default:X", "1")
// Events of TComponents are written when bound by handler name.
QByteArray writeDesign(const std::vector<const QObject*>& components);

}  // namespace forms
