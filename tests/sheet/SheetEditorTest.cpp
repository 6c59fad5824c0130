// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's editing with no window: the editor driven as the window drives it, on a raster
// image of the window's area.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <tuple>
#include "EditorHarness.h"

#include "elements/ClockGate.h"
#include "elements/NotGate.h"
#include "elements/OutputGate.h"
#include "elements/PROMChip.h"
#include "elements/SwitchGate.h"
#include "model/CircuitFileError.h"

namespace {

// A switch wired to a lamp through a bend, which leaves a junction at (200, 100).
struct Wired {
    // The three pointers lead into the harness's circuit, which the tests go on editing. A
    // position to be compared later is therefore copied out with Place first.
    LGate* Switch;
    LGate* Lamp;
    LConnection* Junction;
};

// Kind 1 drops a switch and kind 22 a lamp. The bend splits the connection in two, switch to
// junction and junction to lamp, so the circuit starts with two wires, the count the interrupted
// drags check at their end.
Wired Build(EditorHarness& h) {
    LGate* s = h.Drop(1, 100, 100);
    LGate* lamp = h.Drop(22, 300, 250);
    h.WireWithBend(s->Output(0), 200, 100, lamp->Input(0));
    return {s, lamp, h.Circuit->JunctionAt(200, 100)};
}

// Returns the position by value, so that a place noted before a drag stays as it was while the
// item itself moves. Pairs also compare whole in a single EXPECT_EQ.
std::pair<int, int> Place(const LElement* item) {
    return {item->X, item->Y};
}

}  // namespace

// A kind chosen from the menu is good for one drop: the click places the gate and the editor is
// idle again. Esc during the second placement takes the waiting junction away, while the gate
// dropped before it stays.
TEST(SheetEditor, PlacementWaitsDropsAndEscGivesItUp) {
    EditorHarness h;
    h.Menu(3);
    EXPECT_EQ(h.Status, "Adding new 2 input AND gate...");
    EXPECT_EQ(h.Editor.State(), esPlacingElement);
    h.Click(120, 80);
    EXPECT_EQ(h.Editor.State(), esIdle);
    EXPECT_EQ(h.Status, "");
    EXPECT_EQ(h.Editor.UndoHistory().size(), 1u);
    EXPECT_TRUE(h.Modified);

    h.Menu(kJunctionKind);
    EXPECT_NE(h.Editor.PendingJunction(), nullptr);
    h.Escape();
    EXPECT_EQ(h.Editor.State(), esIdle);
    EXPECT_EQ(h.Circuit->Gates().size(), 1u);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    // A junction is not among the gates, so the gate count above says nothing of it. The pixels
    // do: a junction left on the sheet would show as a difference here.
    EXPECT_EQ(h.Shown(), h.Expected());
}

