// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditingTest.h"

#include <QCursor>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "EditingFixture.h"
#include "elements/AndGate.h"
#include "elements/Kinds.h"
#include "elements/OrGate.h"
#include "sheet/LabelEdit.h"

namespace {

// Wraps the pixel memory of the image itself, so whatever the canvas draws lands in the image, and
// the image must outlive the canvas. bits() first detaches an image that shares its pixels, which
// keeps the drawing out of other copies. The last argument is the row length in pixels,
// bytesPerLine() divided by the 4 bytes of a 32-bit pixel, so the image has to be in a 32-bit
// format.
RasterCanvas CanvasOn(QImage& image) {
    return RasterCanvas(reinterpret_cast<std::uint32_t*>(image.bits()), image.width(),
                        image.height(), image.bytesPerLine() / 4);
}

// The expected sheet with these items shown selected, as a band or Select All marks them.
QImage WithSelection(QImage image, const std::vector<LElement*>& items, int offX, int offY) {
    // The image came in by value and is detached here, so the caller's picture keeps its pixels
    // and the changed copy is returned.
    RasterCanvas canvas = CanvasOn(image);
    // Items are redrawn in the order given. An item that is neither an element nor a connection,
    // such as a wire, is passed over and stays as it was.
    for (LElement* item : items) {
        if (auto* gate = dynamic_cast<LGate*>(item)) {
            // The plain picture is erased before the selected one is drawn, since drawing over it
            // would mix the two. Both calls take the same offsets, or the erase would miss.
            gate->Erase(canvas, offX, offY, false);
            gate->Draw(canvas, offX, offY, true);
        } else if (auto* junction = dynamic_cast<LConnection*>(item)) {
            junction->EraseDot(canvas, offX, offY, false);
            junction->DrawDot(canvas, offX, offY, true);
        }
    }
    return image;
}

// Counts the connections flagged as junctions. Element pins are connections too, so the size of
// Connections() would be too high: a lone NOT gate already adds two.
std::size_t Junctions(const LCircuit& c) {
    std::size_t n = 0;
    for (const LConnection* x : c.Connections()) {
        n += x->IsJunction ? 1 : 0;
    }
    return n;
}

// Turns the findings of CheckSheet into a QString, so that comparing with an empty QString() makes
// a failing test print the findings themselves rather than a bare false.
QString Check(const TCircuitWindow& sheet) {
    return QString::fromStdString(CheckSheet(sheet));
}

// Identifiers print where pointers would not say much.
template <class Item>
QList<int> Ids(const std::vector<Item*>& items) {
    // Keeps the order of the items, so comparing two lists checks the sequence as well as the
    // membership.
    QList<int> ids;
    for (const Item* item : items) {
        ids << item->ID;
    }
    return ids;
}

}  // namespace

// ---- Placement ------------------------------------------------------------------------------

void EditingTest::menuItemPlacesOneElementOfItsKind_data() {
    // Adds one row for each entry of the kind table, named after its menu item. A kind added to
    // the table is tested without a change here.
    QTest::addColumn<int>("code");
    for (const ElementKind& kind : ww::kinds::All()) {
        QTest::newRow(kind.MenuItem) << kind.Code;
    }
}

// Chooses a kind from the menu, checks what waits on the sheet, drops it with a press and then
// makes sure that the choice is used up. The expected texts, class names and pin counts come from
// the kind table.
void EditingTest::menuItemPlacesOneElementOfItsKind() {
    QFETCH(int, code);
    const ElementKind& kind = *ww::kinds::Find(code);
    EditingSheet f;
    // A palette button was down: the menu choice releases it.
    f.Host.Palette(9);
    // Only Cancels is zeroed, so the 1 expected below belongs to the menu choice alone. Releases
    // is not reset, and the 2 expected there counts from the creation of the fixture.
    f.Host.Cancels = 0;

    f.Sheet->KindMenuItem(code)->trigger();
    QCOMPARE(f.Host.Kind, 0);
    QCOMPARE(f.Host.Cancels, 1);
    QCOMPARE(f.Host.Releases, 2);
    QCOMPARE(f.Host.Status, QString::fromLatin1(kind.StatusText));
    // Wiring creates nothing in advance, so there is no pending item to inspect and nothing that a
    // press on the empty sheet would place. The row ends here.
    if (code == kWireKind) {
        QCOMPARE(f.Sheet->Editor().State(), esWiring);
        QCOMPARE(f.Circuit().Connections().size(), std::size_t{0});
        return;
    }
    if (code == kJunctionKind) {
        QCOMPARE(f.Sheet->Editor().State(), esPlacingJunction);
        QVERIFY(f.Sheet->Editor().PendingJunction()->IsJunction);
    } else {
        QCOMPARE(f.Sheet->Editor().State(), esPlacingElement);
        const LGate* g = f.Sheet->Editor().PendingElement();
        QCOMPARE(QString::fromLatin1(g->ClassName()), QString::fromLatin1(kind.ClassName));
        QCOMPARE(static_cast<int>(g->Inputs().size()), kind.Inputs);
        QCOMPARE(static_cast<int>(g->Outputs().size()), kind.Outputs);
        // A waiting element is already a full object with its pins, and kUnplaced in X marks that
        // it has no position yet.
        QCOMPARE(g->X, kUnplaced);
    }
    // Nothing shows while it waits.
    const QPoint at(230, 170);
    f.Move(at);
    QCOMPARE(f.Settled(), f.Expected());

    // The press does the placing, not the release: the state, the Modified flag and the history
    // are all checked while the button is still down.
    f.Press(at);
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    QCOMPARE(f.Sheet->Modified, true);
    QCOMPARE(f.Sheet->Editor().UndoHistory().size(), std::size_t{1});
    if (code == kJunctionKind) {
        // A junction lands exactly on the pointer. It is read through the history, which holds
        // just this one entry.
        const LElement* j = f.Sheet->Editor().UndoHistory()[0];
        QCOMPARE(QPoint(j->X, j->Y), at);
    } else {
        const LGate* g = f.Circuit().Gates().front();
        QCOMPARE(f.Sheet->Editor().UndoHistory()[0], static_cast<const LElement*>(g));
        // An element is centred on the pointer, and the halves are integer divisions. With a width
        // of 41, X would be 230 - 20 = 210.
        QCOMPARE(QPoint(g->X, g->Y), at - QPoint(g->Width / 2, g->Height / 2));
    }
    f.Release(at);
    QCOMPARE(f.Host.Status, QString());
    QCOMPARE(f.Settled(), f.Expected());

    // One choice, one element: the next click is an ordinary editing click.
    const std::size_t gates = f.Circuit().Gates().size();
    const std::size_t connections = f.Circuit().Connections().size();
    f.Click(QPoint(20, 400));
    QCOMPARE(f.Circuit().Gates().size(), gates);
    QCOMPARE(f.Circuit().Connections().size(), connections);
    QCOMPARE(Check(*f.Sheet), QString());
}

// A palette button stays in force after a drop: the press places the waiting element and the next
// move brings up another one, until the palette is set back to 0.
void EditingTest::paletteRepeatsUntilReleased() {
    EditingSheet f;
    f.Host.Palette(3);
    const QPoint spots[] = {{100, 100}, {260, 120}, {180, 300}};
    for (QPoint spot : spots) {
        f.Move(spot);
        QCOMPARE(f.Host.Status, QStringLiteral("Adding new 2 input AND gate..."));
        QVERIFY(f.Sheet->Editor().PendingElement() != nullptr);
        f.Press(spot);
        f.Release(spot);
    }
    f.Move(QPoint(300, 300));
    // Four, not three: the element that waits is already in the circuit's list of gates, next to
    // the three that were dropped.
    QCOMPARE(f.Circuit().Gates().size(), std::size_t{4});

    // Releasing the button gives up the AND that waits; the three dropped stay.
    f.Host.Palette(0);
    f.Move(QPoint(310, 300));
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    QCOMPARE(f.Circuit().Gates().size(), std::size_t{3});
    int i = 0;
    for (const LGate* g : f.Circuit().Gates()) {
        // Adding back the same integer half that placement took off gives the exact spot, for odd
        // sizes too. The shared index also checks that the gates are listed in the order they were
        // dropped.
        QCOMPARE(QPoint(g->X + g->Width / 2, g->Y + g->Height / 2), spots[i++]);
    }
    // A save and reload shows that the element given up left nothing behind: three gates come
    // back, and none carries the kUnplaced position.
    LCircuit loaded;
    loaded.LoadFromBytes(f.Circuit().SaveToBytes());
    QCOMPARE(loaded.Gates().size(), std::size_t{3});
    for (const LGate* g : loaded.Gates()) {
        QVERIFY(g->X != kUnplaced);
    }
    QCOMPARE(Check(*f.Sheet), QString());
}

