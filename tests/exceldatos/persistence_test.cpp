/*
 * Checks which properties of the component reach a stored design document and what loading such a
 * document does to a component. Properties writes one component and hands back its stored
 * properties as JSON; Load goes the other way, wrapping a properties text in a document and
 * applying it to a form. The document names its component "edDatos", so each component to be
 * loaded gets that name and a parent form first.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "exceldatos/ExcelDatos.h"
#include "forms/design.h"
#include "forms/handler_registry.h"

using namespace exceldatos;

namespace {

// A document that does not parse, or lacks this path, gives an empty object instead of an error,
// so checks that a key is absent count only beside checks that another is present.
QJsonObject Properties(const TExceldatos& ed) {
    const QByteArray doc = forms::writeDesign({&ed});
    return QJsonDocument::fromJson(doc)["components"][0]["properties"].toObject();
}

// The properties text is spliced in as it stands and must be a complete JSON object.
void Load(QObject& form, const char* properties, const forms::THandlerRegistry& handlers = {}) {
    const std::string doc =
        std::string(R"({"components": [{"name": "edDatos", "properties": )") + properties + "}]}";
    forms::loadDesign(form, QByteArray::fromStdString(doc), handlers);
}

TEST(Persistence, DefaultsWriteOnlyWhatIsAlwaysStored) {
    TExceldatos ed;
    ed.SetName("edDatos");
    const QJsonObject p = Properties(ed);
    EXPECT_EQ(p["FormaAper"].toString(), "xoNewExcel");
    EXPECT_TRUE(p.contains("Font"));
    // keys() returns the names sorted, whatever order they were written in.
    EXPECT_EQ(p["FontTitle"].toObject().keys(), (QStringList{"Color", "Name", "Size", "Style"}));
    for (const char* absent : {"Title", "Condition", "Start", "Options", "OnExportDataField"})
        EXPECT_FALSE(p.contains(absent)) << absent;
}

TEST(Persistence, RoundTrip) {
    QObject form;
    TExceldatos ed(&form);
    ed.SetName("edDatos");
    ed.SetTitle("Ejemplo");
    ed.SetCondition("Subtítulo");
    ed.Start()->SetX(3);
    ed.SetOptions(TExcelOpc(eoTitle) | eoCondition | eoTitleBar);
    ed.SetFormaAper(xoActiveSheet);
    ed.FontCondition()->SetColor(0xFF00FF);
    forms::THandlerRegistry handlers;
    // The function does nothing because only its name can be stored; Load gets the same registry
    // to turn that name back into a handler.
    handlers.add("edDatosExportDataField",
                 TOnExportFieldEvent::Handler(
                     [](QObject*, const std::string&, automation::Variant&, bool&) {}));
    ed.OnExportDataField.bind(handlers, "edDatosExportDataField");
    const QJsonObject p = Properties(ed);
    // Y still has its default of 1 and is left out, which the loaded component must make up for
    // below.
    EXPECT_EQ(p["Start"].toObject(), (QJsonObject{{"X", 3}}));
    EXPECT_EQ(p["OnExportDataField"].toString(), "edDatosExportDataField");

    QObject form2;
    TExceldatos loaded(&form2);
    loaded.SetName("edDatos");
    Load(form2, QJsonDocument(p).toJson().constData(), handlers);
    EXPECT_EQ(loaded.Title(), "Ejemplo");
    EXPECT_EQ(loaded.Condition(), "Subtítulo");
    EXPECT_EQ(loaded.Start()->X(), 3);
    EXPECT_EQ(loaded.Start()->Y(), 1);
    EXPECT_EQ(loaded.Options(), TExcelOpc(eoTitle) | eoCondition | eoTitleBar);
    EXPECT_EQ(loaded.FormaAper(), xoActiveSheet);
    EXPECT_EQ(loaded.FontCondition()->Color(), 0xFF00FF);
    EXPECT_TRUE(loaded.OnExportDataField.assigned());
}

// The later options are stored by name beside the others; the first three keep their bits, and
// the last takes the byte's top bit.
TEST(Persistence, LayoutOptionsByName) {
    EXPECT_EQ((std::vector<int>{eoTitle, eoCondition, eoTitleBar, eoAutoFit, eoFreezeHeader,
                                eoAutoFilter, eoTypedValues, eoContinueSheets}),
              (std::vector<int>{1, 2, 4, 8, 16, 32, 64, 128}));
    QObject form;
    TExceldatos ed(&form);
    ed.SetName("edDatos");
    ed.SetOptions(TExcelOpc(eoTitleBar) | eoAutoFit | eoFreezeHeader | eoAutoFilter |
                  eoContinueSheets);
    const QJsonObject p = Properties(ed);
    // Arrays compare in order: the names run from the lowest bit to the highest.
    EXPECT_EQ(p["Options"].toArray(), (QJsonArray{"eoTitleBar", "eoAutoFit", "eoFreezeHeader",
                                                  "eoAutoFilter", "eoContinueSheets"}));

    QObject form2;
    TExceldatos loaded(&form2);
    loaded.SetName("edDatos");
    // Listed out of bit order, the names still combine to 128 + 32 + 1. The list replaces the
    // default set, so eoTitleBar goes.
    Load(form2, R"({"Options": ["eoContinueSheets", "eoAutoFilter", "eoTitle"]})");
    EXPECT_EQ(loaded.Options(), TExcelOpc(eoTitle) | eoAutoFilter | eoContinueSheets);
}

TEST(Persistence, OmittedPropertiesKeepTheirDefaults) {
    QObject form;
    TExceldatos ed(&form);
    ed.SetName("edDatos");
    Load(form, R"({"Start": {"X": 3, "Y": 10}})");
    EXPECT_EQ(ed.Start()->X(), 3);
    EXPECT_EQ(ed.Start()->Y(), 10);
    EXPECT_EQ(ed.Options(), TExcelOpc(eoTitle) | eoTitleBar);
    EXPECT_EQ(ed.FormaAper(), xoNewExcel);

    // A second load into the same component: X keeps the 3 of the first load, as an omitted
    // property is left untouched, not reset.
    Load(form, R"({"Title": "T"})");
    EXPECT_EQ(ed.Start()->X(), 3);
}

}  // namespace
