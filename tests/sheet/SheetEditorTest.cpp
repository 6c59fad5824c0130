// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's editing with no window: the editor driven as the window drives it, on a raster
// image of the window's area.
#include <gtest/gtest.h>

#include "EditorHarness.h"
#include "elements/OutputGate.h"
#include "elements/SwitchGate.h"
#include "model/CircuitFileError.h"

namespace {

// What a repaint of the whole sheet would show now, marks of an edit in progress included.
std::vector<std::uint32_t> Repainted(EditorHarness& h) {
    RasterImage image(EditorHarness::kWidth, EditorHarness::kHeight);
    h.Editor.DrawUnderEdit(image.Canvas());
    return image.Pixels();
}

// A switch wired to a lamp through a bend, which leaves a junction at (200, 100).
struct Wired {
    LGate* Switch;
    LGate* Lamp;
    LConnection* Junction;
};

Wired Build(EditorHarness& h) {
    h.Menu(1);
    h.Click(100, 100);
    h.Menu(22);
    h.Click(300, 250);
    auto* s = dynamic_cast<LGate*>(h.Editor.UndoHistory()[0]);
    auto* lamp = dynamic_cast<LGate*>(h.Editor.UndoHistory()[1]);
    h.Menu(kWireKind);
    const LConnection* out = s->Output(0);
    h.Move(out->X, out->Y);
    h.Press(out->X, out->Y);
    h.Move(200, 100);
    h.Press(200, 100, false);
    h.Release(false);
    h.Move(lamp->Input(0)->X, lamp->Input(0)->Y);
    h.Release();
    h.Settle();
    LConnection* junction = h.Circuit->JunctionAt(200, 100);
    return {s, lamp, junction};
}

std::pair<int, int> Place(const LElement* item) {
    return {item->X, item->Y};
}

}  // namespace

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
    EXPECT_EQ(h.Shown(), h.Expected());
}

TEST(SheetEditor, PaletteRepeatsUntilLetGo) {
    EditorHarness h;
    h.Palette(5);
    h.Click(60, 60);
    h.Click(200, 60);
    h.Move(300, 200);
    EXPECT_NE(h.Editor.PendingElement(), nullptr);
    EXPECT_EQ(h.Circuit->Gates().size(), 3u);
    h.Palette(0);
    EXPECT_EQ(h.Editor.PendingElement(), nullptr);
    EXPECT_EQ(h.Circuit->Gates().size(), 2u);
    h.Click(300, 200);
    EXPECT_EQ(h.Circuit->Gates().size(), 2u);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

struct DragCase {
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
    const std::vector<std::uint32_t> before = h.Shown();
    int x = 20;
    int y = 300;
    if (drag == "element") {
        x = parts.Switch->X + parts.Switch->Width / 2;
        y = parts.Switch->Y + parts.Switch->Height / 2;
    } else if (drag == "junction") {
        x = 200;
        y = 100;
    } else if (drag == "wire") {
        h.Menu(kWireKind);
        x = parts.Lamp->Input(0)->X;
        y = parts.Lamp->Input(0)->Y;
    }
    h.Move(x, y);
    h.Press(x, y);
    h.Move(150, 180);
    h.Move(170, 200);
    h.Modified = false;

    h.Editor.Interrupt();
    EXPECT_EQ(h.Editor.State(), esIdle);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    h.Move(230, 210);
    h.Release();
    h.Settle();
    EXPECT_FALSE(h.Modified);
    EXPECT_EQ(Place(parts.Switch), switchAt);
    EXPECT_EQ(Place(parts.Junction), junctionAt);
    EXPECT_EQ(h.Circuit->Wires().size(), 2u);
    EXPECT_FALSE(h.Editor.Selection().has_value());
    EXPECT_EQ(h.Shown(), before);

    h.Click(420, 40);
    EXPECT_EQ(Place(parts.Switch), switchAt);
    EXPECT_EQ(h.Shown(), before);
}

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
    const int x = parts.Switch->X + 2;
    const int y = parts.Switch->Y + 2;
    h.Move(x, y);
    h.Press(x, y);
    h.Move(250, 60);
    // The release went elsewhere; the next press starts a band on empty sheet.
    h.Press(420, 300);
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
    h.Scroll(0, 40);
    h.Move(260, 170);
    EXPECT_EQ(h.Shown(), Repainted(h));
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
    LCircuit saved;
    saved.LoadFromBytes(h.Save());
    EXPECT_FALSE(h.Modified);
    EXPECT_EQ(Place(parts.Junction), home);
    EXPECT_NE(saved.JunctionAt(home.first, home.second), nullptr);
    h.Move(280, 190);
    h.Release();
    EXPECT_FALSE(h.Modified);
    EXPECT_EQ(Place(parts.Junction), home);
    EXPECT_EQ(h.Shown(), h.Expected());
}

TEST(SheetEditor, FailedSaveGoesOnPlacing) {
    EditorHarness h;
    h.Palette(3);
    h.Move(150, 150);
    ASSERT_NE(h.Editor.PendingElement(), nullptr);
    EXPECT_THROW(h.Editor.SaveAside([] { throw CircuitFileError("Cannot create file."); }),
                 CircuitFileError);
    EXPECT_EQ(h.Editor.State(), esPlacingElement);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    h.Click(160, 150);
    h.Move(250, 150);
    EXPECT_EQ(h.Editor.UndoHistory().size(), 1u);
    EXPECT_NE(h.Editor.PendingElement(), nullptr);
}

// Commands that draw the whole circuit again keep the selection's marks, since the items stay
// selected.
TEST(SheetEditor, RedrawsKeepTheSelectionMarked) {
    EditorHarness h;
    Build(h);
    h.Menu(9);
    h.Click(400, 60);
    h.Editor.SelectAll();
    ASSERT_TRUE(h.Editor.Selection().has_value());
    const std::size_t selected = h.Editor.Selection()->size();

    h.Editor.UndoAdd();
    EXPECT_EQ(h.Editor.Selection()->size(), selected - 1);
    EXPECT_EQ(h.Shown(), Repainted(h)) << "Undo Add";
    h.SetValues(true);
    EXPECT_EQ(h.Shown(), Repainted(h)) << "value display on";
    h.Step();
    EXPECT_EQ(h.Shown(), Repainted(h)) << "step";
    h.SetValues(false);
    EXPECT_EQ(h.Shown(), Repainted(h)) << "value display off";
}

TEST(SheetEditor, StepDuringAJunctionMoveWithValuesLeavesNoTrail) {
    EditorHarness h;
    Build(h);
    h.SetValues(true);
    h.Move(200, 100);
    h.Press(200, 100);
    h.Move(220, 160);
    h.Step();
    h.Move(240, 180);
    EXPECT_EQ(h.Shown(), Repainted(h));
    h.Release();
    h.Settle();
    EXPECT_EQ(h.Shown(), h.Expected());
}

TEST(SheetEditor, RunningIgnoresOnlyIdlePresses) {
    EditorHarness h;
    const Wired parts = Build(h);
    const auto home = Place(parts.Switch);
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
    h.Choices.push_back(pcFlipSwitch);
    h.Press(parts.Switch->X + 2, parts.Switch->Y + 2, false);
    ASSERT_EQ(h.Menus.size(), 1u);
    EXPECT_TRUE(h.Menus[0].FlipSwitch);
    EXPECT_FALSE(h.Menus[0].EditLabel);
    EXPECT_FALSE(h.Menus[0].EditStorage);
    EXPECT_EQ(static_cast<LSwitchGate*>(parts.Switch)->State, 1);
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
