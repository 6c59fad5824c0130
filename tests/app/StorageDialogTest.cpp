// SPDX-License-Identifier: GPL-3.0-or-later
#include "StorageDialogTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "AppFixture.h"
#include "app/Promdlg.h"
#include "app/Ramdlg.h"
#include "elements/OutputGate.h"
#include "elements/PROMChip.h"
#include "elements/RAMChip.h"
#include "elements/SwitchGate.h"
#include "model/RasterCanvas.h"

namespace {

// Cells as text, a word of four cells per address, address 0 first: "1000 0-10 ...", with "-"
// for -1. Addresses left out are all 0.
QString CellsText(const ww::ChipStorage& cells) {
    QStringList words;
    for (const auto& word : cells) {
        QString text;
        // Only -1 gets a sign of its own, which keeps a word at four characters as long as its
        // other cells are single digits.
        for (std::int16_t cell : word) {
            text += cell == -1 ? QStringLiteral("-") : QString::number(cell);
        }
        words << text;
    }
    return words.join(QLatin1Char(' '));
}

// The way back from CellsText: "0000 1" sets only address 1, column 0, and all cells not named
// stay 0. The indexes are not checked, so the text may have at most 16 words of four characters.
ww::ChipStorage Cells(const QString& text) {
    ww::ChipStorage cells{};
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype a = 0; a < words.size(); ++a) {
        for (qsizetype b = 0; b < words[a].size(); ++b) {
            const QChar c = words[a][b];
            cells[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] =
                c == QLatin1Char('-') ? -1 : static_cast<std::int16_t>(c.digitValue());
        }
    }
    return cells;
}

// Names come out by address and then by column, so the lists they are compared with have to be in
// that order.
QStringList TickedBoxes(const TStorageDialog& dialog) {
    QStringList names;
    for (int a = 0; a < ww::kChipWords; ++a) {
        for (int b = 0; b < ww::kChipBits; ++b) {
            if (dialog.Bit(a, b)->isChecked()) {
                names << dialog.Bit(a, b)->objectName();
            }
        }
    }
    return names;
}

// A PROM chip in a circuit of its own and its editor, shown as the sheet would show it.
struct PromEditor {
    // The order of the members matters: Chip is made by Circuit, so Circuit has to come first, and
    // Dialog, declared last, is destroyed while the chip it points to still exists.
    LCircuit Circuit;
    LPROMChip* Chip = Circuit.NewPROMChip();
    TPROMDialog Dialog{nullptr};

    // Fills the chip and hands it to the dialog before the first showing, which is when the boxes
    // take their ticks from the cells.
    explicit PromEditor(const QString& cells) {
        Chip->Storage = Cells(cells);
        Dialog.Chip = Chip;
    }

    // Active, so that keys reach the focused box.
    bool Show() {
        Dialog.show();
        Dialog.activateWindow();
        // False if the window does not become active in time; tests check this first, since keys
        // sent to a focus widget need an active window.
        return QTest::qWaitForWindowActive(&Dialog);
    }
};

// The sheet as it should look after a command: white, then every item at its scroll offsets.
QImage SheetPicture(TCircuitWindow& sheet) {
    QImage image(sheet.Surface().Size(), QImage::Format_RGB32);
    // The canvas draws straight into the image's memory. Its last argument is the row length in
    // pixels, hence the division by the four bytes of an RGB32 pixel.
    RasterCanvas canvas(reinterpret_cast<std::uint32_t*>(image.bits()), image.width(),
                        image.height(), image.bytesPerLine() / 4);
    // A new QImage has undefined contents, so without the fill the pixels no item covers would
    // differ at random.
    canvas.Fill(rgb::White);
    sheet.Circuit->DrawAll(canvas, sheet.OffX(), sheet.OffY(), sheet.DebugMode);
    return image;
}

}  // namespace

