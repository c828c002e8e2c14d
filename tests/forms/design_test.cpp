/*
 * Exercises the writing and reading of component properties as JSON design documents. Form puts a
 * TSample beside a reference target and a registry of named handlers, and the tests pass its
 * values through writeDesign and loadDesign, comparing the parsed JSON or the resulting component
 * state. Bad documents are loaded into a fresh form and must fail with a message naming the place.
 * TSwitch and TPathSwitch log their calls to show the order in which settings are applied.
 */
#include "forms/design.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include "forms/component.h"
#include "forms/event.h"
#include "forms/font.h"

using namespace forms;

namespace {

// Adds nothing to QObject but its own meta-object, which is what lets a loader tell a valid Table
// reference from a plain QObject such as "Other".
class TTarget : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
};

// A nested settings object. The class info entries give 1 as the default of both coordinates and
// must agree with the member initialisers: an untouched TXY is left out of the document, and one
// with X = 3 is written as {"X": 3} alone.
class TXY : public QObject {
    Q_OBJECT
    Q_CLASSINFO("default:X", "1")
    Q_CLASSINFO("default:Y", "1")
    Q_PROPERTY(int X MEMBER X)
    Q_PROPERTY(int Y MEMBER Y)
  public:
    using QObject::QObject;
    int X = 1;
    int Y = 1;
};

// A component with one property of every kind a design document carries.
class TSample : public TComponent {
    Q_OBJECT
    Q_CLASSINFO("default:Options", "[\"eoTitle\", \"eoTitleBar\"]")
  public:
    // Documents carry the enumerator names, not the numbers, so renaming one breaks documents that
    // use it.
    enum TExcelOpen { xoNewExcel, xoNewWorkBook, xoNewWorkSheet, xoActiveSheet };
    Q_ENUM(TExcelOpen)
    enum TExcelOpcs { eoTitle = 1, eoCondition = 2, eoTitleBar = 4 };
    Q_DECLARE_FLAGS(TExcelOpc, TExcelOpcs)
    Q_FLAG(TExcelOpc)

  private:
    // Uses accessors because the member behind it is a QPointer, not the raw pointer type of the
    // property.
    Q_PROPERTY(TTarget* Table READ Table WRITE SetTable)
    Q_PROPERTY(std::vector<std::string> Fields MEMBER Fields)
    Q_PROPERTY(std::string Title MEMBER Title)
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(double Ratio MEMBER Ratio)
    Q_PROPERTY(forms::TFont* Font MEMBER Font CONSTANT)
    Q_PROPERTY(TXY* Start MEMBER Start CONSTANT)
    Q_PROPERTY(TExcelOpc Options READ Options WRITE SetOptions)
    Q_PROPERTY(TExcelOpen FormaAper MEMBER FormaAper)
    Q_PROPERTY(int Transient MEMBER Transient STORED false)

  public:
    using TOnField = TEvent<QObject*, std::string, bool&>;

    // Publishing the event under a name lets a document bind "OnField", which is not a Q_PROPERTY.
    explicit TSample(QObject* owner) : TComponent(owner) { publishEvent("OnField", OnField); }

    TExcelOpc Options() const { return options_; }
    void SetOptions(TExcelOpc o) { options_ = o; }
    TTarget* Table() const { return table_; }
    void SetTable(TTarget* t) { table_ = t; }

    std::vector<std::string> Fields;
    std::string Title;
    bool Flag = false;
    double Ratio = 0.5;
    // Owned by the sample through its parent. The property has no setter, so loading changes the
    // font in place and a document that gives a name here is refused.
    TFont* Font = new TFont(this);
    TXY* Start = new TXY(this);
    TExcelOpen FormaAper = xoNewExcel;
    int Transient = 0;
    TOnField OnField;

  private:
    // Becomes null by itself when the target is destroyed, so Table() does not return a dangling
    // pointer.
    QPointer<TTarget> table_;
    // Must match the default in the class info, 1 | 4 = 5, or a fresh component would write its
    // Options.
    TExcelOpc options_ = TExcelOpc(eoTitle | eoTitleBar);
};