// One palette choice serves all the sheets, but each sheet has its own waiting element, here seen
// after the pointer has moved over each of them.
void EditingTest::paletteChoiceReachesEverySheet() {
    EditingSheet f;
    TCircuitWindow* other = f.NewSheet();
    // Side by side, so that the pointer can reach both.
    f.Area.tileSubWindows();
    // Lets the pending layout events run, so that the sub-windows have their tiled places before
    // mouse positions are sent to them.
    QCoreApplication::processEvents();
    f.Host.Palette(3);
    f.Move(QPoint(20, 20));
    QTest::mouseMove(other->View()->viewport(), QPoint(30, 30));
    QVERIFY(f.Sheet->Editor().PendingElement() != nullptr);
    QVERIFY(other->Editor().PendingElement() != nullptr);

    // Another button, pressed while the active sheet is elsewhere: the waiting AND makes way
    // for an output lamp at the next move.
    f.Host.Kind = 22;
    // The kind was changed directly and not through Palette(), so the sheet has to find the
    // mismatch by itself when this move arrives. One pixel away from (30, 30) is enough.
    QTest::mouseMove(other->View()->viewport(), QPoint(31, 30));
    // Still one gate: the waiting AND was taken out when the lamp came in. Had it been left
    // behind, there would be two.
    QCOMPARE(other->Circuit->Gates().size(), std::size_t{1});
    QCOMPARE(QString::fromLatin1(other->Editor().PendingElement()->ClassName()),
             QStringLiteral("LOutputGate"));
    QCOMPARE(f.Host.Status, QStringLiteral("Adding new OUTPUT gate..."));
    QCOMPARE(Check(*other), QString());
}

void EditingTest::escapeInEachState_data() {
    QTest::addColumn<int>("code");     // menu choice first, 0 for none
    QTest::addColumn<int>("drag");     // 0 no button held, 1 a wire from the NOT gate's output,
                                       // 2 the NOT gate itself
    QTest::addColumn<int>("after");    // editing state after Esc
    QTest::addColumn<bool>("keeps");   // the status text stays
    QTest::addColumn<int>("gates");    // elements afterwards
    QTest::addColumn<int>("pending");  // connections beyond the NOT gate's pins

    // In the first three rows Esc gives up what the menu choice started, which leaves just the NOT
    // gate and its two pins.
    QTest::newRow("element waits: removed") << 3 << 0 << int(esIdle) << false << 1 << 0;
    QTest::newRow("junction waits: removed") << 23 << 0 << int(esIdle) << false << 1 << 0;
    QTest::newRow("wiring, no wire yet: idle") << 24 << 0 << int(esIdle) << false << 1 << 0;
    // Esc does not interrupt a drag. The wire being drawn goes on, and it accounts for one
    // connection beyond the two pins.
    QTest::newRow("wire being drawn: nothing") << 24 << 1 << int(esWiring) << true << 1 << 1;
    QTest::newRow("element moved: nothing") << 0 << 2 << int(esMovingElement) << false << 1 << 0;
}

// Brings the sheet into the state the row describes, presses Esc and compares. Afterwards the
// button is released, which has to lead back to the idle state from each of these states.
void EditingTest::escapeInEachState() {
    QFETCH(int, code);
    QFETCH(int, drag);
    QFETCH(int, after);
    QFETCH(bool, keeps);
    QFETCH(int, gates);
    QFETCH(int, pending);
    EditingSheet f;
    LGate* n = f.Drop(21, QPoint(200, 200));
    const QPoint out = At(n->Output(0), *f.Sheet);
    if (code != 0) {
        f.Sheet->KindMenuItem(code)->trigger();
        f.Move(QPoint(100, 100));
    }
    if (drag == 1) {
        f.Move(out);
        f.Press(out);
        f.Move(out + QPoint(40, 30));
    } else if (drag == 2) {
        f.Move(Centre(n, *f.Sheet));
        f.Press(Centre(n, *f.Sheet));
        f.Move(QPoint(300, 250));
    }
    // Noted just before Esc, because the rows that keep the status expect this very text, while
    // the others expect an empty one.
    const QString status = f.Host.Status;

    f.Key(Qt::Key_Escape);
    QCOMPARE(int(f.Sheet->Editor().State()), after);
    QCOMPARE(f.Host.Status, keeps ? status : QString());
    QCOMPARE(int(f.Circuit().Gates().size()), gates);
    // The 2 taken off are the input and the output of the NOT gate, so the remainder is what the
    // pending operation holds in the circuit.
    QCOMPARE(int(f.Circuit().Connections().size()) - 2, pending);
    QCOMPARE(Check(*f.Sheet), QString());

    // Ends the drag that Esc left running. In the rows without a drag this is a release with no
    // press before it, which must change nothing.
    f.Release(QPoint(300, 250));
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    QCOMPARE(Check(*f.Sheet), QString());
    QCOMPARE(f.Settled(), f.Expected());
}

// The history holds at most 100 entries. The 101st addition pushes out the oldest entry, while the
// junction it stood for stays on the sheet and can no longer be undone.
void EditingTest::undoKeepsTheLastHundredAdditions() {
    EditingSheet f;
    f.Host.Palette(kJunctionKind);
    // Puts the junctions on a grid of 30 columns, 15 pixels apart, so no two share a spot. For i =
    // 100 the column is 10 and the row 3, which gives (160, 55).
    for (int i = 0; i < 101; ++i) {
        f.Click(QPoint(10 + (i % 30) * 15, 10 + (i / 30) * 15));
    }
    // The palette is released before counting, so that no waiting junction can be among the 101.
    f.Host.Palette(0);
    QCOMPARE(Junctions(f.Circuit()), std::size_t{101});
    QCOMPARE(f.Sheet->Editor().UndoHistory().size(), std::size_t{100});
    // Cleared so that the check after the loop shows that undoing marks the sheet as modified.
    f.Sheet->Modified = false;

    for (int i = 0; i < 100; ++i) {
        f.Sheet->UndoAdd();
    }
    QCOMPARE(Junctions(f.Circuit()), std::size_t{1});
    QCOMPARE(f.Sheet->Modified, true);
    // The survivor is the first junction, made with i = 0 at (10, 10), which proves that the cap
    // drops from the old end.
    const LConnection* first = f.Circuit().Connections().front();
    QCOMPARE(QPoint(first->X, first->Y), QPoint(10, 10));
    // With the history empty, Undo Add changes nothing.
    f.Sheet->Modified = false;
    f.Sheet->UndoAdd();
    QCOMPARE(Junctions(f.Circuit()), std::size_t{1});
    QCOMPARE(f.Sheet->Modified, false);
    QCOMPARE(f.Settled(), f.Expected());
}

void EditingTest::undoAfterDeleteSkipsRemovedWires() {
    EditingSheet f;
    LGate* s = f.Drop(1, QPoint(60, 60));
    LGate* lamp = f.Drop(22, QPoint(250, 60));
    f.Wire(At(s->Output(0), *f.Sheet), At(lamp->Input(0), *f.Sheet));
    LGate* n = f.Drop(21, QPoint(150, 250));
    // Four additions in this order: switch, lamp, wire, NOT gate. The IDs compared further down
    // follow that order.
    QCOMPARE(f.Sheet->Editor().UndoHistory().size(), std::size_t{4});

    // Deleting the lamp takes its wire, whose entry leaves the history with it.
    f.Drag(At(lamp, *f.Sheet) - QPoint(5, 5),
           At(lamp, *f.Sheet) + QPoint(lamp->Width + 5, lamp->Height + 5));
    // The band leaves 5 pixels of margin around the lamp. The wire that ends on the lamp is not
    // selected, yet it has to go when the lamp is deleted.
    QCOMPARE(f.Sheet->Editor().Selection()->size(), std::size_t{1});
    // The answer is queued first, because DeleteSelection asks its question before it returns.
    f.Host.Prompts.Answers.push_back(true);
    f.Sheet->DeleteSelection();
    // The lamp and the wire are both gone from the history. An entry left for either would make a
    // later undo act on an element that is no longer there.
    QCOMPARE(Ids(f.Sheet->Editor().UndoHistory()), (QList<int>{s->ID, n->ID}));

    f.Sheet->UndoAdd();
    QCOMPARE(Ids(f.Sheet->Editor().UndoHistory()), QList<int>{s->ID});
    // This call removes the switch and the next one meets an empty history, which must be
    // harmless.
    f.Sheet->UndoAdd();
    f.Sheet->UndoAdd();
    QCOMPARE(f.Circuit().Gates().size(), std::size_t{0});
    QCOMPARE(f.Circuit().Connections().size(), std::size_t{0});
    QCOMPARE(Check(*f.Sheet), QString());
    QCOMPARE(f.Settled(), f.Expected());
}