// Unlike the menu, the palette has the next element waiting as soon as one is dropped. The count
// of three is the two dropped gates and the one that follows the pointer, which is already in the
// circuit.
TEST(SheetEditor, PaletteRepeatsUntilLetGo) {
    EditorHarness h;
    h.Palette(5);
    h.Click(60, 60);
    h.Click(200, 60);
    h.Move(300, 200);
    EXPECT_NE(h.Editor.PendingElement(), nullptr);
    EXPECT_EQ(h.Circuit->Gates().size(), 3u);
    // Kind 0 lets go of the tool. The waiting element leaves the circuit with it, so the count
    // falls from three to two and the click that follows drops nothing.
    h.Palette(0);
    EXPECT_EQ(h.Editor.PendingElement(), nullptr);
    EXPECT_EQ(h.Circuit->Gates().size(), 2u);
    h.Click(300, 200);
    EXPECT_EQ(h.Circuit->Gates().size(), 2u);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

struct DragCase {
    // Becomes the last part of the test's name, where googletest takes letters and digits but no
    // spaces.
    const char* Name;
    const char* Drag;  // "element", "junction", "band" or "wire"
};

class Interrupted : public testing::TestWithParam<DragCase> {};

// A modal dialog takes the pointer mid-drag: the drag ends as if never begun, the release that
// comes later ends nothing, and the next press is a press of its own.
TEST_P(Interrupted, DragEndsCleanly) {
    const std::string drag = GetParam().Drag;
    EditorHarness h;
    const Wired parts = Build(h);
    const auto switchAt = Place(parts.Switch);
    const auto junctionAt = Place(parts.Junction);
    // The picture with both items at home and no marks. The test compares with it twice, after the
    // late release and after the fresh click, so a leftover band, wire or shifted item would show.
    const std::vector<std::uint32_t> before = h.Shown();
    // The starting point for the band: (20, 300) is empty sheet, away from the switch at (100,
    // 100), the junction at (200, 100) and the lamp at (300, 250). The other kinds of drag replace
    // it with a point on the item they grab.
    int x = 20;
    int y = 300;
    if (drag == "element") {
        x = parts.Switch->X + parts.Switch->Width / 2;
        y = parts.Switch->Y + parts.Switch->Height / 2;
    } else if (drag == "junction") {
        x = 200;
        y = 100;
    } else if (drag == "wire") {
        // The wire tool has to be chosen before the press, or the press on the lamp's input would
        // not start a wire.
        h.Menu(kWireKind);
        x = parts.Lamp->Input(0)->X;
        y = parts.Lamp->Input(0)->Y;
    }
    h.Move(x, y);
    h.Press(x, y);
    h.Move(150, 180);
    h.Move(170, 200);
    // Building the circuit has already set the mark. It is cleared in mid-drag so that the check
    // below sees what the interruption and the late release do to it.
    h.Modified = false;

    h.Editor.Interrupt();
    EXPECT_EQ(h.Editor.State(), esIdle);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    // The pointer comes back with the button's release still to arrive. The drag is over by now,
    // so neither event may move an item, select one or finish a wire.
    h.Move(230, 210);
    h.Release();
    h.Settle();
    EXPECT_FALSE(h.Modified);
    EXPECT_EQ(Place(parts.Switch), switchAt);
    EXPECT_EQ(Place(parts.Junction), junctionAt);
    // Two is the count Build leaves, so the wire being drawn must be gone and both of the old ones
    // kept.
    EXPECT_EQ(h.Circuit->Wires().size(), 2u);
    EXPECT_FALSE(h.Editor.Selection().has_value());
    EXPECT_EQ(h.Shown(), before);

    // A fresh click on empty sheet. If the editor still held on to the old drag, this press or its
    // release would move the switch or leave something drawn.
    h.Click(420, 40);
    EXPECT_EQ(Place(parts.Switch), switchAt);
    EXPECT_EQ(h.Shown(), before);
}

// The function names each case after its Name, so a failure reads as
// SheetEditor/Interrupted.DragEndsCleanly/MovingAnElement and not as a bare index.
INSTANTIATE_TEST_SUITE_P(SheetEditor, Interrupted,
                         testing::Values(DragCase{"MovingAnElement", "element"},
                                         DragCase{"MovingAJunction", "junction"},
                                         DragCase{"DrawingABand", "band"},
                                         DragCase{"DrawingAWire", "wire"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SheetEditor, PressWithTheButtonDownGivesUpTheDragWhoseReleaseWasLost) {
    EditorHarness h;
    const Wired parts = Build(h);
    const auto home = Place(parts.Switch);
    // Two pixels in from the corner, which is enough to grab the switch and start a move.
    const int x = parts.Switch->X + 2;
    const int y = parts.Switch->Y + 2;
    h.Move(x, y);
    h.Press(x, y);
    h.Move(250, 60);
    // The release went elsewhere; the next press starts a band on empty sheet.
    h.Press(420, 300);
    // The second press first sends the switch back home and then starts its own drag. Had it
    // merely carried on the first, the state would still be a move and the release at (430, 310)
    // would drop the switch there.
    EXPECT_EQ(Place(parts.Switch), home);
    EXPECT_EQ(h.Editor.State(), esSelectingArea);
    h.Move(430, 310);
    h.Release();
    EXPECT_EQ(Place(parts.Switch), home);
    EXPECT_EQ(h.Shown(), h.Expected());
}

TEST(SheetEditor, ScrollingDuringAMoveKeepsWhereItGoesHome) {
    EditorHarness h;
    const Wired parts = Build(h);
    const auto home = Place(parts.Switch);
    const int x = parts.Switch->X + 2;
    const int y = parts.Switch->Y + 2;
    h.Move(x, y);
    h.Press(x, y);
    h.Move(250, 160);
    // Scrolling changes which part of the sheet lies under the window while the switch is away
    // from home. Both the picture and the remembered home have to stand in the sheet's terms to
    // survive it.
    h.Scroll(0, 40);
    h.Move(260, 170);
    // With a move under way the picture is checked against a full repaint of the same moment.
    // Expected is used once nothing is being dragged or marked.
    EXPECT_EQ(h.Shown(), h.Repainted());
    // Selecting everything cuts the move short, so the switch has to be home before the button
    // comes up. The release that follows has nothing left to drop.
    h.Editor.SelectAll();
    EXPECT_EQ(Place(parts.Switch), home);
    h.Release();
    h.Editor.ClearSelection();
    EXPECT_EQ(h.Shown(), h.Expected());
}

TEST(SheetEditor, SaveDuringAMoveSavesTheItemAtHome) {
    EditorHarness h;
    const Wired parts = Build(h);
    const auto home = Place(parts.Junction);
    h.Move(200, 100);
    h.Press(200, 100);
    h.Move(260, 170);
    // The bytes are loaded into a second circuit, so the check is on what the file holds and not
    // on what the editor shows after the save.
    LCircuit saved;
    saved.LoadFromBytes(h.Save());
    EXPECT_FALSE(h.Modified);
    EXPECT_EQ(Place(parts.Junction), home);
    EXPECT_NE(saved.JunctionAt(home.first, home.second), nullptr);
    // Saving has ended the drag. The rest of the gesture must not carry the junction to (280,
    // 190), which would leave the sheet differing from the file just written.
    h.Move(280, 190);
    h.Release();
    EXPECT_FALSE(h.Modified);
    EXPECT_EQ(Place(parts.Junction), home);
    EXPECT_EQ(h.Shown(), h.Expected());
}

// A file may hold an item past the sheet's edge; a click on it, with no move, brings it onto the
// sheet, which changes the file: the sheet is modified, and Undo takes it back.
TEST(SheetEditor, AClickThatBringsAnItemOntoTheSheetModifiesIt) {
    // At is where the file holds the item, Clicked a point that hits it, Dropped where the click
    // leaves it. The element goes from x = -3 to 0. The junction at x = -1 covers -3 to 1, so a
    // click at 1 just hits it, and it comes to rest at 2, where its dot covers 0 to 4.
    const struct {
        const char* Item;
        std::pair<int, int> At;
        std::pair<int, int> Clicked;
        std::pair<int, int> Dropped;
    } cases[] = {
        {"element", {-3, 150}, {2, 160}, {0, 150}},
        // A junction's dot reaches two pixels around its point.
        {"junction", {-1, 60}, {1, 60}, {2, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        EditorHarness h;
        LElement* item = nullptr;
        // One side is made a std::string so that the text is compared. Two character pointers
        // would be compared by address.
        if (c.Item == std::string("element")) {
            // The item is put straight into the circuit and not dropped through the editor, which
            // lets it stand past the edge as a loaded file might have it. It also leaves no undo
            // step of its own.
            LGate* gate = h.Circuit->NewSwitch();
            gate->Place(c.At.first, c.At.second, false);
            item = gate;
        } else {
            LConnection* junction = h.Circuit->NewConnection();
            junction->IsJunction = true;
            junction->SetPosition(c.At.first, c.At.second);
            item = junction;
        }
        // The editor had no part in adding the item, so the window is drawn again before the
        // click.
        h.Repaint();
        // Save also clears the modified mark and makes this the state that counts as unmodified,
        // which is why the mark can go off again after Undo.
        const std::vector<std::uint8_t> saved = h.Save();
        h.Click(c.Clicked.first, c.Clicked.second);
        EXPECT_EQ(std::pair(item->X, item->Y), c.Dropped);
        EXPECT_TRUE(h.Modified);
        EXPECT_EQ(h.Editor.UndoText(), "Undo Move");
        h.Editor.Undo();
        // The bytes are taken from the circuit itself. The harness's Save would clear the modified
        // mark and leave the next check with nothing to tell.
        EXPECT_EQ(h.Circuit->SaveToBytes(), saved);
        EXPECT_FALSE(h.Modified);
    }
}

TEST(SheetEditor, FailedSaveGoesOnPlacing) {
    EditorHarness h;
    h.Palette(3);
    h.Move(150, 150);
    ASSERT_NE(h.Editor.PendingElement(), nullptr);
    // The function given to SaveAside stands for the writing of the file. Its exception has to
    // reach the caller, and on the way out the editor has to be placing again, with the same
    // palette tool.
    EXPECT_THROW(h.Editor.SaveAside([] { throw CircuitFileError("Cannot create file."); }),
                 CircuitFileError);
    EXPECT_EQ(h.Editor.State(), esPlacingElement);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    h.Click(160, 150);
    h.Move(250, 150);
    // The click dropped one gate and another is already waiting. A count of one shows that the
    // waiting gate has no entry until it is dropped.
    EXPECT_EQ(h.Editor.UndoHistory().size(), 1u);
    EXPECT_NE(h.Editor.PendingElement(), nullptr);
}

// Commands that draw the whole circuit again keep the selection's marks, since the items stay
// selected.
TEST(SheetEditor, RedrawsKeepTheSelectionMarked) {
    EditorHarness h;
    Build(h);
    // Adds one more element after the wired parts, so that Undo Add has a newest item to remove
    // and the wired circuit stays whole.
    h.Menu(9);
    h.Click(400, 60);
    h.Editor.SelectAll();
    ASSERT_TRUE(h.Editor.Selection().has_value());
    const std::size_t selected = h.Editor.Selection()->size();

    h.Editor.UndoAdd();
    // The element removed was selected too, so it has to leave the selection with the circuit. The
    // others stay selected and must keep their marks in the redraws that follow.
    EXPECT_EQ(h.Editor.Selection()->size(), selected - 1);
    EXPECT_EQ(h.Shown(), h.Repainted()) << "Undo Add";
    h.SetValues(true);
    EXPECT_EQ(h.Shown(), h.Repainted()) << "value display on";
    h.Step();
    EXPECT_EQ(h.Shown(), h.Repainted()) << "step";
    h.SetValues(false);
    EXPECT_EQ(h.Shown(), h.Repainted()) << "value display off";
}

namespace {

// A canvas that owns no bounds for the drawing to cull by: every item is drawn, clipped pixel by
// pixel.
class UnboundedImage {
  public:
    UnboundedImage()
        : pixels_(static_cast<std::size_t>(EditorHarness::kWidth) * EditorHarness::kHeight),
          canvas_(pixels_.data()) {}
    RasterCanvas& Canvas() { return canvas_; }
    const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

  private:
    class Unbounded : public RasterCanvas {
      public:
        explicit Unbounded(std::uint32_t* pixels)
            : RasterCanvas(pixels, EditorHarness::kWidth, EditorHarness::kHeight,
                           EditorHarness::kWidth) {}
        std::optional<Rect> Extent() const override { return std::nullopt; }
    };
    // Must stay declared before canvas_. Members are initialized in the order of their
    // declaration, and the canvas is given the address of these pixels; the other way round it
    // would take it from a vector not yet constructed.
    std::vector<std::uint32_t> pixels_;
    Unbounded canvas_;
};

}  // namespace

// A selection reaching past the window: marking and unmarking the items outside it, which are
// passed over, changes nothing that it shows.
TEST(SheetEditor, MarksOfItemsOutsideTheWindowChangeNothingThere) {
    // Builds items inside, across and outside the window, then checks the picture twice: with
    // marks against a drawing that culls nothing, and after unmarking against the plain circuit.
    EditorHarness h;
    // Apart, and crossed by no wire, so that unmarking draws each as it was; some lie across
    // the window's edges.
    for (const auto& [x, y] :
         {std::pair{195, 300}, {300, 195}, {670, 280}, {680, 320}, {690, 360}, {700, 400}}) {
        h.Drop(22, x, y);
    }
    // A bend across the window's edge and one far outside leave junctions there.
    for (const auto& [from, bendX, bendY, to] :
         {std::tuple{100, 680, 250, 1500}, {1400, 1600, 1600, 1700}}) {
        // One number serves as both coordinates. The first case is a switch at (100, 100), a bend
        // at (680, 250) and a lamp at (1500, 1500), so its wires cross the window while both ends
        // lie outside it.
        LGate* source = h.Drop(1, from, from);
        LGate* sink = h.Drop(22, to, to);
        h.WireWithBend(source->Output(0), bendX, bendY, sink->Input(0));
    }
    // Below the window, with a label that reaches into it.
    h.Drop(22, 300, 532)->SetLabel("reaches in");
    // Moves the window to begin at (200, 200). The lamps dropped at x = 195 and at y = 195 now
    // start five pixels outside its left and top edges and reach in.
    h.Scroll(200, 200);

    h.Editor.SelectAll();
    // Drawn after SelectAll, so the reference carries the marks too. The two pictures agree just
    // when the items passed over for the window would have shown nothing in it.
    UnboundedImage reference;
    reference.Canvas().Fill(rgb::White);
    h.Editor.DrawUnderEdit(reference.Canvas());
    EXPECT_TRUE(h.Shown() == reference.Pixels()) << "marked";
    EXPECT_EQ(h.Shown(), h.Repainted());

    h.Editor.ClearSelection();
    EXPECT_TRUE(h.Shown() == h.Expected()) << "unmarked";
}

TEST(SheetEditor, StepDuringAJunctionMoveWithValuesLeavesNoTrail) {
    EditorHarness h;
    Build(h);
    h.SetValues(true);
    h.Move(200, 100);
    h.Press(200, 100);
    h.Move(220, 160);
    // With values shown, a step redraws the circuit while the junction is away from home. The move
    // after it must still wipe the junction and its wires from where the step drew them, or they
    // would stay behind as a trail.
    h.Step();
    h.Move(240, 180);
    EXPECT_EQ(h.Shown(), h.Repainted());
    h.Release();
    h.Settle();
    EXPECT_EQ(h.Shown(), h.Expected());
}

TEST(SheetEditor, RunningIgnoresOnlyIdlePresses) {
    EditorHarness h;
    const Wired parts = Build(h);
    const auto home = Place(parts.Switch);
    // While the circuit runs, a press on an item starts no move, so the drag below leaves the
    // switch where it was. A placement already begun is another matter: its click still drops the
    // lamp, the third gate.
    h.ToggleRun();
    const int x = parts.Switch->X + 2;
    const int y = parts.Switch->Y + 2;
    h.Move(x, y);
    h.Press(x, y);
    h.Move(300, 60);
    h.Release();
    EXPECT_EQ(Place(parts.Switch), home);
    h.Menu(22);
    h.Click(400, 200);
    EXPECT_EQ(h.Circuit->Gates().size(), 3u);
    h.ToggleRun();
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

TEST(SheetEditor, PopupOffersTheItemsOfTheElementHit) {
    EditorHarness h;
    const Wired parts = Build(h);
    // Choices holds the answers to popup menus. It has to be filled before the press, since the
    // menu opens and is answered within that call.
    h.Choices.push_back(pcFlipSwitch);
    // The last argument picks the other mouse button, the one that opens the popup.
    h.Press(parts.Switch->X + 2, parts.Switch->Y + 2, false);
    ASSERT_EQ(h.Menus.size(), 1u);
    EXPECT_TRUE(h.Menus[0].FlipSwitch);
    // The switch has no label yet, so there is none to edit. After S1 is set, the third popup does
    // offer it.
    EXPECT_FALSE(h.Menus[0].EditLabel);
    EXPECT_FALSE(h.Menus[0].EditStorage);
    EXPECT_EQ(static_cast<LSwitchGate*>(parts.Switch)->State, 1);
    // The lamp lights as well: flipping the switch from the menu carries the new value along the
    // wires at once.
    EXPECT_EQ(static_cast<LOutputGate*>(parts.Lamp)->State, 1);

    h.Labels.push_back(std::string("S1"));
    h.Choices.push_back(pcAddLabel);
    h.Press(parts.Switch->X + 2, parts.Switch->Y + 2, false);
    EXPECT_EQ(parts.Switch->GetLabel(), "S1");
    EXPECT_TRUE(h.RepaintRequested);
    h.Settle();

    h.Choices.push_back(pcRemoveLabel);
    h.Press(parts.Switch->X + 2, parts.Switch->Y + 2, false);
    EXPECT_TRUE(h.Menus.back().EditLabel);
    EXPECT_EQ(parts.Switch->GetLabel(), "");
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

// ---- Undo and Redo --------------------------------------------------------------------------

namespace {

// Clearing asks for confirmation, so the Yes is queued before the call that asks.
void ClearCircuit(EditorHarness& h) {
    h.Answers.push_back(true);
    h.Editor.ClearCircuit();
}

// A whole left-button drag. With both points the same it is a press and release that moves
// nothing, which one of the tests below relies on.
void Drag(EditorHarness& h, int fromX, int fromY, int toX, int toY) {
    h.Move(fromX, fromY);
    h.Press(fromX, fromY);
    h.Move(toX, toY);
    h.Release();
    h.Settle();
}

struct EditCase {
    // Also the text expected after "Undo " and "Redo ", so it must match the editor's own wording.
    // Two entries may share a name, since different gestures count as the same kind of edit.
    const char* Name;  // as the menu names it
    std::function<void(EditorHarness&, const Wired&)> Edit;
    // Adds to the wired circuit what the edit needs; none when null.
    void (*Setup)(EditorHarness&) = nullptr;
};

// An entry must add exactly one step to the history and change either the saved bytes or the
// labels, or the test that walks this table stops. Each runs on a freshly built circuit.
const EditCase kEdits[] = {
    {"Place",
     [](EditorHarness& h, const Wired&) {
         h.Menu(3);
         h.Click(400, 60);
     }},
    {"Place",
     [](EditorHarness& h, const Wired&) {
         h.Menu(kJunctionKind);
         h.Click(420, 160);
     }},
    {"Wire",
     [](EditorHarness& h, const Wired& parts) {
         h.Menu(kWireKind);
         const LConnection* out = parts.Switch->Output(0);
         h.Move(out->X, out->Y);
         h.Press(out->X, out->Y);
         h.Move(250, 60);
         // A bend, then the wire ends on nothing: the bend stays.
         h.Press(250, 60, false);
         h.Release(false);
         h.Move(440, 20);
         // The bend and the piece of wire leading to it came from one gesture, so a single Undo
         // has to take back both.
         h.Release();
         h.Settle();
     }},
    {"Move",
     [](EditorHarness& h, const Wired& parts) {
         Drag(h, parts.Lamp->X + parts.Lamp->Width / 2, parts.Lamp->Y + parts.Lamp->Height / 2, 350,
              150);
     }},
    {"Move", [](EditorHarness& h, const Wired&) { Drag(h, 200, 100, 230, 60); }},
    {"Delete",
     [](EditorHarness& h, const Wired&) {
         h.Editor.SelectAll();
         h.Answers.push_back(true);
         h.Editor.DeleteSelection();
     }},
    {"Clear", [](EditorHarness& h, const Wired&) { ClearCircuit(h); }},
    {"Flip Switch",
     [](EditorHarness& h, const Wired& parts) {
         h.Choices.push_back(pcFlipSwitch);
         h.Press(parts.Switch->X + 2, parts.Switch->Y + 2, false);
         h.Release(false);
     }},
    {"Label",
     [](EditorHarness& h, const Wired& parts) {
         h.Labels.push_back(std::string("S1"));
         h.Choices.push_back(pcAddLabel);
         h.Press(parts.Switch->X + 2, parts.Switch->Y + 2, false);
         h.Release(false);
         h.Settle();
     }},
    {"Edit Storage",
     [](EditorHarness& h, const Wired&) {
         // The chip was dropped last, by this entry's setup, so it stands at the end of the gates.
         const LGate* prom = h.Circuit->Gates().back();
         // Stands in for the storage dialog: it sets one cell of the chip, enough to make the
         // saved bytes differ.
         h.StorageEditor = [](LGate& chip) { static_cast<LPROMChip&>(chip).Storage[3][1] = 1; };
         h.Choices.push_back(pcEditStorage);
         h.Press(prom->X + prom->Width / 2, prom->Y + prom->Height / 2, false);
         h.Release(false);
     },
     [](EditorHarness& h) {
         // Drops the PROM chip. As setup it runs before the steps are counted and the first bytes
         // taken, so the chip's placement is not part of the edit under test.
         h.Menu(39);
         h.Click(400, 180);
     }},
    {"Removal", [](EditorHarness& h, const Wired&) { h.Editor.UndoAdd(); }},
};

}  // namespace

TEST(SheetEditorUndo, EachEditIsTakenBackAndMadeAgainByteForByte) {
    for (const EditCase& edit : kEdits) {
        SCOPED_TRACE(edit.Name);
        EditorHarness h;
        const Wired parts = Build(h);
        if (edit.Setup != nullptr) {
            edit.Setup(h);
        }
        const std::vector<std::uint8_t> before = h.Save();
        // Labels are compared apart from the bytes because a change of label need not show in the
        // file. For the Label entry they may be all that differs.
        const std::vector<std::string> labelsBefore = Labels(*h.Circuit);
        const std::size_t steps = h.Editor.History().UndoSteps();
        edit.Edit(h, parts);
        // Read from the circuit and not through the harness's Save, so that the state before the
        // edit remains the saved one.
        const std::vector<std::uint8_t> after = h.Circuit->SaveToBytes();
        const std::vector<std::string> labelsAfter = Labels(*h.Circuit);
        ASSERT_TRUE(before != after || labelsBefore != labelsAfter);
        ASSERT_EQ(h.Editor.History().UndoSteps(), steps + 1);
        EXPECT_EQ(h.Editor.UndoText(), std::string("Undo ") + edit.Name);
        h.Modified = true;

        h.Editor.Undo();
        EXPECT_EQ(h.Save(), before);
        EXPECT_EQ(Labels(*h.Circuit), labelsBefore);
        EXPECT_EQ(h.Editor.RedoText(), std::string("Redo ") + edit.Name);
        EXPECT_EQ(h.Editor.CheckInvariants(), "");
        EXPECT_EQ(h.Shown(), h.Expected());

        h.Editor.Redo();
        EXPECT_EQ(h.Circuit->SaveToBytes(), after);
        EXPECT_EQ(Labels(*h.Circuit), labelsAfter);
        // With its one step made again, nothing is left to redo and the text loses its name.
        EXPECT_EQ(h.Editor.RedoText(), "Redo");
        EXPECT_EQ(h.Editor.CheckInvariants(), "");
        EXPECT_EQ(h.Shown(), h.Expected());
    }
}

TEST(SheetEditorUndo, TheModifiedMarkFollowsTheSavedState) {
    EditorHarness h;
    const Wired parts = Build(h);
    h.Save();
    EXPECT_FALSE(h.Modified);
    Drag(h, 200, 100, 230, 60);
    EXPECT_TRUE(h.Modified);
    h.Editor.Undo();
    EXPECT_FALSE(h.Modified);
    h.Editor.Redo();
    EXPECT_TRUE(h.Modified);
    // Saved after the move: the state before it is the changed one now.
    h.Save();
    // The same step as before with the opposite result: the mark depends on whether the circuit is
    // at the saved state, not on how many edits were made or undone.
    h.Editor.Undo();
    EXPECT_TRUE(h.Modified);
    h.Editor.Redo();
    EXPECT_FALSE(h.Modified);
    EXPECT_NE(parts.Switch, nullptr);
}

TEST(SheetEditorUndo, NothingToDoChangesNothing) {
    EditorHarness h;
    EXPECT_EQ(h.Editor.UndoText(), "Undo");
    EXPECT_EQ(h.Editor.RedoText(), "Redo");
    h.Editor.Undo();
    h.Editor.Redo();
    // The count rises when the history changes. Undo and Redo on an empty history must leave it at
    // zero.
    EXPECT_EQ(h.HistoryChanges, 0);
    const Wired parts = Build(h);
    const int changes = h.HistoryChanges;
    EXPECT_GT(changes, 0);
    // A move dropped where it began, a label dialog cancelled, Undo Add of nothing.
    Drag(h, 200, 100, 200, 100);
    // No label is queued for the dialog, which therefore counts as cancelled.
    h.Choices.push_back(pcAddLabel);
    h.Press(parts.Switch->X + 2, parts.Switch->Y + 2, false);
    h.Release(false);
    h.Editor.Redo();
    EXPECT_EQ(h.HistoryChanges, changes);
    // The newest step is still the last one Build made, so none of the gestures above slipped in
    // an empty step.
    EXPECT_EQ(h.Editor.UndoText(), "Undo Wire");
}

TEST(SheetEditorUndo, ANewEditEndsRedo) {
    EditorHarness h;
    Build(h);
    // Takes back Build's wire, which leaves a step to redo. The placement below starts from this
    // older state, and the undone wire no longer follows from it, so Redo has to be emptied.
    h.Editor.Undo();
    EXPECT_TRUE(h.Editor.History().CanRedo());
    h.Menu(3);
    h.Click(400, 60);
    EXPECT_FALSE(h.Editor.History().CanRedo());
    EXPECT_EQ(h.Editor.UndoText(), "Undo Place");
}

// Two records are kept in step here. UndoHistory lists the items added, from which Undo Add
// removes the newest, and History holds the steps of Undo and Redo. Undo Add is itself a step,
// named Removal, so Undo can bring back the item together with its entry.
TEST(SheetEditorUndo, UndoAddAgreesWithWhatUndoBringsBack) {
    EditorHarness h;
    h.Menu(1);
    h.Click(100, 100);
    h.Menu(22);
    h.Click(300, 250);
    ASSERT_EQ(h.Editor.UndoHistory().size(), 2u);
    const std::int32_t lampId = h.Editor.UndoHistory()[1]->ID;

    h.Editor.Undo();  // the lamp goes, and with it its entry
    ASSERT_EQ(h.Editor.UndoHistory().size(), 1u);
    EXPECT_EQ(h.Circuit->Gates().size(), 1u);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    h.Editor.Redo();  // both back, by their identifiers
    ASSERT_EQ(h.Editor.UndoHistory().size(), 2u);
    EXPECT_EQ(h.Editor.UndoHistory()[1]->ID, lampId);
    EXPECT_EQ(h.Editor.UndoHistory()[1], h.Circuit->Gates().back());

    h.Editor.UndoAdd();
    EXPECT_EQ(h.Editor.UndoText(), "Undo Removal");
    h.Editor.Undo();
    ASSERT_EQ(h.Editor.UndoHistory().size(), 2u);
    // The entry that came back must work like the first one, so two calls remove the lamp and then
    // the switch.
    h.Editor.UndoAdd();
    h.Editor.UndoAdd();
    EXPECT_TRUE(h.Circuit->Gates().empty());
    EXPECT_TRUE(h.Editor.UndoHistory().empty());
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    // New items never take the identifiers that Undo may bring back.
    h.Menu(3);
    h.Click(200, 200);
    // The circuit is empty by now, yet numbering goes on past the lamp. A reused identifier would
    // clash with the lamp if Undo brought it back.
    EXPECT_GT(h.Editor.UndoHistory()[0]->ID, lampId);
}

TEST(SheetEditorUndo, APlacementWaitingGoesOnAndStaysOutOfTheHistory) {
    EditorHarness h;
    Build(h);
    h.Menu(3);
    h.Move(400, 60);
    const std::vector<std::uint8_t> placed = h.Save();
    // Takes back the last edit of Build while the gate waits at the pointer. The waiting gate must
    // live through the change of circuit, and the Redo must give the same bytes as before.
    h.Editor.Undo();
    EXPECT_EQ(h.Editor.State(), esPlacingElement);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    h.Editor.Redo();
    EXPECT_EQ(h.Save(), placed);
    h.Click(400, 60);
    EXPECT_EQ(h.Editor.UndoText(), "Undo Place");
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

TEST(SheetEditorUndo, TheHistoryKeepsItsLastStepsInOrder) {
    EditorHarness h;
    // Twenty edits more than the history holds, so the twenty oldest steps have to drop out.
    const std::size_t edits = EditHistory::kMaxSteps + 20;
    std::vector<std::vector<std::uint8_t>> states{h.Circuit->SaveToBytes()};
    for (std::size_t i = 0; i < edits; ++i) {
        h.Menu(kJunctionKind);
        // Lays the junctions on a grid forty to a row, so that none falls on another and its click
        // places a new one. Edit 45 goes to x = 10 + 5 * 10 = 60 and y = 10 + 1 * 20 = 30.
        h.Click(10 + static_cast<int>(i % 40) * 10, 10 + static_cast<int>(i / 40) * 20);
        states.push_back(h.Circuit->SaveToBytes());
    }
    ASSERT_EQ(h.Editor.History().UndoSteps(), EditHistory::kMaxSteps);
    for (std::size_t i = 0; i < EditHistory::kMaxSteps; ++i) {
        h.Editor.Undo();
    }
    EXPECT_FALSE(h.Editor.History().CanUndo());
    // states[0] is the empty circuit and states[n] the one after n edits. The furthest Undo can
    // reach is therefore states[20], the result of the last edit whose step was dropped.
    EXPECT_EQ(h.Circuit->SaveToBytes(), states[edits - EditHistory::kMaxSteps]);
    for (std::size_t i = 0; i < EditHistory::kMaxSteps; ++i) {
        h.Editor.Redo();
    }
    EXPECT_EQ(h.Circuit->SaveToBytes(), states.back());
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

TEST(SheetEditorUndo, LabelsOutsideTheFileSurviveUndoingOtherEdits) {
    EditorHarness h;
    const Wired parts = Build(h);
    h.Labels.push_back(std::string("S1"));
    h.Choices.push_back(pcAddLabel);
    h.Press(parts.Switch->X + 2, parts.Switch->Y + 2, false);
    h.Settle();
    Drag(h, 200, 100, 230, 60);
    // Takes back the junction's move, made after the label. The label must stay, though the file's
    // bytes alone could not restore it. The second Undo then takes back the label.
    h.Editor.Undo();
    EXPECT_EQ(h.Circuit->Gates().front()->GetLabel(), "S1");
    h.Editor.Undo();
    EXPECT_EQ(h.Circuit->Gates().front()->GetLabel(), "");
    h.Editor.Redo();
    h.Editor.Redo();
    EXPECT_EQ(h.Circuit->Gates().front()->GetLabel(), "S1");
}

namespace {

// Everything of the circuit a load decides besides its bytes, by identifier: the order of each
// list and the wires at each connection.
std::vector<std::vector<std::int32_t>> Orders(const LCircuit& c) {
    // The first three lists are the gates, the wires and the switches in their order. After them
    // comes one list per connection: its identifier, then its wires in order.
    std::vector<std::vector<std::int32_t>> orders(3);
    for (const LGate* g : c.Gates()) {
        orders[0].push_back(g->ID);
    }
    for (const LWire* w : c.Wires()) {
        orders[1].push_back(w->ID);
    }
    for (const LGate* g : c.Switches()) {
        orders[2].push_back(g->ID);
    }
    for (const LConnection* x : c.Connections()) {
        std::vector<std::int32_t> at{x->ID};
        for (const LWire* w : x->Wires()) {
            at.push_back(w->ID);
        }
        orders.push_back(at);
    }
    // Sorts the connections' lists by the identifier each begins with, and leaves the first three
    // in place. Two circuits that differ just in the order of their connections compare equal,
    // while the order of wires at a connection still counts.
    std::sort(orders.begin() + 3, orders.end());
    return orders;
}

// A switch and four NOT gates in a row, each wired to the next, a junction on the last wire
// and a label on the third gate.
std::vector<LGate*> Row(EditorHarness& h) {
    // Works on the circuit directly, so the row leaves no undo steps and no Undo Add entries, and
    // the tests can count from zero.
    LCircuit& c = *h.Circuit;
    std::vector<LGate*> row{c.NewSwitch()};
    row[0]->Place(20, 100, false);
    for (int i = 1; i <= 4; ++i) {
        row.push_back(c.NewNotGate());
        // The gates stand 90 apart, at x = 110, 200, 290 and 380, which leaves room to start a
        // band between two of them.
        row[i]->Place(20 + 90 * i, 100, false);
        c.NewWire(row[i - 1]->Output(0), row[i]->Input(0));
    }
    LConnection* j = c.NewConnection();
    j->IsJunction = true;
    j->SetPosition(440, 180);
    c.NewWire(row[4]->Output(0), j);
    c.NewWire(row[0]->Output(0), j);
    row[3]->SetLabel("N3");
    // Nothing here went through the editor, so the values are carried through the new wires and
    // the window drawn again by hand.
    c.PropagateFromSwitches();
    h.Repaint();
    return row;
}

// A band around the items from first to last.
void Band(EditorHarness& h, const LGate* first, const LGate* last) {
    // Starts 6 pixels left of the first gate and 12 above it, on empty sheet. A press on the gate
    // itself would move it instead of drawing a band.
    Drag(h, first->X - 6, first->Y - 12, last->X + last->Width + 6, last->Y + last->Height + 12);
}

}  // namespace

TEST(SheetEditorUndo, UndoingADeleteInTheMiddlePutsEverythingBackInOrder) {
    EditorHarness h;
    const std::vector<LGate*> row = Row(h);
    const std::vector<std::uint8_t> before = h.Save();
    const auto orders = Orders(*h.Circuit);
    const std::vector<std::string> labels = Labels(*h.Circuit);
    // The identifiers in use before the delete, kept so that those given out after the Undo can be
    // checked against them.
    std::set<std::int32_t> seen = Identifiers(*h.Circuit);

    // Takes two gates from the middle of the lists, so putting them back at the end would give the
    // wrong order. That is why the orders are compared as well as the bytes.
    Band(h, row[2], row[3]);
    ASSERT_EQ(h.Editor.Selection()->size(), 2u);
    h.Answers.push_back(true);
    h.Editor.DeleteSelection();
    const std::vector<std::uint8_t> after = h.Circuit->SaveToBytes();
    ASSERT_EQ(h.Circuit->Gates().size(), 3u);
    const auto ordersAfter = Orders(*h.Circuit);

    h.Editor.Undo();
    EXPECT_EQ(h.Circuit->SaveToBytes(), before);
    EXPECT_EQ(Orders(*h.Circuit), orders);
    EXPECT_EQ(Labels(*h.Circuit), labels);
    EXPECT_FALSE(h.Modified);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    EXPECT_EQ(h.Circuit->CheckInvariants(), "");
    EXPECT_EQ(h.Shown(), h.Expected());

    h.Editor.Redo();
    EXPECT_EQ(h.Circuit->SaveToBytes(), after);
    EXPECT_EQ(Orders(*h.Circuit), ordersAfter);
    EXPECT_TRUE(h.Modified);
    h.Editor.Undo();
    EXPECT_EQ(Orders(*h.Circuit), orders);
    EXPECT_EQ(h.Circuit->CheckInvariants(), "");

    // What comes next takes identifiers none of the states had.
    h.Menu(3);
    h.Click(200, 250);
    const LGate* added = h.Circuit->Gates().back();
    for (const std::int32_t id : {added->ID, added->Input(0)->ID, added->Output(0)->ID}) {
        EXPECT_EQ(seen.count(id), 0u) << id;
    }
    // The element brought back is the one that went, by its wires.
    EXPECT_EQ(h.Circuit->Wires().size(), 6u);
    EXPECT_EQ((*std::next(h.Circuit->Gates().begin(), 3))->GetLabel(), "N3");
}

TEST(SheetEditorUndo, ChangesBesidesTheEditsStayInTheStatesTheyWereMadeIn) {
    EditorHarness h;
    const std::vector<LGate*> row = Row(h);
    h.Circuit->NewClock()->Place(20, 200, false);
    const std::vector<std::uint8_t> start = h.Save();
    Drag(h, row[1]->X + 5, row[1]->Y + 5, row[1]->X + 25, row[1]->Y + 45);
    // A tick of the running circuit, outside any edit.
    h.Circuit->AdvanceClocks();
    h.Circuit->PropagateFromClocks();
    const std::vector<std::uint8_t> between = h.Circuit->SaveToBytes();
    Drag(h, row[4]->X + 5, row[4]->Y + 5, row[4]->X + 5, row[4]->Y + 85);
    const std::vector<std::uint8_t> end = h.Circuit->SaveToBytes();
    ASSERT_EQ(h.Editor.History().UndoSteps(), 2u);

    // Gives the circuit as it was just before the second move, tick included. The next Undo goes
    // back to before the first move and so to before the tick as well.
    h.Editor.Undo();
    EXPECT_EQ(h.Circuit->SaveToBytes(), between);
    h.Editor.Undo();
    EXPECT_EQ(h.Circuit->SaveToBytes(), start);
    // A tick between the two Undos: Redo brings back the states as Undo left them.
    h.Circuit->AdvanceClocks();
    const std::vector<std::uint8_t> flipped = h.Circuit->SaveToBytes();
    h.Editor.Redo();
    // Redo of the first move brings the tick along, since Undo kept the state it left and not the
    // move alone. In the same way the last two Undos end at the flipped clock, the state Redo
    // left, and not at the start.
    EXPECT_EQ(h.Circuit->SaveToBytes(), between);
    h.Editor.Redo();
    EXPECT_EQ(h.Circuit->SaveToBytes(), end);
    h.Editor.Undo();
    h.Editor.Undo();
    EXPECT_EQ(h.Circuit->SaveToBytes(), flipped);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    EXPECT_EQ(h.Circuit->CheckInvariants(), "");
}

TEST(SheetEditorUndo, UndoingAClearBringsBackTheWholeCircuit) {
    EditorHarness h;
    Row(h);
    const std::vector<std::uint8_t> before = h.Save();
    const auto orders = Orders(*h.Circuit);
    ClearCircuit(h);
    ASSERT_TRUE(h.Circuit->Gates().empty());
    h.Editor.Undo();
    EXPECT_EQ(h.Circuit->SaveToBytes(), before);
    EXPECT_EQ(Orders(*h.Circuit), orders);
    // Index 3 is the third NOT gate, after the switch and two others. Its label has to come back
    // along with the bytes.
    EXPECT_EQ(Labels(*h.Circuit)[3], "N3");
    EXPECT_FALSE(h.Modified);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    EXPECT_EQ(h.Circuit->CheckInvariants(), "");
}

// What waits to be placed or drawn when Clear Circuit comes is not part of the circuit Undo
// brings back; Undo Add's entries are.
TEST(SheetEditorUndo, AClearTakesBackOnlyWhatTheFileHeld) {
    const struct {
        const char* InProgress;
        TEditState State;
        // Begins the action that is still under way when the circuit is cleared. It is handed the
        // row's switch, whose output the wire case draws from.
        void (*Start)(EditorHarness&, const LGate& from);
    } cases[] = {
        {"nothing", esIdle, [](EditorHarness&, const LGate&) {}},
        {"a placement", esPlacingElement,
         [](EditorHarness& h, const LGate&) {
             h.Palette(3);
             h.Move(300, 250);
         }},
        {"a wire", esWiring,
         [](EditorHarness& h, const LGate& from) {
             h.Palette(kWireKind);
             const LConnection* out = from.Output(0);
             h.Move(out->X, out->Y);
             h.Press(out->X, out->Y);
             h.Move(300, 250);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.InProgress);
        EditorHarness h;
        const std::vector<LGate*> row = Row(h);
        // Dropped through the editor, unlike the row, so it is the one entry of Undo Add before
        // the clear.
        h.Menu(3);
        h.Click(400, 40);
        ASSERT_EQ(h.Editor.UndoHistory().size(), 1u);
        LElement* placed = h.Editor.UndoHistory().front();
        // Saved before the action in progress begins, so these bytes hold neither the waiting gate
        // nor the unfinished wire.
        const std::vector<std::uint8_t> before = h.Save();
        c.Start(h, *row[0]);
        ASSERT_EQ(h.Editor.State(), c.State);
        ClearCircuit(h);
        EXPECT_TRUE(h.Circuit->Gates().empty());
        // Lets go of the palette's tool, which would otherwise stay chosen after the clear, so the
        // states compared below have nothing waiting in them.
        h.Palette(0);
        h.Editor.Undo();
        EXPECT_EQ(h.Circuit->SaveToBytes(), before);
        EXPECT_FALSE(h.Modified);
        // Compared as pointers: the entry must again lead to the same element, now back in the
        // circuit. Undo Add then removes it and leaves the five gates of the row.
        EXPECT_EQ(h.Editor.UndoHistory(), std::vector<LElement*>{placed});
        h.Editor.UndoAdd();
        EXPECT_EQ(h.Circuit->Gates().size(), row.size());
        EXPECT_EQ(h.Editor.CheckInvariants(), "");
        EXPECT_EQ(h.Circuit->CheckInvariants(), "");
    }
}

TEST(EditHistory, TheOldestStepsGoOnceTheirBytesPassTheBudget) {
    // Each step of a growing circuit holds the records that differ: one junction more.
    LCircuit c;
    const auto image = [&c] {
        CircuitImage i;
        c.SaveImage(i, nullptr, nullptr);
        return i;
    };
    std::vector<CircuitImage> states{image()};
    const auto grow = [&] {
        LConnection* j = c.NewConnection();
        j->IsJunction = true;
        // Places the junctions 10 apart, the first at x = 10. states[n] thus holds n junctions,
        // and neighbouring states differ by one.
        j->SetPosition(static_cast<int>(states.size()) * 10, 10);
        states.push_back(image());
    };
    for (int i = 0; i < 30; ++i) {
        grow();
    }
    EditHistory probe;
    // Measures one step from the middle of the run, and the budget is set to ten of that size.
    // Since steps need not be equally large, the count kept is checked loosely, between 5 and 29.
    probe.Record({"Place", states[14], {}, {}}, states[15]);
    const std::size_t budget = 10 * probe.Bytes();
    EditHistory history(budget);
    for (std::size_t i = 1; i < states.size(); ++i) {
        // Record takes the state before the edit, with the edit's name, and the image after it.
        // The budget must hold after each call, not just at the end.
        history.Record({"Place", states[i - 1], {}, {}}, states[i]);
        EXPECT_LE(history.Bytes(), budget);
    }
    EXPECT_GE(history.UndoSteps(), 5u);
    EXPECT_LT(history.UndoSteps(), 30u);
    // The steps kept are the last ones, and they lead back state by state.
    EditHistory::State now{"", states.back(), {}, {}};
    // Read before the loop, because each Undo lowers the number of steps.
    const std::size_t kept = history.UndoSteps();
    for (std::size_t i = 1; i <= kept; ++i) {
        // Undo is given the present state and returns the one before it, which is passed on to the
        // next call. With 31 states the first result must be states[29], the second states[28],
        // and so on.
        now = history.Undo(now);
        EXPECT_EQ(now.Image.Bytes, states[states.size() - 1 - i].Bytes);
    }
    EXPECT_FALSE(history.CanUndo());

    // A step too large for the budget alone is still kept.
    EditHistory tiny(1);
    tiny.Record({"Place", states[0], {}, {}}, states[1]);
    tiny.Record({"Place", states[1], {}, {}}, states[2]);
    EXPECT_EQ(tiny.UndoSteps(), 1u);
    EditHistory::State last{"", states[2], {}, {}};
    EXPECT_EQ(tiny.Undo(last).Image.Bytes, states[1].Bytes);
}