// A form with a target and a sample component, and one handler of each signature.
struct Form {
    // Names the objects, since documents refer to components and targets by object name. The first
    // handler has the parameters of TOnField; the second lacks two of them and serves the mismatch
    // case.
    Form() {
        form.setObjectName("Form1");
        target->setObjectName("Table1");
        sample->setObjectName("edDatos");
        other->setObjectName("Other");
        handlers.add("edDatosField", std::function<void(QObject*, std::string, bool&)>(
                                         [this](QObject*, std::string name, bool& cancel) {
                                             calls.push_back(name);
                                             cancel = true;
                                         }));
        handlers.add("wrongSignature", std::function<void(QObject*)>([](QObject*) {}));
    }
    void load(const char* json) { loadDesign(form, QByteArray(json), handlers); }
    // Returns the properties of the sample as a parsed object, so comparisons do not depend on
    // whitespace or key order.
    QJsonObject written() const {
        const QJsonDocument doc = QJsonDocument::fromJson(writeDesign({sample}));
        return doc.object()["components"].toArray()[0].toObject()["properties"].toObject();
    }

    // Parent and owner of the three objects below; it must stay declared before them, because
    // members are initialised in declaration order.
    QObject form;
    TTarget* target = new TTarget(&form);
    TSample* sample = new TSample(&form);
    QObject* other = new QObject(&form);
    THandlerRegistry handlers;
    std::vector<std::string> calls;
};

QJsonObject json(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

}  // namespace

TEST(Design, WritesOnlyWhatIsStored) {
    Form f;
    // Flag, Ratio and FormaAper declare no default and are written even at their initial values,
    // while empty strings and lists, a null Table, an unbound event and settings at their declared
    // default are left out.
    const QJsonObject fresh = f.written();
    EXPECT_EQ(fresh, json(R"({"Flag": false, "Ratio": 0.5, "FormaAper": "xoNewExcel",
        "Font": {"Name": "MS Sans Serif", "Height": -11, "Color": -2147483640, "Style": []}})"));

    f.sample->SetTable(f.target);
    f.sample->Fields = {"NIF", "APELLIDOS"};
    f.sample->Title = "Ejemplo";
    f.sample->Start->X = 3;
    f.sample->SetOptions(
        TSample::TExcelOpc(TSample::eoTitle | TSample::eoCondition | TSample::eoTitleBar));
    f.sample->FormaAper = TSample::xoActiveSheet;
    f.sample->Font->SetStyle(fsBold | fsItalic);
    // Declared STORED false, so the 9 must not turn up in the expected document.
    f.sample->Transient = 9;
    f.sample->OnField.bind(f.handlers, "edDatosField");
    EXPECT_EQ(f.written(), json(R"({"Flag": false, "Ratio": 0.5, "Table": "Table1",
        "Fields": ["NIF", "APELLIDOS"], "Title": "Ejemplo", "Start": {"X": 3},
        "Options": ["eoTitle", "eoCondition", "eoTitleBar"], "FormaAper": "xoActiveSheet",
        "Font": {"Name": "MS Sans Serif", "Height": -11, "Color": -2147483640,
                 "Style": ["fsBold", "fsItalic"]},
        "OnField": "edDatosField"})"));
}