// Covers pieces of wire that have no history entry of their own, such as the one up to a bend.
// They disappear together with the element they are attached to.
void EditingTest::undoTakesUnrecordedWiresAlong() {
    EditingSheet f;
    // Made through the circuit and not through the sheet, so the lamp gets no history entry and is
    // still there at the end.
    LGate* lamp = f.Circuit().NewOutputGate();
    lamp->Place(300, 200, false);
    // The sheet was not told about the lamp created behind its back, so a repaint is needed to
    // bring it into the picture.
    f.Sheet->FormPaint();
    LGate* s = f.Drop(1, QPoint(60, 60));
    f.Wire(At(s->Output(0), *f.Sheet), At(lamp->Input(0), *f.Sheet), {QPoint(200, 80)});
    // The bend at (200, 80) splits the connection into two wires, from the switch to the bend and
    // from the bend to the lamp. The history has two entries: the switch and the last piece.
    QCOMPARE(f.Circuit().Wires().size(), std::size_t{2});
    QCOMPARE(f.Sheet->Editor().UndoHistory().size(), std::size_t{2});

    // The last piece, then the switch with the piece up to the bend; the bend stays.
    f.Sheet->UndoAdd();
    QCOMPARE(f.Circuit().Wires().size(), std::size_t{1});
    QCOMPARE(f.Settled(), f.Expected());
    f.Sheet->UndoAdd();
    QCOMPARE(f.Circuit().Wires().size(), std::size_t{0});
    // The bend was never recorded, so undo leaves it standing as a junction without wires, beside
    // the lamp.
    QCOMPARE(Junctions(f.Circuit()), std::size_t{1});
    QCOMPARE(f.Circuit().Gates().size(), std::size_t{1});
    QCOMPARE(f.Sheet->Editor().UndoHistory().size(), std::size_t{0});
    // Without a repaint: the lines of the wires went with the switch.
    QCOMPARE(f.Sheet->Surface().Image(), f.Expected());
}

// Saves once while an element waits and once while a wire is being drawn, then compares both files
// with the bytes of the circuit as it was before either began.
void EditingTest::savedFileHoldsOnlyWhatIsOnTheSheet() {
    QTemporaryDir dir;
    EditingSheet f;
    LGate* s = f.Drop(1, QPoint(60, 60));
    // The reference holds the switch alone. It is taken now, before anything is pending.
    const std::vector<std::uint8_t> placed = f.Circuit().SaveToBytes();

    // An element waits, then a wire is being drawn: neither reaches the file.
    f.Sheet->KindMenuItem(28)->trigger();
    f.Sheet->SaveCircuit(dir.filePath(QStringLiteral("a")));
    // Saving leaves the waiting element in place with its status text, even though the file leaves
    // it out.
    QCOMPARE(f.Sheet->Editor().State(), esPlacingElement);
    QCOMPARE(QString::fromLatin1(f.Sheet->Editor().PendingElement()->ClassName()),
             QStringLiteral("LJKFlipFlop"));
    QCOMPARE(f.Host.Status, QStringLiteral("Adding new JK flip flop..."));

    f.Sheet->KindMenuItem(kWireKind)->trigger();
    const QPoint out = At(s->Output(0), *f.Sheet);
    f.Move(out);
    f.Press(out);
    f.Move(out + QPoint(50, 50));
    f.Sheet->SaveCircuit(dir.filePath(QStringLiteral("b")));
    // A wire being drawn is handled differently from a waiting element: saving gives it up. The
    // release that follows comes with no wire left to finish.
    QCOMPARE(f.Sheet->Editor().RubberWire(), nullptr);
    f.Release(out + QPoint(50, 50));

    for (const char* name : {"a.cir", "b.cir"}) {
        LCircuit loaded;
        // SaveCircuit was given the names without a suffix, and the files are found with .cir
        // added. encodeName turns the name into the bytes the file system expects.
        loaded.LoadFromFile(QFile::encodeName(dir.filePath(QLatin1String(name))).toStdString());
        QCOMPARE(loaded.SaveToBytes(), placed);
    }
    QCOMPARE(Check(*f.Sheet), QString());
}

// ---- Mouse editing --------------------------------------------------------------------------

void EditingTest::pressGrabsJunctionFirstThenFirstCreatedElement() {
    EditingSheet f;
    // The two gates are centred only 6 and 4 pixels apart, so their boxes overlap and a single
    // press can hit both. The junction lies on top of them.
    LGate* a = f.Drop(3, QPoint(200, 200));
    LGate* b = f.Drop(9, QPoint(206, 204));
    LConnection* j = f.DropJunction(QPoint(202, 201));
    LGate* n = f.Drop(21, QPoint(100, 320));
    const QPoint aAt(a->X, a->Y);
    const QPoint bAt(b->X, b->Y);

    f.Press(QPoint(202, 201));
    QCOMPARE(f.Sheet->Editor().State(), esMovingJunction);
    QCOMPARE(f.Sheet->Editor().DragJunction(), j);
    f.Move(QPoint(150, 100));
    f.Release(QPoint(150, 100));
    QCOMPARE(QPoint(j->X, j->Y), QPoint(150, 100));
    // The junction won the press, so the gate under the same point must not have moved with it.
    QCOMPARE(QPoint(a->X, a->Y), aAt);

    f.Move(QPoint(207, 205));
    // This point is nearly the centre of the second gate but also lies inside the first. The gate
    // created first is taken, not the one whose centre is nearer.
    f.Press(QPoint(207, 205));
    QCOMPARE(f.Sheet->Editor().HitElement(), a);
    f.Release(QPoint(207, 205));
    QCOMPARE(QPoint(b->X, b->Y), bAt);

    // A pin lies inside its element's box: pressing it grabs the element.
    const QPoint pin = At(n->Input(0), *f.Sheet);
    f.Press(pin);
    QCOMPARE(f.Sheet->Editor().State(), esMovingElement);
    QCOMPARE(f.Sheet->Editor().HitElement(), n);
    f.Release(pin);
    QCOMPARE(Check(*f.Sheet), QString());
}

// Checks both halves of a move: a press and release at the same spot leaves the element alone, and
// only an actual move centres it under the pointer.
void EditingTest::movedElementCentresUnderPointer() {
    EditingSheet f;
    LGate* g = f.Drop(3, QPoint(200, 150));
    LGate* lamp = f.Drop(22, QPoint(350, 150));
    f.Wire(At(g->Output(0), *f.Sheet), At(lamp->Input(0), *f.Sheet));
    QCoreApplication::processEvents();
    const QPoint before(g->X, g->Y);

    // Grabbed and let go without a move: nothing changes.
    f.Sheet->Modified = false;
    f.Press(At(g, *f.Sheet));
    f.Release(At(g, *f.Sheet));
    QCOMPARE(QPoint(g->X, g->Y), before);
    QCOMPARE(f.Sheet->Modified, false);

    // Grabbed at its corner, it jumps so that its centre is under the pointer.
    f.Press(At(g, *f.Sheet));
    f.Move(QPoint(260, 300));
    // The coordinates change during the drag, before the button is released. The pointer offset at
    // the press is not kept, so a grab at the corner makes the element jump by half its size.
    QCOMPARE(QPoint(g->X, g->Y), QPoint(260 - g->Width / 2, 300 - g->Height / 2));
    f.Move(QPoint(240, 320));
    f.Release(QPoint(240, 320));
    QCOMPARE(QPoint(g->X, g->Y), QPoint(240 - g->Width / 2, 320 - g->Height / 2));
    QCOMPARE(f.Sheet->Modified, true);
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    QCOMPARE(f.Settled(), f.Expected());
}

