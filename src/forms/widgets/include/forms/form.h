#pragma once

#include <QWidget>
#include <string>

#include "forms/handler_registry.h"

namespace forms {

// A window that holds components and controls and binds the events of its components to its
// own methods by name. A form's constructor creates its components (each with its object name),
// registers its handlers, loads its design and then runs its creation handler:
//   edDatos = new exceldatos::TExceldatos(this);  edDatos->SetName("edDatos");
//   registerHandler("edDatosExportDataField", &TForm1::edDatosExportDataField);
//   LoadDesignFile(":/app/Form1.json");
//   FormCreate();
class TForm : public QWidget {
    Q_OBJECT
  public:
    explicit TForm(QWidget* parent = nullptr);

    const THandlerRegistry& Handlers() const { return handlers_; }

    // Applies a design document to this form's components (see design.h); throws DesignError.
    void LoadDesign(const QByteArray& document);
    void LoadDesignFile(const QString& path);

  protected:
    template <class F, class... A>
    void registerHandler(const std::string& name, void (F::*method)(A...)) {
        handlers_.add(name, static_cast<F*>(this), method);
    }

  private:
    THandlerRegistry handlers_;
};

}  // namespace forms