// Boxes stand 16 pixels apart both ways from (80, 32): address 5, column 3 is at x = 80 + 3 * 16 =
// 128 and y = 32 + 5 * 16 = 112.
void StorageDialogTest::formLaysOutTheGrid() {
    PromEditor editor(QString{});
    TStorageDialog& d = editor.Dialog;
    QCOMPARE(d.windowTitle(), QStringLiteral("Edit Storage"));
    QCOMPARE(d.size(), QSize(246, 306));
    // 16 addresses of 4 bits each.
    QCOMPARE(d.findChildren<QCheckBox*>().size(), 64);

    // A name is "Bit", the address and the column with nothing in between. The column is always
    // one digit, so Bit100 is address 10, column 0, and Bit153 is address 15, column 3.
    const struct {
        const char* Name;
        int Address;
        int Column;
        QPoint Pos;
    } boxes[] = {{"Bit00", 0, 0, {80, 32}},
                 {"Bit03", 0, 3, {128, 32}},
                 {"Bit53", 5, 3, {128, 112}},
                 {"Bit100", 10, 0, {80, 192}},
                 {"Bit153", 15, 3, {128, 272}}};
    for (const auto& box : boxes) {
        auto* found = d.findChild<QCheckBox*>(QString::fromLatin1(box.Name));
        QVERIFY2(found != nullptr, box.Name);
        // The name and Bit() have to lead to the same box, as the other tests use both.
        QCOMPARE(found, d.Bit(box.Address, box.Column));
        QCOMPARE(found->geometry(), QRect(box.Pos, QSize(15, 17)));
        QCOMPARE(found->text(), QString());
    }

    for (int a = 0; a < ww::kChipWords; ++a) {
        // Label2 to Label17 number the addresses 0 to 15; Label1 and Label19, checked below, are
        // the headings.
        auto* label = d.findChild<QLabel*>(QStringLiteral("Label%1").arg(a + 2));
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), QString::number(a));
        // QRect::right() is the last pixel inside, so all numbers end just before x = 64, 16
        // pixels short of the boxes, however many digits they have.
        QCOMPARE(label->geometry().right(), 63);
        QCOMPARE(label->y(), 34 + 16 * a);
    }
    const auto* address = d.findChild<QLabel*>(QStringLiteral("Label1"));
    const auto* data = d.findChild<QLabel*>(QStringLiteral("Label19"));
    QCOMPARE(address->text(), QStringLiteral("Address"));
    QCOMPARE(address->pos(), QPoint(16, 16));
    QVERIFY(address->font().bold());
    QCOMPARE(data->text(), QStringLiteral("Data"));
    QCOMPARE(data->pos(), QPoint(80, 16));
    QVERIFY(data->font().bold());
    QCOMPARE(d.findChild<QFrame*>(QStringLiteral("Bevel1"))->geometry(), QRect(8, 7, 145, 290));

    QCOMPARE(d.OKBtn->text(), QStringLiteral("OK"));
    QCOMPARE(d.OKBtn->geometry(), QRect(164, 8, 75, 25));
    // Being the default is what lets Enter in a check box press OK.
    QVERIFY(d.OKBtn->isDefault());
    QCOMPARE(d.CancelBtn->text(), QStringLiteral("Cancel"));
    QCOMPARE(d.CancelBtn->geometry(), QRect(164, 38, 75, 25));
}

void StorageDialogTest::showingTicksCellsHoldingOne_data() {
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QStringList>("ticked");
    QTest::newRow("address 0, column 0 (D3/O3) is Bit00") << "1000" << QStringList{"Bit00"};
    QTest::newRow("address 15, column 3 (D0/O0) is Bit153")
        << "0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001"
        << QStringList{"Bit153"};
    QTest::newRow("address 5 reads left to right as columns 0 to 3")
        << "0000 0000 0000 0000 0000 1010" << QStringList{"Bit50", "Bit52"};
    // Word 0 reads -1, 1, -1, 1, so only columns 1 and 3 are ticked; the -1 at address 3 adds
    // nothing.
    QTest::newRow("-1 from an undriven write shows unticked")
        << "-1-1 0000 0000 -000" << QStringList{"Bit01", "Bit03"};
}

// The cells are compared as text after a round trip through Cells, which fills the short rows up
// to all 16 addresses.
void StorageDialogTest::showingTicksCellsHoldingOne() {
    QFETCH(QString, cells);
    QFETCH(QStringList, ticked);
    PromEditor editor(cells);
    QVERIFY(editor.Show());
    QCOMPARE(TickedBoxes(editor.Dialog), ticked);
    // Showing alone writes nothing back.
    QCOMPARE(CellsText(editor.Chip->Storage), CellsText(Cells(cells)));
}

// The toggled boxes are clicked in turn before OK; written is what the chip must hold afterwards,
// with the addresses left out being 0.
void StorageDialogTest::okWritesEveryCell_data() {
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QStringList>("toggled");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<QString>("written");
    // OK writes 1 for a ticked box and 0 for an unticked one, also where nobody touched it: "-1-1"
    // comes back as "0101" and "----" as "0000".
    QTest::newRow("unchanged: -1 becomes 0, 1 stays")
        << "-1-1 0000 1000 ---- 0001" << QStringList{} << false << "0101 0000 1000 0000 0001";
    // Bit00 goes from 1 to 0, Bit13 from 0 to 1, Bit22 from 1 to 0, which turns "1111" into
    // "1101", and Bit153 sets the very last cell.
    QTest::newRow("ticked and unticked boxes")
        << "1000 0000 1111" << QStringList{"Bit00", "Bit13", "Bit22", "Bit153"} << false
        << "0000 0001 1101 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001";
    // Bit10 holds -1 and so starts unticked; the click makes it 1, and the two untouched -1 cells
    // beside it become 0.
    QTest::newRow("Enter presses OK") << "0000 ---1" << QStringList{"Bit10"} << true << "0000 1001";
}

