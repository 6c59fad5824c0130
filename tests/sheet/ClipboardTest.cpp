// SPDX-License-Identifier: GPL-3.0-or-later
// Cut, Copy, Paste and Duplicate on a sheet's editor with no window; the harness's clipboard
// stands in for the system's.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <set>

#include "EditorHarness.h"
#include "elements/OutputGate.h"
#include "elements/PROMChip.h"
#include "elements/SwitchGate.h"

namespace {

// A switch that is on, wired to a lamp through a bend at (200, 100), and a NOT gate apart.
struct Parts {
    // These pointers refer to items held by the harness's circuit. A cut or an undo can take an
    // item away, so tests that remove one note its identifier first.
    LGate* Switch;
    LGate* Lamp;
    LConnection* Junction;
    LGate* Not;
};

// The order of the drops matters: switch, lamp and NOT gate are gates 0, 1 and 2 of the circuit,
// and the tests index originals and copies by it.
Parts Build(EditorHarness& h) {
    LGate* s = h.Drop(1, 100, 100);
    LGate* lamp = h.Drop(22, 300, 250);
    LGate* inverter = h.Drop(9, 400, 60);
    // The choice is queued before the press that uses it. The switch ends in state 1, which the
    // paste tests later look for in the copy.
    h.Choices.push_back(pcFlipSwitch);
    h.Press(s->X + 2, s->Y + 2, false);
    h.Release(false);
    // Wiring is the last edit made here, so a sheet fresh from this function offers "Undo Wire".
    // Tests use that text to show that a command added no step of its own.
    h.WireWithBend(s->Output(0), 200, 100, lamp->Input(0));
    return {s, lamp, h.Circuit->JunctionAt(200, 100), inverter};
}

// A band from one window point to another.
void Band(EditorHarness& h, int fromX, int fromY, int toX, int toY) {
    h.Palette(0);
    h.Move(fromX, fromY);
    h.Press(fromX, fromY);
    h.Move(toX, toY);
    h.Release();
    h.Settle();
}

// The circuit on the harness's clipboard.
std::unique_ptr<LCircuit> Clipped(const EditorHarness& h) {
    // The circuit is read into objects of its own, so its items can be compared with the sheet's
    // by identifier but not by pointer. If nothing was copied, value() throws and the test fails
    // there.
    auto circuit = std::make_unique<LCircuit>();
    circuit->LoadFromBytes(h.Clipboard.value().Bytes);
    return circuit;
}

// Connections that are not junctions can be in the list too, so the flag decides what counts.
std::size_t JunctionCount(const LCircuit& c) {
    std::size_t n = 0;
    for (const LConnection* x : c.Connections()) {
        n += x->IsJunction ? 1 : 0;
    }
    return n;
}

// The selected items' extent: left, top, right and bottom, as a junction's dot or an element's
// picture covers the sheet.
std::array<int, 4> Box(const std::vector<LElement*>& items) {
    // The box starts inside out, so the first item sets all four sides. An empty list returns it
    // in that state.
    std::array<int, 4> box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const LElement* item : items) {
        // A junction's position is the middle of its dot, an element's is the top left corner of
        // its picture. Right and bottom lie one past the last pixel: a junction at (200, 100)
        // covers 198 to 203 across and 98 to 103 down.
        const bool dot = dynamic_cast<const LConnection*>(item) != nullptr;
        const int l = dot ? item->X - 2 : item->X;
        const int t = dot ? item->Y - 2 : item->Y;
        const int r = dot ? item->X + 3 : item->X + item->Width;
        const int b = dot ? item->Y + 3 : item->Y + item->Height;
        box = {std::min(box[0], l), std::min(box[1], t), std::max(box[2], r), std::max(box[3], b)};
    }
    return box;
}

// Where each selected item is, relative to the first.
std::vector<std::pair<int, int>> Layout(const std::vector<LElement*>& items) {
    // The first item is always (0, 0). Two equal layouts mean that the whole group moved by one
    // offset, whatever that offset was. An empty list gives an empty layout, as front() is then
    // not reached.
    std::vector<std::pair<int, int>> layout;
    for (const LElement* item : items) {
        layout.emplace_back(item->X - items.front()->X, item->Y - items.front()->Y);
    }
    return layout;
}

}  // namespace

