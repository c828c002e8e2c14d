/*
 * Applies design documents to the form itself, binding the events they name from its own
 * handlers_.
 */
#include "forms/form.h"

#include "forms/design.h"

namespace forms {

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::LoadDesign(const QByteArray& document) {
    loadDesign(*this, document, handlers_);
}

void TForm::LoadDesignFile(const QString& path) {
    loadDesignFile(*this, path, handlers_);
}

}  // namespace forms