void EditingTest::movingDrawsGhostsByInversion() {
    EditingSheet f;
    LGate* g = f.Drop(3, QPoint(200, 150));
    LGate* lamp = f.Drop(22, QPoint(350, 150));
    f.Wire(At(g->Output(0), *f.Sheet), At(lamp->Input(0), *f.Sheet));
    // The base for the ghost pictures. It is taken before the press, while the element is drawn at
    // its old place and nothing is being dragged.
    const QImage before = f.Settled();

    // Builds the expected picture anew at each call: the untouched sheet with the element and its
    // wires drawn on top at their current position. The deep copy keeps the base clean for the
    // next call.
    const auto ghosted = [&] {
        QImage image = before.copy();
        RasterCanvas canvas = CanvasOn(image);
        g->Draw(canvas, 0, 0, true);
        g->DrawWires(canvas, 0, 0, true, false);
        return image;
    };
    f.Press(Centre(g, *f.Sheet));
    QCOMPARE(f.Sheet->Surface().Image(), ghosted());
    f.Move(QPoint(150, 300));
    // Two moves in a row, so that a ghost not removed from the first position would show up as a
    // difference.
    f.Move(QPoint(180, 320));
    // The ghost follows; the element's own picture stays where it was until the drop.
    QCOMPARE(f.Sheet->Surface().Image(), ghosted());
    f.Release(QPoint(180, 320));
    QCOMPARE(f.Settled(), f.Expected());
}

void EditingTest::movedJunctionCarriesItsWires() {
    EditingSheet f;
    LGate* s = f.Drop(1, QPoint(60, 60));
    LGate* lamp = f.Drop(22, QPoint(350, 250));
    f.Wire(At(s->Output(0), *f.Sheet), At(lamp->Input(0), *f.Sheet), {QPoint(200, 100)});
    // Takes the connection created last to be the bend. The check that follows guards that
    // assumption, since a pin would not be a junction.
    LConnection* bend = f.Circuit().Connections().back();
    QVERIFY(bend->IsJunction);

    f.Sheet->Modified = false;
    f.Drag(QPoint(200, 100), QPoint(220, 300));
    QCOMPARE(QPoint(bend->X, bend->Y), QPoint(220, 300));
    // The bend still joins both pieces after the move, so they were carried along and not
    // detached.
    QCOMPARE(bend->Wires().size(), std::size_t{2});
    QCOMPARE(f.Sheet->Modified, true);
    QCOMPARE(f.Settled(), f.Expected());
}

void EditingTest::bandSelectsStrictlyInside_data() {
    QTest::addColumn<QRect>("band");  // relative to the AND gate's box
    QTest::addColumn<QString>("selected");

    // The gate stands at (100, 100) and the junction at (190, 108). This band runs from (95, 95)
    // to (205, 125) and holds both.
    QTest::newRow("around the element and the junction") << QRect(-5, -5, 110, 30) << "AJ";
    // Negative sizes describe a drag up and to the left, from (205, 125) to (95, 95). It covers
    // the same area as the row above.
    QTest::newRow("drawn from the lower right") << QRect(105, 25, -110, -30) << "AJ";
    // The band starts at x = 100, exactly on the gate's left edge. Touching an edge is not being
    // inside, so only the junction is selected.
    QTest::newRow("touching the left edge") << QRect(0, -5, 110, 30) << "J";
    // A height of 0 stands for one that depends on the gate and is filled in by the test.
    QTest::newRow("touching the bottom edge: just the junction") << QRect(-5, -5, 110, 0) << "J";
    QTest::newRow("empty sheet") << QRect(-5, 60, 100, 50) << "";
}

void EditingTest::bandSelectsStrictlyInside() {
    QFETCH(QRect, band);
    QFETCH(QString, selected);
    EditingSheet f;
    LAndGate* a = f.Circuit().NewAndGate(2);
    a->Place(100, 100, false);
    LConnection* j = f.Circuit().NewConnection();
    j->IsJunction = true;
    j->SetPosition(100 + 90, 100 + 8);
    // A switch that is on and a lamp it drives, not yet evaluated.
    LSwitchGate* s = f.Circuit().NewSwitch();
    s->Place(100, 300, false);
    // Flipping the switch directly leaves the lamp undriven. Its state therefore tells later
    // whether the sheet evaluated the circuit.
    s->Flip();
    LOutputGate* lamp = f.Circuit().NewOutputGate();
    lamp->Place(200, 300, false);
    f.Circuit().NewWire(s->Output(0), lamp->Input(0));
    f.Circuit().NewWire(a->Output(0), j);
    // Bottom edge rows use the gate's real height.
    if (band.height() == 0) {
        // The band begins 5 pixels above the gate, so a height of Height + 5 ends it exactly on
        // the bottom edge: -5 + Height + 5 = Height.
        band.setHeight(a->Height + 5);
    }
    f.Sheet->FormPaint();

    const QPoint from = QPoint(a->X, a->Y) + band.topLeft();
    // Adds width and height instead of using bottomRight(), which in QRect lies one pixel short of
    // the sum. With x = 95 and width 110 the drag ends at 205.
    const QPoint to = from + QPoint(band.width(), band.height());
    f.Move(from);
    f.Press(from);
    // Stops halfway so that a frame is on the sheet. The next move then has to replace that frame,
    // and the picture compared at the end would show any remains of it.
    f.Move((from + to) / 2);
    QVERIFY(f.Sheet->Surface().Image() != f.Expected());  // the frame shows
    f.Move(to);
    f.Release(to);

    std::vector<LElement*> expected;
    if (selected.contains(QLatin1Char('A'))) {
        expected.push_back(a);
    }
    if (selected.contains(QLatin1Char('J'))) {
        expected.push_back(j);
    }
    if (expected.empty()) {
        QCOMPARE(f.Sheet->Editor().Selection().has_value(), false);
        // No selection: the release evaluates the circuit.
        QCOMPARE(lamp->State, kHigh);
    } else {
        // With a selection the release does not evaluate the circuit, so the lamp stays undriven.
        // The order counts as well: elements come before junctions.
        QCOMPARE(Ids(*f.Sheet->Editor().Selection()), Ids(expected));
        QCOMPARE(lamp->State, kUndriven);
    }
    QCOMPARE(f.Settled(), WithSelection(f.Expected(), expected, 0, 0));
}

void EditingTest::nextPressEndsSelection() {
    EditingSheet f;
    BuildInverter(f.Circuit());
    f.Sheet->FormPaint();
    // Either button ends the selection, and it does so at the press. The picture is compared
    // before the release and without a repaint.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        f.Sheet->SelectAll();
        QCOMPARE(f.Sheet->Editor().Selection()->size(), std::size_t{5});
        f.Press(QPoint(400, 350), button);
        QCOMPARE(f.Sheet->Editor().Selection().has_value(), false);
        QCOMPARE(f.Sheet->Surface().Image(), f.Expected());
        f.Release(QPoint(400, 350), button);
    }
}

void EditingTest::selectionSurvivesScrolling() {
    EditingSheet f;
    BuildInverter(f.Circuit());
    f.Sheet->SelectAll();
    // After scrolling down by 12 pixels the marks have to be drawn with the same vertical offset
    // as the sheet, hence the 12 passed to WithSelection.
    f.Sheet->View()->verticalScrollBar()->setValue(12);
    QCOMPARE(f.Sheet->Surface().Image(),
             WithSelection(f.Expected(), *f.Sheet->Editor().Selection(), 0, 12));
    f.Sheet->ClearSelection();
    QCOMPARE(f.Sheet->Surface().Image(), f.Expected());
}