void StorageDialogTest::okWritesEveryCell() {
    QFETCH(QString, cells);
    QFETCH(QStringList, toggled);
    QFETCH(bool, pressEnter);
    QFETCH(QString, written);
    PromEditor editor(cells);
    QVERIFY(editor.Show());
    for (const QString& name : toggled) {
        // click() toggles, so the same list both sets and clears boxes, depending on what the cell
        // held.
        editor.Dialog.findChild<QCheckBox*>(name)->click();
    }
    if (pressEnter) {
        // The key goes to the focused check box, as it would for a user; the box has no use for
        // Enter, so the dialog gets it and presses its default button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    } else {
        editor.Dialog.OKBtn->click();
    }
    QCOMPARE(editor.Dialog.isVisible(), false);
    QCOMPARE(editor.Dialog.result(), static_cast<int>(QDialog::Accepted));
    QCOMPARE(CellsText(editor.Chip->Storage), CellsText(Cells(written)));
}

void StorageDialogTest::closingWithoutOkLeavesTheChip_data() {
    QTest::addColumn<QString>("leave");
    QTest::newRow("Cancel") << "Cancel";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close box";
}

// Ticks are changed in both directions before the dialog is left, so a dialog that wrote cells on
// each click, or on any closing, would be caught by the comparison.
void StorageDialogTest::closingWithoutOkLeavesTheChip() {
    QFETCH(QString, leave);
    const QString cells = QStringLiteral("1-00 0000 0110");
    PromEditor editor(cells);
    QVERIFY(editor.Show());
    for (const char* name : {"Bit00", "Bit01", "Bit21", "Bit73"}) {
        editor.Dialog.findChild<QCheckBox*>(QString::fromLatin1(name))->click();
    }
    // The row's text picks the way out; anything but Cancel and Esc closes the window itself.
    if (leave == QLatin1String("Cancel")) {
        editor.Dialog.CancelBtn->click();
    } else if (leave == QLatin1String("Esc")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
        editor.Dialog.close();
    }
    QCOMPARE(editor.Dialog.isVisible(), false);
    // All three ways have to count as a refusal, since the result is how a caller tells them from
    // OK.
    QCOMPARE(editor.Dialog.result(), static_cast<int>(QDialog::Rejected));
    QCOMPARE(CellsText(editor.Chip->Storage), CellsText(Cells(cells)));

    // The next showing starts from the chip again: the abandoned ticks are gone.
    editor.Chip->Storage[9][2] = 1;
    QVERIFY(editor.Show());
    // Word 0 "1-00" gives Bit00, word 2 "0110" gives Bit21 and Bit22, and the cell just set gives
    // Bit92. Bit01 and Bit73, ticked before the dialog was left, must not show.
    QCOMPARE(TickedBoxes(editor.Dialog), (QStringList{"Bit00", "Bit21", "Bit22", "Bit92"}));
}

// Arrows move by one row or column and stop at the edges without wrapping round. Each step starts
// where the one before ended, so the order of the table matters.
void StorageDialogTest::arrowKeysMoveThroughTheGrid() {
    PromEditor editor(QString{});
    QVERIFY(editor.Show());
    TStorageDialog& d = editor.Dialog;
    QCOMPARE(QApplication::focusWidget(), d.Bit(0, 0));

    // Up and Left have no effect at Bit00, and the fourth Right has none at column 3; the last
    // step ends at Bit02, from where the loop below goes down.
    const struct {
        Qt::Key Key;
        const char* Reaches;
    } steps[] = {{Qt::Key_Up, "Bit00"},    {Qt::Key_Left, "Bit00"},  {Qt::Key_Down, "Bit10"},
                 {Qt::Key_Right, "Bit11"}, {Qt::Key_Right, "Bit12"}, {Qt::Key_Right, "Bit13"},
                 {Qt::Key_Right, "Bit13"}, {Qt::Key_Up, "Bit03"},    {Qt::Key_Left, "Bit02"}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.Key);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(step.Reaches));
    }
    // 15 steps reach the last row; the other five show that the focus stays there and does not
    // leave for the next column or a button.
    for (int i = 0; i < 20; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    }
    QCOMPARE(QApplication::focusWidget(), d.Bit(15, 2));
    // Space proves that the box has the real keyboard focus, and that moving there ticked nothing
    // on the way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(TickedBoxes(d), QStringList{"Bit152"});
}

