// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditingAppTest.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QMdiArea>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

#include "AppFixture.h"
#include "app/Palette.h"
#include "elements/Kinds.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "platform/StatusPanels.h"

namespace {

void ClickButton(const App& app, int code) {
    TCircuitAnalyzer& w = *app.Window;
    QToolButton* button = w.PaletteButtons->Button(code);
    const bool logic = code <= kWireKind;
    w.PageControlControls->setCurrentWidget(logic ? w.TabSheetLogic : w.TabSheetElements);
    (logic ? w.ScrollBoxLogic : w.ScrollBoxElements)->ensureWidgetVisible(button, 0, 0);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

QWidget* Port(TCircuitWindow* sheet) {
    return sheet->View()->viewport();
}

// The pointer arrives at the point (a move with no button down goes to whatever lies under
// it), then the button goes down and up there.
void ClickSheet(TCircuitWindow* sheet, QPoint at) {
    QTest::mouseMove(Port(sheet), at + QPoint(1, 0));
    QTest::mouseMove(Port(sheet), at);
    QTest::mouseClick(Port(sheet), Qt::LeftButton, {}, at);
}

QPoint Client(const LConnection* pin, const TCircuitWindow* sheet) {
    return {pin->X - sheet->OffX(), pin->Y - sheet->OffY()};
}

}  // namespace

void EditingAppTest::editItemsActOnTheActiveSheetOnly() {
    App app;
    TCircuitWindow* other = app.New();
    other->Circuit->NewNotGate()->Place(50, 50, false);
    TCircuitWindow* sheet = app.New();
    QCOMPARE(app.Window->ActiveSheet(), sheet);
    sheet->KindMenuItem(3)->trigger();
    ClickSheet(sheet, QPoint(100, 100));
    sheet->KindMenuItem(22)->trigger();
    ClickSheet(sheet, QPoint(200, 100));
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{2});

    app.Window->UndoMenu->trigger();
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{1});

    app.Window->SelectAllMenu->trigger();
    QCOMPARE(sheet->Selection->size(), std::size_t{1});
    QCOMPARE(other->Selection.has_value(), false);

    app.Prompts.Answers.push_back(true);
    app.Window->DeleteSelectionMenu->trigger();
    QCOMPARE(app.Prompts.Questions.back().Title, QStringLiteral("Delete Selection"));
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{0});

    sheet->Circuit->NewSwitch()->Place(10, 10, false);
    app.Prompts.Answers.push_back(true);
    app.Window->ClearCircuitMenu->trigger();
    QCOMPARE(app.Prompts.Questions.back().Title, QStringLiteral("Clear Circuit"));
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{0});
    QCOMPARE(other->Circuit->Gates().size(), std::size_t{1});
}

void EditingAppTest::editItemsWithoutSheetDoNothing() {
    App app;
    QCOMPARE(app.Window->ActiveSheet(), nullptr);
    app.Window->UndoMenuClick();
    app.Window->SelectAllMenuClick();
    app.Window->DeleteSelectionMenuClick();
    app.Window->ClearCircuitMenuClick();
    QCOMPARE(app.Prompts.Questions.size(), std::size_t{0});
}

void EditingAppTest::paletteButtonPlacesUntilReleased() {
    App app;
    TCircuitWindow* sheet = app.New();
    ClickButton(app, 3);
    const QPoint spots[] = {{80, 80}, {200, 90}, {140, 200}};
    for (QPoint spot : spots) {
        ClickSheet(sheet, spot);
        QCOMPARE(app.Window->StatusBar->Panel(0)->text(), QString());
    }
    QTest::mouseMove(Port(sheet), QPoint(300, 300));
    QCOMPARE(app.Window->StatusBar->Panel(0)->text(),
             QStringLiteral("Adding new 2 input AND gate..."));
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{4});

    // Clicking the button again releases it and gives up the AND that waits.
    ClickButton(app, 3);
    QCOMPARE(app.Window->SelectedElementKind(), 0);
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{3});
    QCOMPARE(sheet->PendingElement, nullptr);
    QTest::mouseMove(Port(sheet), QPoint(310, 300));
    QCOMPARE(sheet->EditState, esIdle);
}

void EditingAppTest::paletteWireButtonWiresAgainAndAgain() {
    App app;
    TCircuitWindow* sheet = app.New();
    LGate* s = sheet->Circuit->NewSwitch();
    s->Place(40, 40, false);
    LGate* a = sheet->Circuit->NewOutputGate();
    a->Place(200, 40, false);
    LGate* b = sheet->Circuit->NewOutputGate();
    b->Place(200, 120, false);
    sheet->FormPaint();

    ClickButton(app, kWireKind);
    QCOMPARE(app.Window->PaletteButtons->Button(kWireKind)->isChecked(), true);
    for (LGate* lamp : {a, b}) {
        const QPoint from = Client(s->Output(0), sheet);
        const QPoint to = Client(lamp->Input(0), sheet);
        QTest::mouseMove(Port(sheet), from + QPoint(1, 0));
        QTest::mouseMove(Port(sheet), from);
        QCOMPARE(sheet->EditState, esWiring);
        QTest::mousePress(Port(sheet), Qt::LeftButton, {}, from);
        QTest::mouseMove(Port(sheet), to);
        QTest::mouseRelease(Port(sheet), Qt::LeftButton, {}, to);
        QCOMPARE(app.Window->SelectedElementKind(), kWireKind);
    }
    QCOMPARE(sheet->Circuit->Wires().size(), std::size_t{2});
    QCOMPARE(sheet->UndoHistory.size(), std::size_t{2});
}

void EditingAppTest::menuChoiceReleasesThePalette() {
    App app;
    TCircuitWindow* sheet = app.New();
    ClickButton(app, 36);
    QTest::mouseMove(Port(sheet), QPoint(150, 150));
    QVERIFY(sheet->PendingElement != nullptr);

    sheet->KindMenuItem(9)->trigger();
    QCOMPARE(app.Window->SelectedElementKind(), 0);
    QCOMPARE(app.Window->PaletteButtons->Button(36)->isChecked(), false);
    QCOMPARE(QString::fromLatin1(sheet->PendingElement->ClassName()), QStringLiteral("LOrGate"));
    ClickSheet(sheet, QPoint(150, 150));
    QTest::mouseMove(Port(sheet), QPoint(250, 250));
    QCOMPARE(sheet->Circuit->Gates().size(), std::size_t{1});
    QCOMPARE(sheet->EditState, esIdle);
}