// Follows a single wire from the menu choice to undo, with the cursor as the sign of where a wire
// can begin or end.
void EditingTest::wireFromOutputToInput() {
    EditingSheet f;
    LGate* s = f.Drop(1, QPoint(80, 80));
    LOutputGate* lamp = f.Drop<LOutputGate>(22, QPoint(300, 160));
    const QPoint out = At(s->Output(0), *f.Sheet);
    const QPoint in = At(lamp->Input(0), *f.Sheet);
    QCOMPARE(lamp->State, kUndriven);
    QWidget* port = f.Port();

    f.Sheet->KindMenuItem(kWireKind)->trigger();
    // A pin is caught within a small distance: 3 pixels off in both directions still gives the
    // cross, 20 pixels to the right gives the arrow.
    f.Move(out + QPoint(3, -3));
    QCOMPARE(port->cursor().shape(), Qt::CrossCursor);
    f.Move(out + QPoint(20, 0));
    QCOMPARE(port->cursor().shape(), Qt::ArrowCursor);
    f.Move(out);
    // Once the wire has started, its own starting pin no longer shows the cross, because a wire
    // cannot end where it began.
    f.Press(out);
    QCOMPARE(port->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(f.Sheet->Modified, true);
    f.Move(QPoint(200, 200));
    QVERIFY(f.Sheet->Editor().RubberWire() != nullptr);
    f.Move(in);
    QCOMPARE(port->cursor().shape(), Qt::CrossCursor);
    f.Release(in);

    QCOMPARE(f.Circuit().Wires().size(), std::size_t{1});
    LWire* w = f.Circuit().Wires().front();
    // A wire keeps the direction in which it was drawn: First is the connection pressed, Second
    // the one released on.
    QCOMPARE(w->First, s->Output(0));
    QCOMPARE(w->Second, lamp->Input(0));
    QCOMPARE(f.Sheet->Editor().UndoHistory().back(), static_cast<LElement*>(w));
    QCOMPARE(lamp->State, kLow);  // evaluated afresh: the switch is off
    QCOMPARE(port->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    QCOMPARE(Check(*f.Sheet), QString());
    QCOMPARE(f.Settled(), f.Expected());

    f.Sheet->UndoAdd();
    QCOMPARE(f.Circuit().Wires().size(), std::size_t{0});
    QCOMPARE(f.Settled(), f.Expected());
}

void EditingTest::wireEndingOnNoOtherConnectionCreatesNothing_data() {
    QTest::addColumn<bool>("onStart");
    QTest::addColumn<bool>("bend");
    QTest::newRow("released over its start") << true << false;
    QTest::newRow("released over empty sheet") << false << false;
    QTest::newRow("released over empty sheet after a bend") << false << true;
}

// A wire that ends nowhere is dropped, but a piece already fixed by a bend stays on the sheet
// together with its junction.
void EditingTest::wireEndingOnNoOtherConnectionCreatesNothing() {
    QFETCH(bool, onStart);
    QFETCH(bool, bend);
    EditingSheet f;
    LGate* s = f.Drop(1, QPoint(80, 80));
    const QPoint out = At(s->Output(0), *f.Sheet);
    const QList<int> history = Ids(f.Sheet->Editor().UndoHistory());

    f.Wire(out, onStart ? out : QPoint(300, 300),
           bend ? std::vector<QPoint>{QPoint(200, 120)} : std::vector<QPoint>{});
    // The unsigned literals matter: a choice between plain ints inside the braces would be a
    // narrowing conversion to std::size_t, which does not compile.
    QCOMPARE(f.Circuit().Wires().size(), std::size_t{bend ? 1u : 0u});
    QCOMPARE(Junctions(f.Circuit()), std::size_t{bend ? 1u : 0u});
    // The switch's output counts as one connection and the bend, if there is one, as the second.
    // The loose end of the dropped piece must not remain.
    QCOMPARE(f.Circuit().Connections().size(), std::size_t{bend ? 2u : 1u});
    // The piece left at the bend is not recorded either, so the next undo still concerns the
    // switch.
    QCOMPARE(Ids(f.Sheet->Editor().UndoHistory()), history);
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    QCOMPARE(Check(*f.Sheet), QString());
    QCOMPARE(f.Settled(), f.Expected());
}

void EditingTest::twoBendsThenFinish() {
    EditingSheet f;
    LGate* s = f.Drop(1, QPoint(80, 80));
    LGate* lamp = f.Drop(22, QPoint(320, 260));
    f.Wire(At(s->Output(0), *f.Sheet), At(lamp->Input(0), *f.Sheet),
           {QPoint(200, 80), QPoint(200, 260)});

    QCOMPARE(Junctions(f.Circuit()), std::size_t{2});
    QCOMPARE(f.Circuit().Wires().size(), std::size_t{3});
    // Lists both ends of each wire in turn, giving six entries for three wires. In an unbroken
    // chain entries 1 and 2 are the first bend and entries 3 and 4 the second. The size check
    // above has already ended the test if there are fewer wires, so the indexes are in range.
    std::vector<LConnection*> ends;
    for (const LWire* w : f.Circuit().Wires()) {
        ends.push_back(w->First);
        ends.push_back(w->Second);
    }
    const LConnection* j1 = ends[1];
    const LConnection* j2 = ends[3];
    QCOMPARE(ends[0], s->Output(0));
    QCOMPARE(QPoint(j1->X, j1->Y), QPoint(200, 80));
    QCOMPARE(ends[2], j1);
    QCOMPARE(QPoint(j2->X, j2->Y), QPoint(200, 260));
    QCOMPARE(ends[4], j2);
    QCOMPARE(ends[5], lamp->Input(0));
    // Only the last piece is an addition of its own.
    QCOMPARE(f.Sheet->Editor().UndoHistory().size(), std::size_t{3});
    // The three entries are the switch, the lamp and the last of the three pieces, which reaches
    // the lamp.
    QCOMPARE(f.Sheet->Editor().UndoHistory().back(),
             static_cast<LElement*>(f.Circuit().Wires().back()));
    QCOMPARE(Check(*f.Sheet), QString());
    QCOMPARE(f.Settled(), f.Expected());
}

void EditingTest::paletteWireRepeats() {
    EditingSheet f;
    LGate* s = f.Drop(1, QPoint(80, 80));
    LGate* lamp = f.Drop(22, QPoint(320, 160));
    const QPoint out = At(s->Output(0), *f.Sheet);
    const QPoint in = At(lamp->Input(0), *f.Sheet);

    f.Host.Palette(kWireKind);
    f.Move(QPoint(10, 10));
    QCOMPARE(f.Sheet->Editor().State(), esWiring);
    QCOMPARE(f.Host.Status, QStringLiteral("Adding new WIRE..."));
    f.Drag(out, in);
    QCOMPARE(f.Circuit().Wires().size(), std::size_t{1});
    QCOMPARE(f.Host.Kind, kWireKind);
    // Pressed again where that wire ended, with no move between: the next wire starts there.
    f.Press(in);
    QVERIFY(f.Sheet->Editor().RubberWire() != nullptr);
    f.Move(out);
    f.Release(out);
    QCOMPARE(f.Circuit().Wires().size(), std::size_t{2});
    // The second wire runs the other way, from the lamp back to the switch. A second wire between
    // the same two pins is accepted.
    QCOMPARE(f.Circuit().Wires().back()->First, lamp->Input(0));
    f.Move(QPoint(10, 10));
    QCOMPARE(f.Sheet->Editor().State(), esWiring);

    // Esc ends this wiring; the click after it is an ordinary one, the move after that wires.
    f.Key(Qt::Key_Escape);
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    // The palette button is still down, but after Esc a move alone does not bring the wiring back.
    // A complete click has to come first.
    f.Move(QPoint(400, 300));
    QCOMPARE(f.Sheet->Editor().State(), esIdle);
    // The click is treated as ordinary editing, so on an empty spot it starts a band instead of a
    // wire.
    f.Press(QPoint(400, 300));
    QCOMPARE(f.Sheet->Editor().State(), esSelectingArea);
    f.Release(QPoint(400, 300));
    f.Move(QPoint(410, 300));
    QCOMPARE(f.Sheet->Editor().State(), esWiring);
    f.Drag(out, in);
    QCOMPARE(f.Circuit().Wires().size(), std::size_t{3});
    QCOMPARE(Check(*f.Sheet), QString());
}

void EditingTest::deleteSelection_data() {
    QTest::addColumn<int>("answer");  // -1 not asked, 0 No, 1 Yes
    QTest::newRow("no selection: nothing asked") << -1;
    QTest::newRow("answered No") << 0;
    QTest::newRow("answered Yes") << 1;
}

// Runs the command without a selection, with a refusal and with a consent. Only the last one may
// change the circuit or the Modified flag.
void EditingTest::deleteSelection() {
    QFETCH(int, answer);
    EditingSheet f;
    const Inverter parts = BuildInverter(f.Circuit());
    // Gives both lamps a driven state first, so that the change after the deletion is visible.
    f.Circuit().PropagateFromSwitches();
    f.Sheet->FormPaint();
    if (answer >= 0) {
        // The NOT gate alone.
        const QPoint corner = At(parts.Not, *f.Sheet);
        f.Drag(corner - QPoint(3, 3), corner + QPoint(parts.Not->Width + 3, parts.Not->Height + 3));
        QCOMPARE(Ids(*f.Sheet->Editor().Selection()), QList<int>{parts.Not->ID});
        f.Host.Prompts.Answers.push_back(answer == 1);
    }
    f.Sheet->Modified = false;
    const std::size_t wires = f.Circuit().Wires().size();

    f.Sheet->DeleteSelection();
    QCOMPARE(int(f.Host.Prompts.Questions.size()), answer >= 0 ? 1 : 0);
    if (answer >= 0) {
        QCOMPARE(f.Host.Prompts.Questions[0].Title, QStringLiteral("Delete Selection"));
        QCOMPARE(f.Host.Prompts.Questions[0].Text,
                 QStringLiteral("Are you sure you want to delete the selected elements in the "
                                "circuit?"));
    }
    QCOMPARE(f.Sheet->Modified, answer == 1);
    if (answer != 1) {
        QCOMPARE(f.Circuit().Gates().size(), std::size_t{4});
        // Refusing keeps the selection, so the user can go on working with it. In the row without
        // a question there was none to keep.
        QCOMPARE(f.Sheet->Editor().Selection().has_value(), answer == 0);
        return;
    }
    QCOMPARE(f.Sheet->Editor().Selection().has_value(), false);
    QCOMPARE(f.Circuit().Gates().size(), std::size_t{3});
    // Two wires go with the NOT gate, the one into its input and the one out of its output.
    QCOMPARE(f.Circuit().Wires().size(), wires - 2);
    // The lamp the NOT gate drove is undriven now; the other is driven again by the switch.
    QCOMPARE(parts.NotLamp->State, kUndriven);
    QCOMPARE(parts.SwitchLamp->State, kHigh);
    QCOMPARE(f.Sheet->Surface().Image(), f.Expected());
    QCOMPARE(Check(*f.Sheet), QString());
}

void EditingTest::clearCircuit_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("placing");
    QTest::addColumn<bool>("values");
    QTest::newRow("answered No") << false << false << false;
    QTest::newRow("answered Yes") << true << false << false;
    QTest::newRow("Yes while a palette element waits") << true << true << false;
    QTest::newRow("Yes with the value display on") << true << false << true;
}

// Clearing replaces the contents but keeps the file name, the value display and the palette
// choice. Refusing keeps the elements and the history, although the selection is given up in both
// cases.
void EditingTest::clearCircuit() {
    QFETCH(bool, yes);
    QFETCH(bool, placing);
    QFETCH(bool, values);
    EditingSheet f;
    f.Drop(1, QPoint(80, 80));
    f.Drop(22, QPoint(200, 80));
    f.Sheet->SelectAll();
    f.Sheet->FileName = QStringLiteral("/tmp/adder.cir");
    // Set on the sheet before clearing. The circuit shown afterwards has to have ShowValues set to
    // match, or the display would be out of step with the sheet.
    f.Sheet->DebugMode = values;
    if (placing) {
        f.Host.Palette(28);
        f.Move(QPoint(300, 300));
        QVERIFY(f.Sheet->Editor().PendingElement() != nullptr);
    }
    f.Host.Prompts.Answers.push_back(yes);

    f.Sheet->ClearCircuit();
    QCOMPARE(f.Host.Prompts.Questions.back().Title, QStringLiteral("Clear Circuit"));
    QCOMPARE(f.Host.Prompts.Questions.back().Text,
             QStringLiteral("Are you sure you want to erase the entire circuit?"));
    QCOMPARE(f.Sheet->Editor().Selection().has_value(), false);
    QCOMPARE(f.Sheet->FileName, QStringLiteral("/tmp/adder.cir"));
    // The two drops had already marked the sheet, so a refusal also ends with Modified set.
    QCOMPARE(f.Sheet->Modified, true);
    QCOMPARE(Check(*f.Sheet), QString());
    if (!yes) {
        QCOMPARE(f.Circuit().Gates().size(), std::size_t{2});
        QCOMPARE(f.Sheet->Editor().UndoHistory().size(), std::size_t{2});
        return;
    }
    QCOMPARE(f.Circuit().Gates().size(), std::size_t{0});
    QCOMPARE(f.Circuit().Connections().size(), std::size_t{0});
    QCOMPARE(f.Sheet->Editor().UndoHistory().size(), std::size_t{0});
    QCOMPARE(f.Circuit().ShowValues, values);
    QCOMPARE(f.Sheet->Surface().Image(), f.Expected());
    if (placing) {
        // The palette goes on in the new circuit.
        QCOMPARE(f.Sheet->Editor().State(), esIdle);
        // The click places one element in the emptied circuit and makes the first entry of a fresh
        // history, since the palette button is still down.
        f.Click(QPoint(150, 150));
        QCOMPARE(f.Circuit().Gates().size(), std::size_t{1});
        QCOMPARE(f.Sheet->Editor().UndoHistory().size(), std::size_t{1});
        QCOMPARE(Check(*f.Sheet), QString());
    }
}

void EditingTest::editCommandsDuringDrags_data() {
    QTest::addColumn<QString>("drag");  // "wire", "element", "junction" or "band"
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("gates");
    QTest::addColumn<int>("wires");

    // The sheet starts with two gates and no wires. No row ends with a wire, because each command
    // gives up the drag before the button is released.
    QTest::newRow("delete while wiring") << "wire"
                                         << "select all, delete" << 0 << 0;
    QTest::newRow("undo while wiring from the undone switch") << "wire"
                                                              << "undo" << 1 << 0;
    QTest::newRow("abandon while wiring") << "wire"
                                          << "abandon" << 2 << 0;
    QTest::newRow("save while wiring") << "wire"
                                       << "save" << 2 << 0;
    QTest::newRow("clear while wiring") << "wire"
                                        << "clear" << 0 << 0;
    QTest::newRow("undo while moving the undone switch") << "element"
                                                         << "undo" << 1 << 0;
    QTest::newRow("delete while moving") << "element"
                                         << "select all, delete" << 0 << 0;
    // Select All ends the drag of the junction, which goes back to where it was picked up, and
    // then both gates and the junction can be selected.
    QTest::newRow("select all while moving a junction") << "junction"
                                                        << "select all" << 2 << 0;
    QTest::newRow("abandon while drawing a band") << "band"
                                                  << "abandon" << 2 << 0;
    QTest::newRow("undo while drawing a band") << "band"
                                               << "undo" << 1 << 0;
}

// Starts a drag, runs edit commands with the button still held, and then lets the mouse finish.
// The sheet must be consistent after each command, even if the command removed the very item being
// dragged.
void EditingTest::editCommandsDuringDrags() {
    QFETCH(QString, drag);
    QFETCH(QString, command);
    QFETCH(int, gates);
    QFETCH(int, wires);
    QTemporaryDir dir;
    EditingSheet f;
    f.Drop(22, QPoint(300, 250));
    LConnection* j = f.DropJunction(QPoint(300, 100));
    // Dropped last, so the switch is the newest entry of the history. An undo during the drag
    // therefore hits the element that is being moved or wired.
    LGate* s = f.Drop(1, QPoint(100, 100));
    const QPoint jAt(j->X, j->Y);

    QPoint from;
    if (drag == QLatin1String("wire")) {
        f.Sheet->KindMenuItem(kWireKind)->trigger();
        from = At(s->Output(0), *f.Sheet);
    } else if (drag == QLatin1String("element")) {
        from = Centre(s, *f.Sheet);
    } else if (drag == QLatin1String("junction")) {
        from = jAt;
    } else {
        from = QPoint(20, 300);
    }
    f.Move(from);
    f.Press(from);
    f.Move(QPoint(200, 200));
    f.Move(QPoint(220, 210));

    // The row may name several commands separated by a comma and a space. They run in order, with
    // a check of the sheet after each of them.
    for (const QString& step : command.split(QStringLiteral(", "))) {
        if (step == QLatin1String("select all")) {
            f.Sheet->SelectAll();
        } else if (step == QLatin1String("delete")) {
            f.Host.Prompts.Answers.push_back(true);
            f.Sheet->DeleteSelection();
        } else if (step == QLatin1String("undo")) {
            f.Sheet->UndoAdd();
        } else if (step == QLatin1String("abandon")) {
            f.Sheet->AbandonPlacement();
        } else if (step == QLatin1String("save")) {
            f.Sheet->SaveCircuit(dir.filePath(QStringLiteral("during")));
            LCircuit loaded;
            loaded.LoadFromFile(
                QFile::encodeName(dir.filePath(QStringLiteral("during.cir"))).toStdString());
            // The file written in the middle of the drag must not contain the unfinished wire.
            QCOMPARE(loaded.Wires().size(), std::size_t{0});
        } else if (step == QLatin1String("clear")) {
            f.Host.Prompts.Answers.push_back(true);
            f.Sheet->ClearCircuit();
        }
        QCOMPARE(Check(*f.Sheet), QString());
    }
    // The user's hand is still on the mouse: one more move and the release arrive after the
    // command, and they must not revive the abandoned drag.
    f.Move(QPoint(230, 215));
    f.Release(QPoint(230, 215));

    QCOMPARE(Check(*f.Sheet), QString());
    QCOMPARE(int(f.Circuit().Gates().size()), gates);
    QCOMPARE(int(f.Circuit().Wires().size()), wires);
    // The junction is looked at again only in this row. After a delete or a clear the pointer may
    // no longer refer to a living object.
    if (drag == QLatin1String("junction")) {
        // Given up, the junction is back where the drag began.
        QCOMPARE(QPoint(j->X, j->Y), jAt);
    }
    QImage expected = f.Expected();
    // A selection made by the command may still be there at the end, so its marks have to be added
    // to the expected picture.
    if (f.Sheet->Editor().Selection()) {
        expected = WithSelection(expected, *f.Sheet->Editor().Selection(), 0, 0);
    }
    QCOMPARE(f.Settled(), expected);
}

// While the simulation runs, a press on the idle sheet neither moves an element nor draws a band,
// but choosing a kind and dropping it still works.
void EditingTest::runningIgnoresOnlyIdlePresses() {
    EditingSheet f;
    LGate* g = f.Drop(3, QPoint(200, 150));
    const QPoint at(g->X, g->Y);
    f.Sheet->ToggleRun();

    f.Drag(Centre(g, *f.Sheet), QPoint(300, 300));
    QCOMPARE(QPoint(g->X, g->Y), at);
    f.Drag(QPoint(20, 20), QPoint(400, 400));
    QCOMPARE(f.Sheet->Editor().Selection().has_value(), false);

    // A waiting element means that the sheet is not idle, so this press is accepted. The lamp
    // brings the count to two.
    f.Drop(22, QPoint(100, 300));
    QCOMPARE(f.Circuit().Gates().size(), std::size_t{2});
    f.Sheet->ToggleRun();
}

void EditingTest::repaintDuringDragShowsTheSame_data() {
    QTest::addColumn<QString>("drag");
    QTest::newRow("wire after a bend") << "wire";
    QTest::newRow("element") << "element";
    QTest::newRow("junction") << "junction";
    QTest::newRow("band") << "band";
}

// Ghosts are drawn step by step over the sheet, while a repaint builds everything from scratch.
// Each kind of drag has to look the same either way.
void EditingTest::repaintDuringDragShowsTheSame() {
    QFETCH(QString, drag);
    EditingSheet f;
    LGate* s = f.Drop(1, QPoint(100, 100));
    LGate* lamp = f.Drop(22, QPoint(300, 250));
    f.Wire(At(s->Output(0), *f.Sheet), At(lamp->Input(0), *f.Sheet), {QPoint(200, 100)});
    f.Sheet->DebugMode = true;
    QPoint from = QPoint(20, 300);
    if (drag == QLatin1String("wire")) {
        f.Sheet->KindMenuItem(kWireKind)->trigger();
        from = At(lamp->Input(0), *f.Sheet);
    } else if (drag == QLatin1String("element")) {
        from = Centre(s, *f.Sheet);
    } else if (drag == QLatin1String("junction")) {
        from = QPoint(200, 100);
    }
    f.Move(from + QPoint(1, 0));
    f.Move(from);
    f.Press(from);
    f.Move(QPoint(150, 180));
    if (drag == QLatin1String("wire")) {
        // The right button sets a bend without ending the wire, so the repaint has to deal with a
        // fixed piece and a ghost piece at once.
        f.Press(QPoint(150, 180), Qt::RightButton);
        f.Release(QPoint(150, 180), Qt::RightButton);
    }
    f.Move(QPoint(160, 200));

    // A repaint in the middle draws exactly what the inverted steps left.
    const QImage before = f.Sheet->Surface().Image().copy();
    // The picture was saved as a deep copy, so this repaint cannot change what it is compared
    // with.
    f.Sheet->FormPaint();
    QCOMPARE(f.Sheet->Surface().Image(), before);
    // Goes on after the repaint, because the next step has to remove the ghost that the repaint
    // drew. A mismatch would leave traces in the final picture.
    f.Move(QPoint(170, 230));
    f.Release(QPoint(170, 230));
    QCOMPARE(Check(*f.Sheet), QString());
    QCOMPARE(f.Settled(), f.Expected());
}

// Repeats the comparison with a repaint while clock ticks redraw the circuit underneath a wire
// that is being drawn.
void EditingTest::ticksDuringDragLeaveNoTrail() {
    EditingSheet f;
    LGate* clock = f.Drop(2, QPoint(100, 100));
    f.Drop(22, QPoint(300, 100));
    f.Sheet->SetDebug(true);
    // The simulation is started before the wire, so ticks keep arriving during the whole drag. It
    // is stopped again at the end.
    f.Sheet->ToggleRun();
    f.Sheet->KindMenuItem(kWireKind)->trigger();
    const QPoint out = At(clock->Output(0), *f.Sheet);
    f.Move(out + QPoint(1, 0));
    f.Move(out);
    f.Press(out);
    f.Move(QPoint(200, 250));

    // Each tick draws the whole circuit; the wire being drawn stays a ghost.
    const std::uint64_t ticks = f.Sheet->TicksRun();
    QTRY_VERIFY(f.Sheet->TicksRun() > ticks + 2);
    // The wait above runs the event loop until at least three more ticks have passed, so this
    // picture comes from ticks and not from a mouse step.
    const QImage ticked = f.Sheet->Surface().Image().copy();
    f.Sheet->FormPaint();
    QCOMPARE(ticked, f.Sheet->Surface().Image());
    // Waits for further ticks after the repaint, so that the following move has to take away a
    // ghost that a tick has drawn last.
    QTRY_VERIFY(f.Sheet->TicksRun() > ticks + 4);
    f.Move(QPoint(220, 260));
    QVERIFY(f.Sheet->Editor().RubberWire() != nullptr);
    const QImage after = f.Sheet->Surface().Image().copy();
    f.Sheet->FormPaint();
    QCOMPARE(after, f.Sheet->Surface().Image());
    f.Release(QPoint(220, 260));
    f.Sheet->ToggleRun();
    QCOMPARE(Check(*f.Sheet), QString());
}

// ---- Pop-up menu and labels -----------------------------------------------------------------

void EditingTest::popupOffersItemsOfElementHit_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("labelled");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QStringList>("items");

    // An empty list means that the menu must not open at all. In the other lists a dash stands for
    // a separator.
    const QStringList none;
    QTest::newRow("switch") << "switch" << false << Qt::RightButton
                            << QStringList{"&Flip Switch", "-", "&Add Label"};
    QTest::newRow("labelled switch, middle button")
        << "switch" << true << Qt::MiddleButton
        << QStringList{"&Flip Switch", "-", "&Edit Label", "&Remove Label"};
    QTest::newRow("RAM") << "ram" << false << Qt::RightButton
                         << QStringList{"&Add Label", "-", "Edit &Storage"};
    QTest::newRow("labelled PROM")
        << "prom" << true << Qt::RightButton
        << QStringList{"&Edit Label", "&Remove Label", "-", "Edit &Storage"};
    QTest::newRow("AND gate") << "and" << false << Qt::RightButton << QStringList{"&Add Label"};
    QTest::newRow("junction") << "junction" << false << Qt::RightButton << none;
    QTest::newRow("wire") << "wire" << false << Qt::RightButton << none;
    QTest::newRow("empty sheet") << "empty" << false << Qt::RightButton << none;
}