// The lamp column is the state expected of the output gate. The modified column differs by chip: a
// PROM marks the sheet whether confirmed or cancelled, a RAM in neither case.
void StorageDialogTest::editStorageEvaluatesAgain_data() {
    QTest::addColumn<bool>("ram");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("lamp");
    QTest::newRow("PROM, OK: the new bit reaches the lamp; sheet modified")
        << false << true << false << true << 1;
    QTest::newRow("PROM, Cancel: chip as it was; sheet modified all the same")
        << false << false << false << true << 0;
    QTest::newRow("RAM, OK: the new bit reaches the lamp; sheet not modified")
        << true << true << false << false << 1;
    QTest::newRow("RAM, Cancel: nothing changes") << true << false << false << false << 0;
    QTest::newRow("value display: the wire to the lamp turns red too")
        << false << true << true << true << 1;
}

// A switch at 0 selects the chip and its word 0, a switch at 1 keeps a RAM reading; a lamp
// shows bit O3. The editor ticks Bit00 and is confirmed or cancelled.
void StorageDialogTest::editStorageEvaluatesAgain() {
    QFETCH(bool, ram);
    QFETCH(bool, confirm);
    QFETCH(bool, debug);
    QFETCH(bool, modified);
    QFETCH(int, lamp);

    App app;
    TCircuitWindow* sheet = app.New();
    LCircuit& c = *sheet->Circuit;
    LSwitchGate* low = c.NewSwitch();
    low->Place(10, 20, false);
    LGate* chip = ram ? static_cast<LGate*>(c.NewRAMChip()) : c.NewPROMChip();
    chip->Place(100, 20, false);
    // Inputs 0 to 4 are driven low on both chips; input 5 is wired below for the RAM alone.
    for (int i = 0; i <= 4; ++i) {
        c.NewWire(low->Output(0), chip->Input(i));
    }
    if (ram) {
        LSwitchGate* high = c.NewSwitch();
        high->Place(10, 90, false);
        high->Flip();
        c.NewWire(high->Output(0), chip->Input(5));
    }
    LOutputGate* o3 = c.NewOutputGate();
    o3->Place(200, 20, false);
    c.NewWire(chip->Output(0), o3->Input(0));
    c.PropagateFromSwitches();
    // The lamp has to be off beforehand, so that a 1 at the end can only come from the edit.
    QCOMPARE(static_cast<int>(o3->State), 0);
    sheet->DebugMode = debug;
    // Paints the sheet as it is before the edit, so that a picture not renewed afterwards would
    // show in the last comparison.
    sheet->FormPaint();

    QWidget* shown = nullptr;
    const LGate* editing = nullptr;
    // Set before EditStorage, which does not return while the modal dialog is open; the timer
    // fires in the dialog's own event loop and answers it from there.
    QTimer::singleShot(0, app.Window.get(), [&] {
        auto* dialog = qobject_cast<TStorageDialog*>(QApplication::activeModalWidget());
        shown = dialog;
        // Without a dialog of the right type shown stays null, and the comparison after
        // EditStorage fails.
        if (dialog == nullptr) {
            return;
        }
        // Read while the editor is open, before the click that ends it, to see which chip it was
        // given.
        editing = ram ? static_cast<const LGate*>(app.Window->RAMDialog->Chip)
                      : app.Window->PROMDialog->Chip;
        dialog->Bit(0, 0)->click();
        (confirm ? dialog->OKBtn : dialog->CancelBtn)->click();
    });
    sheet->EditStorage(chip);

    QCOMPARE(shown, ram ? static_cast<QWidget*>(app.Window->RAMDialog)
                        : static_cast<QWidget*>(app.Window->PROMDialog));
    QCOMPARE(editing, static_cast<const LGate*>(chip));
    // Output 0 carries column 0 of the selected word, so the tick in Bit00 is what turns the lamp
    // on, without another call to propagate from here.
    QCOMPARE(static_cast<int>(o3->State), lamp);
    QCOMPARE(sheet->Modified, modified);
    // Compares every pixel with a fresh drawing, so with values displayed the wire to the lamp
    // must have changed colour as well as the lamp.
    QCOMPARE(sheet->Surface().Image(), SheetPicture(*sheet));
}