TEST(Clipboard, CopyThenPasteMakesNewItemsBesideTheOld) {
    EditorHarness h;
    const Parts parts = Build(h);
    h.Editor.SelectAll();
    // Saved through the harness rather than straight from the circuit, so that Modified starts out
    // false after the edits in Build and the checks below can tell which command sets it.
    const std::vector<std::uint8_t> before = h.Save();
    const std::set<std::int32_t> oldIds = Identifiers(*h.Circuit);
    h.Editor.Copy();
    ASSERT_TRUE(h.Clipboard.has_value());
    // Copying changes nothing on the sheet.
    EXPECT_EQ(h.Circuit->SaveToBytes(), before);
    EXPECT_FALSE(h.Modified);
    EXPECT_EQ(h.Editor.UndoText(), "Undo Wire");
    // The clipboard holds the file of those items alone: the same records, identifiers and all.
    EXPECT_EQ(Clipped(h)->SaveToBytes(), before);

    h.Editor.Paste();
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    EXPECT_TRUE(h.Modified);
    EXPECT_EQ(h.Editor.UndoText(), "Undo Paste");
    // Build's three gates, two wires and one junction are now there twice.
    ASSERT_EQ(h.Circuit->Gates().size(), 6u);
    ASSERT_EQ(h.Circuit->Wires().size(), 4u);
    ASSERT_EQ(JunctionCount(*h.Circuit), 2u);

    // Copies follow the originals in the same order, so gate i is paired with gate i + 3.
    std::vector<LGate*> gates(h.Circuit->Gates().begin(), h.Circuit->Gates().end());
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(gates[i]->ClassName());
        EXPECT_EQ(std::string(gates[i + 3]->ClassName()), gates[i]->ClassName());
        EXPECT_EQ(gates[i + 3]->X, gates[i]->X + 20);
        EXPECT_EQ(gates[i + 3]->Y, gates[i]->Y + 20);
    }
    EXPECT_EQ(static_cast<LSwitchGate*>(gates[3])->State, 1);
    // Every pasted item has an identifier of its own.
    std::set<std::int32_t> pastedIds = Identifiers(*h.Circuit);
    // Taking the old identifiers out leaves those that came with the paste. If a copy shared an
    // identifier with an original, or with another copy, fewer would be left than there were at
    // first.
    for (const std::int32_t id : oldIds) {
        pastedIds.erase(id);
    }
    EXPECT_EQ(pastedIds.size(), oldIds.size());

    // The pasted wires join the pasted switch, junction and lamp as the old ones do.
    LConnection* junction = h.Circuit->JunctionAt(220, 120);
    // The bend was at (200, 100), and with no pointer set the paste shifts everything by 20 px, so
    // its copy is looked up at (220, 120). The wires below are compared with it, hence the hard
    // stop on null.
    ASSERT_NE(junction, nullptr);
    std::vector<LWire*> wires(h.Circuit->Wires().begin(), h.Circuit->Wires().end());
    // Wires 0 and 1 are the originals. A bent wire is two wires, switch to junction and junction
    // to lamp, and the copies 2 and 3 keep that order and direction.
    EXPECT_EQ(wires[2]->First, gates[3]->Output(0));
    EXPECT_EQ(wires[2]->Second, junction);
    EXPECT_EQ(wires[3]->First, junction);
    EXPECT_EQ(wires[3]->Second, gates[4]->Input(0));
    // Evaluated as any edit is: the pasted switch lights the pasted lamp.
    EXPECT_EQ(static_cast<LOutputGate*>(gates[4])->State, 1);

    // The pasted items are the selection, drawn so.
    ASSERT_TRUE(h.Editor.HasSelection());
    // The selection lists the gates first, in circuit order, and the junction after them.
    EXPECT_EQ(*h.Editor.Selection(),
              (std::vector<LElement*>{gates[3], gates[4], gates[5], junction}));
    EXPECT_EQ(h.Shown(), h.Repainted());
    EXPECT_NE(h.Shown(), h.Expected());
    EXPECT_NE(parts.Switch, gates[3]);
}