// Opens the menu at the point the row names, notes the visible captions, and closes it without a
// choice.
void EditingTest::popupOffersItemsOfElementHit() {
    QFETCH(QString, target);
    QFETCH(bool, labelled);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QStringList, items);
    EditingSheet f;
    LCircuit& c = f.Circuit();
    LGate* s = c.NewSwitch();
    s->Place(40, 40, false);
    LGate* ram = c.NewRAMChip();
    ram->Place(120, 40, false);
    LGate* prom = c.NewPROMChip();
    prom->Place(260, 40, false);
    LGate* a = c.NewAndGate(2);
    a->Place(40, 250, false);
    LConnection* j = c.NewConnection();
    j->IsJunction = true;
    j->SetPosition(200, 300);
    c.NewWire(a->Output(0), j);
    for (LGate* g : {s, ram, prom, a}) {
        // An empty text leaves an element without a label, so those rows are offered Add Label
        // instead of Edit and Remove.
        g->SetLabel(labelled ? "x" : "");
    }
    const QMap<QString, QPoint> points = {
        {"switch", Centre(s, *f.Sheet)},  {"ram", Centre(ram, *f.Sheet)},
        {"prom", Centre(prom, *f.Sheet)}, {"and", Centre(a, *f.Sheet)},
        {"junction", QPoint(200, 300)},   {"wire", QPoint(a->X + a->Width + 20, a->Y + 7)},
        {"empty", QPoint(400, 400)}};
    int shown = 0;
    QObject::connect(f.Sheet->PopupMenuElement, &QMenu::aboutToShow, f.Sheet.data(),
                     [&shown] { ++shown; });

    QStringList seen;
    // The handler has to be in place before the press, because the press does not return until the
    // menu is closed. It is left out where no menu may open.
    if (!items.isEmpty()) {
        WhenOpen(true, [&seen](QWidget* menu) {
            seen = Captions(menu);
            menu->close();
        });
    }
    f.Press(points[target], button);
    f.Release(points[target], button);
    QCOMPARE(shown, items.isEmpty() ? 0 : 1);
    QCOMPARE(seen, items);
    QCOMPARE(f.Sheet->Editor().PopupChoice(), pcNone);
    // The items are hidden again after use, so the next element hit starts from an empty menu and
    // shows only what suits it.
    for (QAction* item : f.Sheet->PopupMenuElement->actions()) {
        QVERIFY2(!item->isVisible(), qPrintable(item->objectName()));
    }
    QCOMPARE(Check(*f.Sheet), QString());
}

