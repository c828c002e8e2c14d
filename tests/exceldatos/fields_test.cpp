/*
 * Drives the field-choosing form through real mouse events and checks which names end up in which
 * list and in what order. A table of cases pairs a lambda of clicks with the expected contents of
 * L1 and L2, and one loop runs them, each on a new form. A second test pins the captions,
 * geometry, default button and Tab order.
 */
#include "exceldatos/fields.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>

using exceldatos::TfrmFields;
using Names = std::vector<std::string>;

namespace {

// The assertions return from this helper only; the calling lambda still goes on to its button
// press. The text must match exactly one item, so a name held twice or not at all fails here.
void select(QListWidget* list, const char* text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    list->scrollToItem(found[0]);
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found[0]).center());
    ASSERT_TRUE(found[0]->isSelected());
}

void press(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

TEST(FieldChooser, MovesItemsWithRealClicks) {
    struct Case {
        const char* name;
        std::function<void(TfrmFields&)> steps;
        Names l1, l2;
    };
    // Moved items are appended. In "<< then >>", L1 becomes APELLIDOS, PROVINCIA, NIF, NOMBRE, and
    // >> carries that order to L2, so the starting order of L2 is not restored.
    const Case cases[] = {
        {"> moves the selected item to the end",
         [](auto& d) { select(d.L1, "APELLIDOS"), press(d.B2); },
         {"PROVINCIA"},
         {"NIF", "NOMBRE", "APELLIDOS"}},
        {"< moves the selected item to the end",
         [](auto& d) { select(d.L2, "NIF"), press(d.B3); },
         {"APELLIDOS", "PROVINCIA", "NIF"},
         {"NOMBRE"}},
        {"<<", [](auto& d) { press(d.B4); }, {"APELLIDOS", "PROVINCIA", "NIF", "NOMBRE"}, {}},
        {"<< then >>",
         [](auto& d) { press(d.B4), press(d.B1); },
         {},
         {"APELLIDOS", "PROVINCIA", "NIF", "NOMBRE"}},
        {"> and < with nothing selected",
         [](auto& d) { press(d.B2), press(d.B3); },
         {"APELLIDOS", "PROVINCIA"},
         {"NIF", "NOMBRE"}},
        {"a move leaves nothing selected",
         [](auto& d) { select(d.L1, "APELLIDOS"), press(d.B2), press(d.B2); },
         {"PROVINCIA"},
         {"NIF", "NOMBRE", "APELLIDOS"}},
        {">> with L1 empty and << with L2 empty",
         [](auto& d) { press(d.B1), press(d.B1), press(d.B4), press(d.B4); },
         {"NIF", "NOMBRE", "APELLIDOS", "PROVINCIA"},
         {}},
        {"out and back in goes to the end",
         [](auto& d) { select(d.L2, "NIF"), press(d.B3), select(d.L1, "NIF"), press(d.B2); },
         {"APELLIDOS", "PROVINCIA"},
         {"NOMBRE", "NIF"}},
        {"a double click moves nothing",
         [](auto& d) {
             select(d.L1, "APELLIDOS");
             auto* item = d.L1->findItems("APELLIDOS", Qt::MatchExactly)[0];
             QTest::mouseDClick(d.L1->viewport(), Qt::LeftButton, {},
                                d.L1->visualItemRect(item).center());
         },
         {"APELLIDOS", "PROVINCIA"},
         {"NIF", "NOMBRE"}},
    };
    for (const Case& c : cases) {
        // Every case needs its own form, or the moves of one would change the start of the next.
        TfrmFields d;
        TfrmFields::SetItems(d.L1, {"APELLIDOS", "PROVINCIA"});
        TfrmFields::SetItems(d.L2, {"NIF", "NOMBRE"});
        // Shown before the steps, because the clicks aim at item positions that come from the
        // laid-out lists.
        d.show();
        c.steps(d);
        EXPECT_EQ(TfrmFields::Items(d.L1), c.l1) << c.name;
        EXPECT_EQ(TfrmFields::Items(d.L2), c.l2) << c.name;
    }
}

TEST(FieldChooser, LayoutCaptionsAndTabOrder) {
    TfrmFields d;
    EXPECT_EQ(d.windowTitle(), "Campos a exportar");
    EXPECT_TRUE(d.L1->count() == 0 && d.L2->count() == 0);
    // Rectangles are x, y, width, height. The empty captions of L1 and L2 are placeholders that
    // nothing compares, as neither is a label or a button.
    const std::tuple<QWidget*, QRect, QString> controls[] = {
        {d.Label1, {3, 2, 74, 13}, "Disponibles :"},
        {d.Label2, {171, 2, 58, 13}, "Actuales :"},
        {d.L1, {0, 17, 121, 185}, ""},
        {d.L2, {168, 17, 121, 185}, ""},
        {d.B1, {128, 49, 33, 25}, ">>"},
        {d.B2, {128, 81, 33, 25}, ">"},
        {d.B3, {128, 113, 33, 25}, "<"},
        {d.B4, {128, 145, 33, 25}, "<<"},
        {d.btnAceptar, {48, 215, 75, 25}, "&Aceptar"},
        {d.btnCancelar, {168, 215, 75, 25}, "&Cancelar"},
    };
    for (const auto& [w, rect, caption] : controls) {
        EXPECT_EQ(w->geometry(), rect) << w->objectName().toStdString();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(label->text(), caption);
            EXPECT_TRUE(label->font().bold());
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(button->text(), caption);
        }
    }
    EXPECT_TRUE(d.btnAceptar->isDefault());
    EXPECT_EQ(d.L1->selectionMode(), QAbstractItemView::SingleSelection);

    // The tab stops in the order Tab visits them, starting at L1.
    std::vector<QWidget*> chain{d.L1};
    // The focus chain is a ring, so the walk ends on returning to L1. Keeping just Tab stops that
    // are direct children of the form leaves out widgets inside the lists.
    for (QWidget* w = d.L1->nextInFocusChain(); w != d.L1; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus && w->parentWidget() == &d) chain.push_back(w);
    EXPECT_EQ(chain, (std::vector<QWidget*>{d.L1, d.L2, d.B1, d.B2, d.B3, d.B4, d.btnAceptar,
                                            d.btnCancelar}));
}
