#pragma once

#include <string>

#include "exceldatos/ExcelDatos.h"
#include "forms/font.h"

namespace test_support {

// The layout the program's window gives the component: title, condition and header rows with the
// window's fonts, from the start cell (column x, row y). Header-only: needs exceldatos.
inline void setDemoLayout(exceldatos::TExceldatos& ed, const std::string& title = "Ejemplo",
                          const std::string& condition = "Subtítulo", int x = 3, int y = 10) {
    using namespace exceldatos;
    ed.SetTitle(title);
    ed.SetCondition(condition);
    ed.Start()->SetX(x);
    ed.Start()->SetY(y);
    ed.SetOptions(TExcelOpc(eoTitle) | eoCondition | eoTitleBar);
    ed.Font()->SetName("MS Sans Serif");
    ed.Font()->SetSize(8);
    ed.FontTitle()->SetName("Arial");
    ed.FontTitle()->SetColor(0x808000);
    ed.FontTitle()->SetSize(18);
    ed.FontTitle()->SetStyle(forms::TFontStyles(forms::fsBold));
    ed.FontCondition()->SetName("Arial");
    ed.FontCondition()->SetColor(0xFF00FF);
    ed.FontCondition()->SetSize(14);
    ed.FontCondition()->SetStyle(forms::TFontStyles(forms::fsBold) | forms::fsItalic);
}

}  // namespace test_support