void EditingTest::flipSwitchReevaluatesAtOnce() {
    EditingSheet f;
    LSwitchGate* s = f.Drop<LSwitchGate>(1, QPoint(80, 80));
    LOutputGate* lamp = f.Drop<LOutputGate>(22, QPoint(300, 80));
    f.Wire(At(s->Output(0), *f.Sheet), At(lamp->Input(0), *f.Sheet));
    QCOMPARE(lamp->State, kLow);
    f.Sheet->Modified = false;

    // Two passes, on and then off again, so that both directions of the switch reach the lamp.
    for (std::uint8_t state : {kHigh, kLow}) {
        WhenOpen(true, [](QWidget* menu) { Choose(menu, "FlipSwitch"); });
        f.Press(Centre(s, *f.Sheet), Qt::RightButton);
        // The button has not been released yet: the choice has been carried out and the lamp
        // evaluated by the time the press returns.
        QCOMPARE(f.Sheet->Editor().PopupChoice(), pcFlipSwitch);
        QCOMPARE(s->State, state);
        QCOMPARE(lamp->State, state);
        // Shown at once, without a repaint.
        QCOMPARE(f.Sheet->Surface().Image(), f.Expected());
        f.Release(Centre(s, *f.Sheet), Qt::RightButton);
    }
    QCOMPARE(f.Sheet->Modified, true);
}

