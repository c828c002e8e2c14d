/*
 * Sets up the design faces when the form is constructed, then applies design documents to the
 * form, binding events from its own handlers_.
 */
#include "forms/form.h"

#include "forms/design.h"
#include "forms/qt_font.h"

namespace forms {

TForm::TForm(QWidget* parent) : QWidget(parent) {
    UseDesignFaces();
}

void TForm::LoadDesign(const QByteArray& document) {
    loadDesign(*this, document, handlers_);
}

void TForm::LoadDesignFile(const QString& path) {
    loadDesignFile(*this, path, handlers_);
}

}  // namespace forms