TEST(Design, ReadsBackWhatItWrote) {
    Form a;
    a.sample->SetTable(a.target);
    // Names differing only in case are separate entries, and their order counts.
    a.sample->Fields = {"NIF", "nif", "NOMBRE"};
    a.sample->Title = "Subtítulo";
    a.sample->Flag = true;
    a.sample->Start->Y = -1;
    // An empty set is not the default, so it has to be written explicitly; if it were skipped, the
    // second form would keep its initial two flags.
    a.sample->SetOptions(TSample::TExcelOpc());
    a.sample->FormaAper = TSample::xoNewWorkSheet;
    a.sample->Font->SetColor(clTeal);
    a.sample->OnField.bind(a.handlers, "edDatosField");
    const QByteArray doc = writeDesign({a.sample});

    Form b;
    loadDesign(b.form, doc, b.handlers);
    EXPECT_EQ(b.sample->Table(), b.target);
    EXPECT_EQ(b.sample->Fields, a.sample->Fields);
    EXPECT_EQ(b.sample->Title, "Subtítulo");
    EXPECT_TRUE(b.sample->Flag);
    EXPECT_EQ(b.sample->Start->X, 1);
    EXPECT_EQ(b.sample->Start->Y, -1);
    EXPECT_EQ(b.sample->Options(), TSample::TExcelOpc());
    EXPECT_EQ(b.sample->FormaAper, TSample::xoNewWorkSheet);
    // Compares the fonts by value; the pointers themselves differ, as each sample owns its font.
    EXPECT_TRUE(*b.sample->Font == *a.sample->Font);
    bool cancel = false;
    // Firing the event shows that the name was resolved in the second form's registry: its own
    // list gets the call, and cancel comes back through the reference.
    b.sample->OnField(b.sample, "NIF", cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(b.calls, std::vector<std::string>{"NIF"});
    EXPECT_EQ(writeDesign({b.sample}), doc);
}

TEST(Design, AbsentPropertiesKeepTheirValuesAndReadableFormsAreAccepted) {
    Form f;
    f.sample->Title = "keep";
    f.sample->Start->X = 5;
    // Start gives only Y, so X must stay 5. The colour is a hex string here, where the writer
    // emits the signed number -2147483640 for the same bits. Size 14 becomes a height of -(14 * 96
    // / 72) = -18.67, rounded to -19.
    f.load(R"({"components": [{"name": "edDatos", "properties": {
        "Start": {"Y": 10}, "Options": ["eoTitleBar"], "Font": {"Color": "0x80000008", "Size": 14}}}]})");
    EXPECT_EQ(f.sample->Title, "keep");
    EXPECT_EQ(f.sample->Start->X, 5);
    EXPECT_EQ(f.sample->Start->Y, 10);
    EXPECT_EQ(f.sample->Options(), TSample::TExcelOpc(TSample::eoTitleBar));
    EXPECT_EQ(f.sample->Font->Color(), clWindowText);
    EXPECT_EQ(f.sample->Font->Height(), -19);
    EXPECT_EQ(f.sample->Font->Name(), "MS Sans Serif");
}