TEST(Clipboard, OnlyWiresWithBothEndsSelectedComeAlong) {
    EditorHarness h;
    const Parts parts = Build(h);
    // The switch and the junction, not the lamp.
    Band(h, 60, 60, 230, 130);
    // The band spans 60 to 230 across and 60 to 130 down. The lamp, dropped at (300, 250), and the
    // NOT gate, dropped at (400, 60), are outside it.
    ASSERT_EQ(h.Editor.Selection()->size(), 2u);
    h.Editor.Copy();
    const std::unique_ptr<LCircuit> clipped = Clipped(h);
    ASSERT_EQ(clipped->Gates().size(), 1u);
    EXPECT_EQ(clipped->Gates().front()->ID, parts.Switch->ID);
    // Of the two wires, switch to junction has both ends in the selection. Junction to lamp would
    // have a loose end in the clipboard, so it stays behind.
    ASSERT_EQ(clipped->Wires().size(), 1u);
    // The wire's first end is a pin, reached through its owner. The second is the junction itself,
    // matched by identifier because the clipboard keeps the identifiers of the originals.
    EXPECT_EQ(clipped->Wires().front()->First->Owner, clipped->Gates().front());
    EXPECT_EQ(clipped->Wires().front()->Second->ID, parts.Junction->ID);

    h.Editor.Paste();
    // The two wires of the sheet and the one that was copied.
    EXPECT_EQ(h.Circuit->Wires().size(), 3u);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

TEST(Clipboard, NothingSelectedCopiesAndCutsNothing) {
    EditorHarness h;
    Build(h);
    const std::vector<std::uint8_t> before = h.Save();
    // The three commands share one signature, so a list of member pointers runs them in turn while
    // nothing is selected.
    for (const auto& command : {&SheetEditor::Copy, &SheetEditor::Cut, &SheetEditor::Duplicate}) {
        (h.Editor.*command)();
    }
    // A band that caught nothing is no selection either.
    Band(h, 440, 280, 470, 310);
    h.Editor.Cut();
    // The clipboard is still unset, so neither Copy nor Cut replaced its content with an empty
    // circuit.
    EXPECT_FALSE(h.Clipboard.has_value());
    EXPECT_EQ(h.Circuit->SaveToBytes(), before);
    EXPECT_EQ(h.Editor.UndoText(), "Undo Wire");
}

struct LandingCase {
    const char* Name;
    // The pointer's place at the moment of pasting. With nullopt there is none, and the paste goes
    // by the place of the originals instead.
    std::optional<std::pair<int, int>> Pointer;
    // Where the pasted items' box is then: its centre, or its corner when clamped.
    std::function<void(const std::array<int, 4>& copied, const std::array<int, 4>& pasted)> Check;
};

TEST(Clipboard, PasteLandsAtThePointerOrBesideTheOriginalsAndStaysOnTheSheet) {
    constexpr int kSheet = SheetEditor::kSheetSize;
    const LandingCase cases[] = {
        {"no pointer: 20 px right and down", std::nullopt,
         [](const auto& copied, const auto& pasted) {
             // The offset is measured on the left and top sides; that the size stays the same is
             // checked for every case in the loop.
             EXPECT_EQ(pasted[0], copied[0] + 20);
             EXPECT_EQ(pasted[1], copied[1] + 20);
         }},
        {"centred on the pointer", std::pair{1000, 700},
         [](const auto&, const auto& pasted) {
             // Halving rounds down, so with an odd width one of the two nearest places passes: a
             // box from 850 to 1151 gives 1000, but one from 849 to 1150 gives 999.
             EXPECT_EQ((pasted[0] + pasted[2]) / 2, 1000);
             EXPECT_EQ((pasted[1] + pasted[3]) / 2, 700);
         }},
        {"pointer at the sheet's corner", std::pair{0, 0},
         [](const auto&, const auto& pasted) {
             // Centring on (0, 0) would put half of the box off the sheet, so the whole box is
             // pushed back until its corner is at 0.
             EXPECT_EQ(pasted[0], 0);
             EXPECT_EQ(pasted[1], 0);
         }},
        {"pointer past the far corner", std::pair{kSheet + 300, kSheet + 300},
         [](const auto&, const auto& pasted) {
             // Right and bottom are one past the last pixel and may therefore equal the sheet's
             // size. The constant is named through its class because EXPECT_EQ takes references,
             // and a lambda without captures cannot refer to the local kSheet that way.
             EXPECT_EQ(pasted[2], SheetEditor::kSheetSize);
             EXPECT_EQ(pasted[3], SheetEditor::kSheetSize);
         }},
        {"pointer at the left edge, low down", std::pair{3, 2490},
         [](const auto&, const auto& pasted) {
             // Each axis is clamped by itself: here the box is held at the left edge and at the
             // bottom edge at once.
             EXPECT_EQ(pasted[0], 0);
             EXPECT_EQ(pasted[3], SheetEditor::kSheetSize);
         }},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorHarness h;
        Build(h);
        h.Editor.SelectAll();
        // Box and layout are taken before pasting, because Paste replaces the selection with the
        // new items.
        const std::array<int, 4> copied = Box(*h.Editor.Selection());
        const std::vector<std::pair<int, int>> layout = Layout(*h.Editor.Selection());
        h.Editor.Copy();
        h.Pointer = c.Pointer;
        h.Editor.Paste();
        ASSERT_TRUE(h.Editor.HasSelection());
        const std::array<int, 4> pasted = Box(*h.Editor.Selection());
        // Clamping has to move the group as one. If items were clamped singly, those at the edge
        // would be squeezed together and the layout would differ.
        EXPECT_EQ(Layout(*h.Editor.Selection()), layout);
        EXPECT_EQ(pasted[2] - pasted[0], copied[2] - copied[0]);
        c.Check(copied, pasted);
        EXPECT_GE(pasted[0], 0);
        EXPECT_GE(pasted[1], 0);
        EXPECT_LE(pasted[2], kSheet);
        EXPECT_LE(pasted[3], kSheet);
        EXPECT_EQ(h.Editor.CheckInvariants(), "");
    }
}

// A circuit from elsewhere may lie anywhere, and be larger than the sheet: each item still
// lands on it.
TEST(Clipboard, FarOffOrHugeClipboardCircuitsLandOnTheSheet) {
    struct Case {
        const char* Name;
        std::vector<std::pair<int, int>> Junctions;
    };
    // In the last case the junctions are 2^31 - 2 px apart on each axis, one less than INT32_MAX.
    // With the 5 px of a dot the extent is 2^31 + 3, more than a 32-bit int holds, so the
    // arithmetic of the paste has to be wider than that.
    const Case cases[] = {
        {"far right and below", {{100000, 90000}, {100040, 90010}}},
        {"far left and above", {{-50000, -70000}, {-49990, -69950}}},
        {"wider and taller than the sheet", {{-3000, 10}, {4000, 6000}, {100, 100}}},
        {"as far apart as a file allows",
         {{-(1 << 30) + 1, (1 << 30) - 1}, {(1 << 30) - 1, -(1 << 30) + 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LCircuit elsewhere;
        for (const auto& [x, y] : c.Junctions) {
            LConnection* j = elsewhere.NewConnection();
            j->IsJunction = true;
            j->SetPosition(x, y);
        }
        EditorHarness h;
        // The clipboard is filled directly, without Copy, as if another program instance had done
        // it. The second member, the labels, is empty.
        h.Clipboard = ClipboardCircuit{elsewhere.SaveToBytes(), {}};
        h.Editor.Paste();
        ASSERT_EQ(JunctionCount(*h.Circuit), c.Junctions.size());
        for (const LConnection* j : h.Circuit->Connections()) {
            // A dot reaches from 2 px before its position to 3 px past it, so these limits are the
            // places where the whole dot is on the sheet. Relative places are not checked, since a
            // group larger than the sheet cannot keep them.
            EXPECT_GE(j->X, 2);
            EXPECT_GE(j->Y, 2);
            EXPECT_LE(j->X, SheetEditor::kSheetSize - 3);
            EXPECT_LE(j->Y, SheetEditor::kSheetSize - 3);
        }
        EXPECT_EQ(h.Editor.CheckInvariants(), "");
    }
}

TEST(Clipboard, PasteGoesAcrossSheetsLabelsAndAll) {
    EditorHarness a;
    const Parts parts = Build(a);
    // The label text and the menu choice are both queued before the press that asks for them.
    a.Labels.push_back(std::string("Enable"));
    a.Choices.push_back(pcAddLabel);
    a.Press(parts.Switch->X + 2, parts.Switch->Y + 2, false);
    a.Settle();
    a.Editor.SelectAll();
    a.Editor.Copy();
    const std::vector<std::uint8_t> first = a.Save();

    EditorHarness b;
    // The second sheet gets an element of its own first, so that pasted items have to live beside
    // an existing one.
    b.Menu(3);
    b.Click(50, 280);
    // Each harness has its own clipboard; handing the content over plays the part of the shared
    // one.
    b.Clipboard = a.Clipboard;
    b.Pointer = std::pair{260, 160};
    b.Editor.Paste();
    EXPECT_EQ(a.Circuit->SaveToBytes(), first);
    ASSERT_EQ(b.Circuit->Gates().size(), 4u);
    EXPECT_EQ(b.Circuit->Wires().size(), 2u);
    // Gate 0 is the sheet's own element, so the first pasted gate, the switch, is the second in
    // the list.
    const LGate* pastedSwitch = *std::next(b.Circuit->Gates().begin());
    EXPECT_EQ(std::string(pastedSwitch->ClassName()), "LSwitchGate");
    // Labels travel beside the circuit's bytes, listed by identifier, so the paste has to carry
    // this one over to the copy even when the copy has a new identifier.
    EXPECT_EQ(pastedSwitch->GetLabel(), "Enable");
    EXPECT_EQ(b.Editor.CheckInvariants(), "");
    EXPECT_EQ(b.Shown(), b.Repainted());

    // The first sheet's items are not the second's: removing the originals leaves the copies.
    a.Answers.push_back(true);
    // The answer queued above is for the question that deleting asks.
    a.Editor.DeleteSelection();
    EXPECT_EQ(b.Circuit->Gates().size(), 4u);
    // Undo Paste takes back only the paste.
    b.Editor.Undo();
    EXPECT_EQ(b.Circuit->Gates().size(), 1u);
    // The one entry left is the element placed by hand; the paste neither added to this list nor
    // removed from it.
    EXPECT_EQ(b.Editor.UndoHistory().size(), 1u);
}

// ---- Undo and Redo ---------------------------------------------------------------------------

namespace {

struct ClipEdit {
    // Also the command's name in the menu: the test builds "Undo " and "Redo " texts from it, so
    // it must match them exactly.
    const char* Name;
    std::function<void(EditorHarness&)> Edit;
};

const ClipEdit kClipEdits[] = {
    {"Paste",
     [](EditorHarness& h) {
         Band(h, 60, 60, 230, 130);
         h.Editor.Copy();
         h.Editor.ClearSelection();
         h.Editor.Paste();
     }},
    {"Paste",
     [](EditorHarness& h) {
         h.Editor.SelectAll();
         h.Editor.Copy();
         // The items span more than 100 px from top to bottom, so centring them at y = 30 would
         // push their top above the sheet. This makes undo and redo cover a clamped paste.
         h.Pointer = std::pair{2450, 30};
         h.Editor.Paste();
     }},
    {"Cut",
     [](EditorHarness& h) {
         // The junction goes with this cut, and the wire to the lamp ends on it. Undo therefore
         // has to bring back a wire that is not among the copied ones.
         Band(h, 60, 60, 230, 130);
         h.Editor.Cut();
     }},
    {"Cut",
     [](EditorHarness& h) {
         h.Editor.SelectAll();
         h.Editor.Cut();
     }},
    {"Duplicate",
     [](EditorHarness& h) {
         h.Editor.SelectAll();
         h.Editor.Duplicate();
     }},
    {"Duplicate",
     [](EditorHarness& h) {
         // A junction alone, twice: the second copy comes off the first.
         Band(h, 190, 90, 210, 110);
         // This makes two steps of the same name, which is why the test undoes and redoes in
         // loops.
         h.Editor.Duplicate();
         h.Editor.Duplicate();
     }},
};

}  // namespace

TEST(ClipboardUndo, EachEditIsTakenBackAndMadeAgainByteForByte) {
    for (const ClipEdit& edit : kClipEdits) {
        SCOPED_TRACE(edit.Name);
        EditorHarness h;
        const Parts parts = Build(h);
        h.Labels.push_back(std::string("In"));
        h.Choices.push_back(pcAddLabel);
        h.Press(parts.Switch->X + 2, parts.Switch->Y + 2, false);
        h.Settle();
        const std::vector<std::uint8_t> before = h.Save();
        // Identifiers are kept rather than pointers, because an undo may put a new object in the
        // place of a removed one.
        const std::vector<std::int32_t> added = [&h] {
            std::vector<std::int32_t> ids;
            for (const LElement* item : h.Editor.UndoHistory()) {
                ids.push_back(item->ID);
            }
            return ids;
        }();
        edit.Edit(h);
        EXPECT_TRUE(h.Modified);
        EXPECT_EQ(h.Editor.UndoText(), std::string("Undo ") + edit.Name);
        const std::vector<std::uint8_t> after = h.Circuit->SaveToBytes();
        const std::vector<std::string> labelsAfter = Labels(*h.Circuit);
        // Without a real change the comparisons after Undo and Redo would hold for an edit that
        // did nothing.
        ASSERT_NE(after, before);

        // Goes on until another step's name is on top: one round for most edits, two for the
        // double Duplicate. The labelling done before the edit is left in place.
        while (h.Editor.UndoText() == std::string("Undo ") + edit.Name) {
            h.Editor.Undo();
        }
        EXPECT_EQ(h.Save(), before);
        // In gate order: the switch has its label back, the lamp and the NOT gate never had one.
        // Labels are compared apart from the bytes.
        EXPECT_EQ(Labels(*h.Circuit), (std::vector<std::string>{"In", "", ""}));
        std::vector<std::int32_t> addedNow;
        for (const LElement* item : h.Editor.UndoHistory()) {
            addedNow.push_back(item->ID);
        }
        EXPECT_EQ(addedNow, added);
        EXPECT_EQ(h.Editor.CheckInvariants(), "");
        EXPECT_EQ(h.Shown(), h.Expected());

        while (h.Editor.RedoText() == std::string("Redo ") + edit.Name) {
            h.Editor.Redo();
        }
        // The bytes include identifiers, so Redo has to give the items the same ones as the first
        // time, not fresh ones.
        EXPECT_EQ(h.Circuit->SaveToBytes(), after);
        EXPECT_EQ(Labels(*h.Circuit), labelsAfter);
        EXPECT_EQ(h.Editor.CheckInvariants(), "");
    }
}

// What Paste adds is taken back by Undo; Undo Add goes on with what was placed by hand.
TEST(ClipboardUndo, UndoAddLeavesPastedItemsAndForgetsCutOnes) {
    EditorHarness h;
    const Parts parts = Build(h);
    h.Editor.SelectAll();
    h.Editor.Copy();
    h.Pointer = std::pair{1500, 1500};
    h.Editor.Paste();
    // The switch, the lamp, the NOT gate and the wire that ended on the lamp.
    ASSERT_EQ(h.Editor.UndoHistory().size(), 4u);
    // The newest entry is wire 1, from the junction to the lamp, although the pasted wires were
    // added after it.
    EXPECT_EQ(h.Editor.UndoHistory().back(), *std::next(h.Circuit->Wires().begin()));
    h.Editor.UndoAdd();
    // The entry for that wire is used up: four wires become three, and all six gates stay.
    EXPECT_EQ(h.Circuit->Gates().size(), 6u);
    EXPECT_EQ(h.Circuit->Wires().size(), 3u);

    // The NOT gate goes with a cut, and with it its entry.
    h.Editor.ClearSelection();
    Band(h, 380, 40, 440, 90);
    ASSERT_EQ(*h.Editor.Selection(), std::vector<LElement*>{parts.Not});
    // Read before the cut, since the pointer must not be used once the gate has left the circuit.
    const std::int32_t notId = parts.Not->ID;
    h.Editor.Cut();
    // Of the four entries, Undo Add took the wire and the cut took the NOT gate, which leaves the
    // switch and the lamp.
    EXPECT_EQ(h.Editor.UndoHistory().size(), 2u);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    h.Editor.Undo();
    // Undoing the cut puts the entry back in its old place at the end, so a following Undo Add
    // would take the NOT gate next.
    EXPECT_EQ(h.Editor.UndoHistory().size(), 3u);
    EXPECT_EQ(h.Editor.UndoHistory().back()->ID, notId);
}

// ---- What is not a circuit ---------------------------------------------------------------------

TEST(ClipboardDamage, BytesThatAreNoCircuitChangeNothingAndSaySo) {
    EditorHarness source;
    Build(source);
    const std::vector<std::uint8_t> real = source.Circuit->SaveToBytes();
    // A fixed seed gives the same noise on every run, so the expected message cannot change by
    // chance.
    std::mt19937 rng(7);
    std::vector<std::uint8_t> noise(300);
    for (std::uint8_t& byte : noise) {
        byte = static_cast<std::uint8_t>(rng());
    }
    // Keeps the first bytes of a good file. The size must not exceed the file's, or the range
    // would run past its end.
    const auto cut = [&real](std::size_t size) {
        return std::vector<std::uint8_t>(real.begin(), real.begin() + std::ptrdiff_t(size));
    };
    // A wire between a pin and itself.
    std::vector<std::uint8_t> selfWire;
    {
        // A sound circuit is saved first and one byte of it is changed afterwards, so everything
        // around the bad wire still reads well.
        LCircuit c;
        LGate* lamp = c.NewOutputGate();
        lamp->Place(10, 10, false);
        LConnection* j = c.NewConnection();
        j->IsJunction = true;
        j->SetPosition(40, 40);
        c.NewWire(lamp->Input(0), j);
        selfWire = c.SaveToBytes();
        const std::int32_t pin = lamp->Input(0)->ID;
        const std::int32_t junction = j->ID;
        // The junction's identifier in the wire record becomes the pin's.
        for (std::size_t i = selfWire.size(); i-- > 2;) {
            // The search runs from the end because the wires are stored after the elements, so the
            // first match is in the wire record. A single byte is compared, which needs an
            // identifier below 256. Without a match the bytes would stay a good circuit and the
            // case would fail.
            if (selfWire[i - 1] == 0x02 && selfWire[i] == junction) {
                selfWire[i] = static_cast<std::uint8_t>(pin);
                break;
            }
        }
    }
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        const char* Status;
    };
    // The message tells how far reading got. Bytes without the signature are refused as a format,
    // a file that ends early is a read error, and a complete file with an impossible wire fails on
    // a property value.
    const Case cases[] = {
        {"empty", {}, "Paste: Invalid stream format"},
        {"noise", noise, "Paste: Invalid stream format"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "Paste: Invalid stream format"},
        {"the signature alone", cut(4), "Paste: Stream read error"},
        {"cut inside the elements", cut(real.size() / 3), "Paste: Stream read error"},
        {"cut inside the wires", cut(real.size() - 3), "Paste: Stream read error"},
        {"a wire from a pin to itself", selfWire, "Paste: Invalid property value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EditorHarness h;
        const Parts parts = Build(h);
        // Something is selected beforehand, so that the test can see a failed paste leave the
        // selection alone.
        Band(h, 60, 60, 230, 130);
        const std::vector<std::uint8_t> before = h.Save();
        const std::vector<std::uint32_t> shown = h.Shown();
        const std::vector<LElement*> selected = *h.Editor.Selection();
        const int historyChanges = h.HistoryChanges;
        // The label names the identifier of a switch that is on this sheet. If labels were applied
        // before the circuit had been read in full, that switch would end up with "L".
        h.Clipboard = ClipboardCircuit{c.Bytes, {{parts.Switch->ID, "L"}}};
        h.Pointer = std::pair{300, 200};
        h.Editor.Paste();
        EXPECT_EQ(h.Status, c.Status);
        EXPECT_EQ(h.Circuit->SaveToBytes(), before);
        EXPECT_FALSE(h.Modified);
        // No step is added and then withdrawn either: the window is not told of any change in the
        // history.
        EXPECT_EQ(h.HistoryChanges, historyChanges);
        EXPECT_EQ(h.Editor.UndoText(), "Undo Wire");
        EXPECT_EQ(*h.Editor.Selection(), selected);
        EXPECT_EQ(parts.Switch->GetLabel(), "");
        EXPECT_EQ(h.Shown(), shown);
        EXPECT_EQ(h.Editor.CheckInvariants(), "");
    }
}

TEST(ClipboardDamage, AClipboardWithoutACircuitSaysSo) {
    EditorHarness h;
    Build(h);
    const std::vector<std::uint8_t> before = h.Save();
    h.Editor.Paste();
    EXPECT_EQ(h.Status, "Paste: the clipboard holds no circuit");
    EXPECT_EQ(h.Circuit->SaveToBytes(), before);
    // An empty circuit is one, with nothing to add.
    h.Status.clear();
    h.Clipboard = ClipboardCircuit{LCircuit().SaveToBytes(), {}};
    h.Editor.Paste();
    EXPECT_EQ(h.Status, "");
    // Adding nothing leaves no step behind, so Undo still refers to the wire.
    EXPECT_EQ(h.Editor.UndoText(), "Undo Wire");
    EXPECT_FALSE(h.Modified);
}

// ---- Together with the rest of editing ---------------------------------------------------------

TEST(Clipboard, PasteWhilePlacingGoesOnPlacingAfterwards) {
    EditorHarness h;
    Build(h);
    h.Editor.SelectAll();
    h.Editor.Copy();
    h.Palette(3);
    h.Move(60, 280);
    ASSERT_EQ(h.Editor.State(), esPlacingElement);
    h.Editor.Paste();
    EXPECT_EQ(h.Editor.State(), esPlacingElement);
    EXPECT_NE(h.Editor.PendingElement(), nullptr);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    EXPECT_EQ(h.Status, "Adding new 2 input AND gate...");
    // The pasted items are taken back without the waiting element.
    h.Editor.Undo();
    // Build's three gates and the waiting one, which is in the circuit's list before it is placed.
    EXPECT_EQ(h.Circuit->Gates().size(), 4u);
    EXPECT_EQ(h.Editor.State(), esPlacingElement);
    h.Click(60, 280);
    // The placing that went on across the paste and its undo ends as an ordinary step.
    EXPECT_EQ(h.Editor.UndoText(), "Undo Place");
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

TEST(Clipboard, PasteDuringADragGivesTheDragUpFirst) {
    EditorHarness h;
    const Parts parts = Build(h);
    Band(h, 380, 40, 440, 90);
    h.Editor.Copy();
    // The lamp's place before the drag, which is where it has to be again once the drag is given
    // up.
    const std::pair<int, int> home{parts.Lamp->X, parts.Lamp->Y};
    const int x = parts.Lamp->X + 3;
    const int y = parts.Lamp->Y + 3;
    h.Move(x, y);
    h.Press(x, y);
    // The drag is left open here, with the button still down and the lamp 40 px right and 30 px
    // up.
    h.Move(x + 40, y - 30);
    h.Editor.Paste();
    EXPECT_EQ(h.Editor.State(), esIdle);
    EXPECT_EQ((std::pair{parts.Lamp->X, parts.Lamp->Y}), home);
    EXPECT_EQ(h.Circuit->Gates().size(), 4u);
    // The button comes up after the drag has ended. This late release must not move the lamp, as
    // the check below confirms.
    h.Release();
    h.Settle();
    EXPECT_EQ((std::pair{parts.Lamp->X, parts.Lamp->Y}), home);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    EXPECT_EQ(h.Shown(), h.Repainted());
}

TEST(Clipboard, PasteWhileRunningIsEvaluated) {
    EditorHarness h;
    Build(h);
    // Reaches past the lamp but not to the NOT gate at 400, so two gates are copied and the sheet
    // ends with five.
    Band(h, 60, 60, 330, 280);
    h.Editor.Copy();
    h.ToggleRun();
    h.SetValues(true);
    h.Editor.Paste();
    ASSERT_EQ(h.Circuit->Gates().size(), 5u);
    // Gates 0 to 2 are the originals and 3 is the copied switch. The cast is unchecked, so the
    // class name is compared before the state is read.
    const auto* lamp = static_cast<const LOutputGate*>(*std::next(h.Circuit->Gates().begin(), 4));
    EXPECT_EQ(std::string(lamp->ClassName()), "LOutputGate");
    // Checked before the first tick, so the paste itself has to evaluate the new items.
    EXPECT_EQ(lamp->State, 1);
    h.Tick();
    EXPECT_EQ(lamp->State, 1);
    EXPECT_EQ(h.Shown(), h.Repainted());
    h.ToggleRun();
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

// The storage of a PROM and a switch's state are in its record, and so travel with it.
TEST(Clipboard, ElementStateTravelsWithTheCopy) {
    EditorHarness h;
    h.Menu(39);
    // Filled while it waits to be placed.
    auto* prom = static_cast<LPROMChip*>(h.Circuit->Gates().front());
    prom->Storage[5][2] = 1;
    prom->Storage[15][0] = 1;
    h.Click(200, 150);
    h.Editor.SelectAll();
    h.Editor.Duplicate();
    ASSERT_EQ(h.Circuit->Gates().size(), 2u);
    const auto* copy = static_cast<const LPROMChip*>(h.Circuit->Gates().back());
    EXPECT_EQ(copy->Storage, prom->Storage);
    // Duplicate makes its copy without going through the clipboard, so what the user copied
    // earlier would still be there.
    EXPECT_FALSE(h.Clipboard.has_value());
    EXPECT_EQ(h.Editor.UndoText(), "Undo Duplicate");
}

TEST(Clipboard, TheWindowHearsOfEverySelectionChange) {
    EditorHarness h;
    Build(h);
    struct Step {
        const char* Name;
        std::function<void()> Do;
        bool Selected;
    };
    // The steps share one editor and each starts from what the last one left: the paste needs the
    // copy made first, and the cut removes the pasted items so that the band finds the original
    // switch alone.
    const Step steps[] = {
        {"select all, copy",
         [&h] {
             h.Editor.SelectAll();
             h.Editor.Copy();
         },
         true},
        {"a press", [&h] { h.Click(470, 310); }, false},
        {"paste", [&h] { h.Editor.Paste(); }, true},
        {"cut", [&h] { h.Editor.Cut(); }, false},
        {"band around the switch", [&h] { Band(h, 60, 60, 150, 140); }, true},
        {"Undo Add of every selected item",
         [&h] {
             // Entries are taken newest first: the wire, the NOT gate, the lamp and then the
             // switch. The selection is empty after the fourth.
             for (int i = 0; i < 4; ++i) {
                 h.Editor.UndoAdd();
             }
         },
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        const int heard = h.SelectionChanges;
        step.Do();
        EXPECT_EQ(h.Editor.HasSelection(), step.Selected);
        // A step may report more than once, for example when it clears one selection and sets
        // another, so an increase is required and not an exact count.
        EXPECT_GT(h.SelectionChanges, heard);
    }
}