void EditingTest::labelDialogAddsEditsAndRemoves_data() {
    QTest::addColumn<int>("code");
    QTest::newRow("AND gate") << 3;
    QTest::newRow("switch") << 1;
    QTest::newRow("RAM chip") << 38;
    QTest::newRow("PROM chip") << 39;
}

// Goes through the whole life of a label on one element: add, change, cancel, remove by an empty
// text, add again, remove by the menu and close the dialog.
void EditingTest::labelDialogAddsEditsAndRemoves() {
    QFETCH(int, code);
    EditingSheet f;
    LGate* g = f.Drop(code, QPoint(200, 200));
    f.Sheet->Modified = false;
    QStringList offered;
    QString shownText;
    // Opens the menu on the element, picks an item, and answers the dialog if one opens.
    const auto use = [&](const char* item, std::function<void(TFormLabel*)> answer = {}) {
        // Notes the captions before choosing, so that the test can see whether Add or Edit was on
        // offer at this opening.
        WhenOpen(true, [&offered, item](QWidget* menu) {
            offered = Captions(menu);
            Choose(menu, item);
        });
        // RemoveLabel opens no dialog, so it is used without an answer and no second handler is
        // set up for a window that would never come.
        if (answer) {
            WhenOpen(false, [&shownText, answer](QWidget* open) {
                auto* dialog = qobject_cast<TFormLabel*>(open);
                QVERIFY(dialog != nullptr);
                // Read before the answer types anything, so it is the text the dialog was opened
                // with.
                shownText = dialog->EditLabel->text();
                answer(dialog);
            });
        }
        f.Press(Centre(g, *f.Sheet), Qt::RightButton);
        f.Release(Centre(g, *f.Sheet), Qt::RightButton);
    };
    const auto type = [](const QString& text) {
        // Returns a function that keeps its own copy of the text, because it runs later, when the
        // dialog is open.
        return [text](TFormLabel* dialog) {
            dialog->EditLabel->clear();
            QTest::keyClicks(dialog->EditLabel, text);
            QTest::mouseClick(dialog->ButtonOK, Qt::LeftButton);
        };
    };

    use("AddLabel", type(QStringLiteral("carry")));
    QCOMPARE(shownText, QString());
    QCOMPARE(QString::fromStdString(g->GetLabel()), QStringLiteral("carry"));
    QCOMPARE(f.Settled(), f.Expected());

    use("EditLabel", type(QStringLiteral("sum")));
    QVERIFY(offered.contains(QStringLiteral("&Edit Label")));
    QCOMPARE(shownText, QStringLiteral("carry"));
    QCOMPARE(QString::fromStdString(g->GetLabel()), QStringLiteral("sum"));

    // Types into the dialog and then leaves it with Esc. The extra letter must not reach the
    // element.
    use("EditLabel", [](TFormLabel* dialog) {
        QTest::keyClicks(dialog->EditLabel, QStringLiteral("x"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QCOMPARE(shownText, QStringLiteral("sum"));
    QCOMPARE(QString::fromStdString(g->GetLabel()), QStringLiteral("sum"));

    // Confirming an empty text removes the label, and the menu offers Add Label again.
    use("EditLabel", type(QString()));
    QCOMPARE(g->HasLabel(), false);
    use("AddLabel", type(QStringLiteral("z")));
    QVERIFY(offered.contains(QStringLiteral("&Add Label")));
    QCOMPARE(QString::fromStdString(g->GetLabel()), QStringLiteral("z"));

    use("RemoveLabel");
    QCOMPARE(g->HasLabel(), false);
    QCOMPARE(f.Settled(), f.Expected());
    use("AddLabel", [](TFormLabel* dialog) { dialog->close(); });
    QVERIFY(offered.contains(QStringLiteral("&Add Label")));
    QCOMPARE(g->HasLabel(), false);
    // After all these changes the sheet still does not count as modified, since labels are not
    // written to the file.
    QCOMPARE(f.Sheet->Modified, false);
}

void EditingTest::labelDialogLimitsAndKeys() {
    TFormLabel dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Item Label"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Types one character more than the limit. The 201st is refused and the first 200 remain.
    QTest::keyClicks(dialog.EditLabel, QString(201, QLatin1Char('w')));
    QCOMPARE(dialog.EditLabel->text(), QString(200, QLatin1Char('w')));

    QTest::keyClick(dialog.EditLabel, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Confirming has closed the dialog, so it is shown again before Esc is tried.
    dialog.show();
    QTest::keyClick(dialog.EditLabel, Qt::Key_Escape);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void EditingTest::labelsMoveWithElementAndAreNotSaved() {
    EditingSheet f;
    LGate* g = f.Drop(34, QPoint(150, 150));
    g->SetLabel("adder");
    // The label was set on the element directly, so the sheet has to be repainted before it shows.
    f.Sheet->FormPaint();
    f.Drag(Centre(g, *f.Sheet), QPoint(250, 260));
    QCOMPARE(f.Settled(), f.Expected());

    f.Sheet->View()->horizontalScrollBar()->setValue(40);
    f.Sheet->View()->verticalScrollBar()->setValue(30);
    // Compared without a repaint: scrolling alone has to move the label along with its element.
    QCOMPARE(f.Sheet->Surface().Image(), f.Expected());

    LCircuit loaded;
    // A save and reload brings the element back without its label.
    loaded.LoadFromBytes(f.Circuit().SaveToBytes());
    QCOMPARE(loaded.Gates().front()->HasLabel(), false);
}

void EditingTest::editStorageOpensChipEditor_data() {
    QTest::addColumn<int>("code");
    QTest::newRow("RAM chip") << 38;
    QTest::newRow("PROM chip") << 39;
}

void EditingTest::editStorageOpensChipEditor() {
    QFETCH(int, code);
    EditingSheet f;
    LGate* chip = f.Drop(code, QPoint(200, 200));
    WhenOpen(true, [](QWidget* menu) { Choose(menu, "EditStorage"); });
    f.Press(Centre(chip, *f.Sheet), Qt::RightButton);
    // The request has already reached the host once, with the right chip, when the press returns.
    // The host only lists such requests, so there is no editor window to close.
    QCOMPARE(Ids(f.Host.StorageEdits), QList<int>{chip->ID});
    f.Release(Centre(chip, *f.Sheet), Qt::RightButton);
    QCOMPARE(Check(*f.Sheet), QString());
}