TEST(Design, BadDocumentsAreErrorsThatNameThePlace) {
    // Each document is paired with a fragment its error must contain. Numbers are not converted or
    // cut to fit: "3" and 2.5 are refused for X, and so is 4294967296, which is 2^32 and would
    // become 0 if narrowed to 32 bits.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "not valid JSON"},
        {"[]", "\"components\""},
        {R"({"components": [{"properties": {}}]})", "\"name\""},
        {R"({"components": [{"name": "edDatos2"}]})", "component 'edDatos2': the form has no"},
        {R"({"components": [{"name": "edDatos", "class": "TOther"}]})", "not a TOther"},
        {R"({"components": [{"name": "edDatos", "properties": {"Titel": "x"}}]})",
         "component 'edDatos', property 'Titel': no such property"},
        {R"({"components": [{"name": "edDatos", "properties": {"Start": {"Z": 1}}}]})",
         "property 'Start.Z': no such property"},
        {R"({"components": [{"name": "edDatos", "properties": {"Start": {"X": "3"}}}]})",
         "property 'Start.X': expected a 32-bit integer"},
        {R"({"components": [{"name": "edDatos", "properties": {"Start": {"X": 2.5}}}]})",
         "property 'Start.X': expected a 32-bit integer"},
        {R"({"components": [{"name": "edDatos", "properties": {"Start": {"X": 4294967296}}}]})",
         "property 'Start.X'"},
        {R"({"components": [{"name": "edDatos", "properties": {"Title": 5}}]})",
         "property 'Title': expected a string"},
        {R"({"components": [{"name": "edDatos", "properties": {"Fields": ["A", 1]}}]})",
         "property 'Fields': expected a list of strings"},
        {R"({"components": [{"name": "edDatos", "properties": {"FormaAper": "xoNuevo"}}]})",
         "property 'FormaAper': expected one of the names of TExcelOpen"},
        {R"({"components": [{"name": "edDatos", "properties": {"Options": ["eoTitle", "eoX"]}}]})",
         "property 'Options': 'eoX' is not a name of TExcelOpc"},
        {R"({"components": [{"name": "edDatos", "properties": {"Options": "eoTitle"}}]})",
         "property 'Options': expected a list of names"},
        {R"({"components": [{"name": "edDatos", "properties": {"Table": "Table9"}}]})",
         "property 'Table': the form has no component named 'Table9'"},
        {R"({"components": [{"name": "edDatos", "properties": {"Table": "Other"}}]})",
         "property 'Table': 'Other' is a QObject, not a"},
        {R"({"components": [{"name": "edDatos", "properties": {"Font": "Table1"}}]})",
         "property 'Font': the property cannot be set"},
        {R"({"components": [{"name": "edDatos", "properties": {"OnField": "nothing"}}]})",
         "property 'OnField': the form has no handler named 'nothing'"},
        {R"({"components": [{"name": "edDatos", "properties": {"OnField": "wrongSignature"}}]})",
         "property 'OnField': the handler 'wrongSignature' does not take the parameters"},
    };
    for (const auto& [doc, expected] : cases) {
        // A new form for each case keeps settings applied before an error from reaching the next
        // one.
        Form f;
        try {
            f.load(doc);
            // Reached only when loading did not throw; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted " << doc;
        } catch (const DesignError& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos)
                << e.what() << "\n  for " << doc;
        }
    }
}

// References are stored by object name, so a target without a name could not be found again on
// loading.
TEST(Design, AWriterRefusesAnUnnamedReference) {
    Form f;
    f.target->setObjectName("");
    f.sample->SetTable(f.target);
    EXPECT_THROW(writeDesign({f.sample}), DesignError);
}

namespace {

// A base switch that needs the settings of a derived class, like a dataset's Active.
class TSwitch : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
  public:
    using QObject::QObject;
    bool Active() const { return active_; }
    void SetActive(bool on) {
        // Logs the path as it is at the moment of switching; if Active were applied too early, the
        // entry would read "Active()".
        log.push_back(on ? "Active(" + path + ")" : "Inactive");
        active_ = on;
    }
    // Invokable, so it can be called by name through the meta-object without knowing the class.
    Q_INVOKABLE void Loaded() { log.push_back("Loaded"); }

    std::vector<std::string> log;
    std::string path;

  private:
    bool active_ = false;
};

// Exposes the inherited path as a property of the derived class. Meta-object order puts the base's
// Active before TableName, so applying properties in that order would switch on without a path.
class TPathSwitch : public TSwitch {
    Q_OBJECT
    Q_PROPERTY(std::string TableName MEMBER path)
  public:
    using TSwitch::TSwitch;
};

}  // namespace

TEST(Design, AppliesDerivedSettingsBeforeBaseSwitchesThenCallsLoaded) {
    QObject form;
    auto* table = new TPathSwitch(&form);
    table->setObjectName("Table1");
    loadDesign(form, R"({"components": [{"name": "Table1",
        "properties": {"Active": true, "TableName": "Clientes.dbf"}}]})",
               THandlerRegistry());
    // Active also precedes TableName in the document, so the filled path shows that neither order
    // was simply followed. Loaded comes last, once the settings are in place.
    EXPECT_EQ(table->log, (std::vector<std::string>{"Active(Clientes.dbf)", "Loaded"}));
}

#include "design_test.moc"
