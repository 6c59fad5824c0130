// SPDX-License-Identifier: GPL-3.0-or-later
// Moving a selection as one (a drag from one of its items, the arrow keys) and selecting and
// deleting one wire, on the editor with no window.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "EditorHarness.h"
#include "elements/NotGate.h"

namespace {

using Places = std::vector<std::pair<int, int>>;

// Does whatever a press at the first point starts: a selection band on empty sheet, or a move when
// an item lies there. The coordinates are window coordinates, since the harness adds the scroll
// offsets itself.
void Drag(EditorHarness& h, int fromX, int fromY, int toX, int toY) {
    h.Move(fromX, fromY);
    h.Press(fromX, fromY);
    // A stop halfway gives the editor two moves before the release, so a ghost or band drawn at
    // the first has to be taken off again at the second. From (30, 30) to (250, 190) the stop is
    // at (140, 110).
    h.Move((fromX + toX) / 2, (fromY + toY) / 2);
    h.Move(toX, toY);
    h.Release();
    // A repaint the editor merely asked for runs here; without it the pixels compared afterwards
    // could still be those from before the request.
    h.Settle();
}

// A switch wired to a NOT gate and to a junction below it, the gate wired on to a lamp further
// off; a band selects the switch, the gate and the junction, and leaves the lamp out. Points
// are in window coordinates, from the window's corner at (x, y).
struct Group {
    // Plain pointers into the circuit the harness holds: the group frees nothing, and it is of no
    // use once that harness is gone.
    LGate* Switch;
    LGate* Not;
    LGate* Lamp;
    LConnection* Junction;
    LWire* Inside;      // switch to gate: both ends move
    LWire* ToLamp;      // gate to lamp: stretches
    LWire* ToJunction;  // switch to junction: both ends move
};

// Draws a straight wire the way the user does: the wire tool, a press on one connection, a release
// on the other. The connections hold sheet coordinates, so the offsets come off here and the
// harness puts them back on.
LWire* WireUp(EditorHarness& h, const LConnection* from, const LConnection* to) {
    h.Menu(kWireKind);
    const int x = from->X - h.OffX();
    const int y = from->Y - h.OffY();
    h.Move(x, y);
    h.Press(x, y);
    h.Move(to->X - h.OffX(), to->Y - h.OffY());
    h.Release();
    h.Settle();
    // Counts on a new wire going to the end of the list. If the drag drew none, this would hand
    // back an earlier wire, which is why the fixture's own test counts three.
    return h.Circuit->Wires().back();
}

// Needs a harness in which nothing has been dropped yet, because the items are picked out of the
// editor's list of additions from index 0. Scrolling beforehand is fine: the clicks stay at the
// same window points and the group lands elsewhere on the sheet.
Group Build(EditorHarness& h) {
    h.Menu(1);
    h.Click(80, 80);
    h.Menu(21);
    h.Click(180, 80);
    h.Menu(22);
    h.Click(380, 220);
    h.Menu(kJunctionKind);
    h.Click(180, 160);
    // The additions stand in the order of the clicks above, so a change to that order must be made
    // in the indices below as well.
    const auto& added = h.Editor.UndoHistory();
    // A wrong index shows up as a null pointer, since dynamic_cast gives null for an object of
    // another type. The wires start as null and are filled in once the items they join are known.
    Group g{dynamic_cast<LGate*>(added[0]),
            dynamic_cast<LGate*>(added[1]),
            dynamic_cast<LGate*>(added[2]),
            dynamic_cast<LConnection*>(added[3]),
            nullptr,
            nullptr,
            nullptr};
    g.Inside = WireUp(h, g.Switch->Output(0), g.Not->Input(0));
    g.ToLamp = WireUp(h, g.Not->Output(0), g.Lamp->Input(0));
    // The last edit of the fixture, so a single undo straight after Build takes this wire away.
    // The switch's output now carries two wires, this one and the one to the gate.
    g.ToJunction = WireUp(h, g.Switch->Output(0), g.Junction);
    return g;
}

// The band runs from (30, 30) to (250, 190). The drops at (80, 80), (180, 80) and (180, 160) fall
// inside it, and the lamp's at (380, 220) lies outside. The first corner must be on empty sheet,
// or the press would take hold of an item instead.
void SelectGroup(EditorHarness& h) {
    Drag(h, 30, 30, 250, 190);
}

// Copies the numbers out, so a list taken before an edit keeps the old places while the items
// move. The order of the arguments is kept, and two lists compare item by item.
Places PlacesOf(std::initializer_list<const LElement*> items) {
    Places places;
    for (const LElement* item : items) {
        places.emplace_back(item->X, item->Y);
    }
    return places;
}

// Takes its list by value, so the caller's list stays as it was and can serve for several
// expectations.
Places Shifted(Places places, int dx, int dy) {
    for (auto& [x, y] : places) {
        x += dx;
        y += dy;
    }
    return places;
}

// Gives window coordinates, ready for Move and Press. The halves are whole-number divisions, so an
// odd width or height rounds towards the top left.
std::pair<int, int> Centre(const EditorHarness& h, const LGate* gate) {
    return {gate->X + gate->Width / 2 - h.OffX(), gate->Y + gate->Height / 2 - h.OffY()};
}

// The route of a wire in sheet coordinates, which the pixels follow.
struct Ends {
    // Four plain numbers, so the defaulted comparison lets a test check a whole route in one
    // expectation.
    int FirstX, FirstY, SecondX, SecondY;
    bool operator==(const Ends&) const = default;
};
// Reads the ends from the connections the wire joins. The values are copies, which keeps the old
// route at hand after the connections have moved.
Ends EndsOf(const LWire* w) {
    return {w->First->X, w->First->Y, w->Second->X, w->Second->Y};
}

// A point on the middle segment of a wire's route, in window coordinates.
std::pair<int, int> OnWire(const EditorHarness& h, const LWire* w) {
    // Halfway between the two ends, which for the unbent wires of the fixture is a point where a
    // click finds the wire.
    return {(w->First->X + w->Second->X) / 2 - h.OffX(),
            (w->First->Y + w->Second->Y) / 2 - h.OffY()};
}

}  // namespace

// The other tests lean on this: if the band took in the lamp or missed the junction, their
// expected shifts would mean nothing.
TEST(GroupMove, TheFixtureSelectsThreeItemsAndLeavesTheLampOut) {
    EditorHarness h;
    const Group g = Build(h);
    SelectGroup(h);
    ASSERT_TRUE(h.Editor.Selection().has_value());
    // The vectors are compared in order too: the elements as they were dropped, then the junction.
    EXPECT_EQ(*h.Editor.Selection(), (std::vector<LElement*>{g.Switch, g.Not, g.Junction}));
    EXPECT_EQ(h.Circuit->Wires().size(), 3u);
}

TEST(GroupMove, DragMovesTheSelectionAndItsWiresAndStretchesTheRest) {
    EditorHarness h;
    const Group g = Build(h);
    SelectGroup(h);
    const Places before = PlacesOf({g.Switch, g.Not, g.Junction});
    const Places lamp = PlacesOf({g.Lamp});
    const Ends inside = EndsOf(g.Inside);
    const Ends toJunction = EndsOf(g.ToJunction);
    const Ends toLamp = EndsOf(g.ToLamp);
    const std::size_t steps = h.Editor.History().UndoSteps();
    // Building the group may have set the flag already; cleared here, it can tell of the drag
    // alone.
    h.Modified = false;

    // Taken before the press, while the items are still at home, as the background the ghosts are
    // laid over.
    const std::vector<std::uint32_t> home = h.Expected();
    const auto [x, y] = Centre(h, g.Not);
    h.Move(x, y);
    h.Press(x, y);
    EXPECT_EQ(h.Editor.State(), esMovingSelection);
    // A first stop whose ghosts must be gone by the second, or the pixels below would show both.
    h.Move(x + 10, y + 5);
    h.Move(x + 30, y + 40);
    // The items in their normal look at home, and over them by inversion the ghosts of the
    // items and of each of their wires once, where the pointer took them.
    std::vector<std::uint32_t> ghosts = home;
    // Draws straight into the copied pixels; the last argument is the row length, here the same as
    // the width.
    RasterCanvas canvas(ghosts.data(), EditorHarness::kWidth, EditorHarness::kHeight,
                        EditorHarness::kWidth);
    // The items already hold their new places during the drag, so drawing them inverted over the
    // home picture gives the ghosts. The zero offsets are right because this harness was never
    // scrolled.
    g.Switch->Draw(canvas, 0, 0, true);
    g.Not->Draw(canvas, 0, 0, true);
    g.Junction->DrawDot(canvas, 0, 0, true);
    // Inverting twice restores the pixels, so a wire with both ends in the group would vanish if
    // it were drawn once for each end.
    for (const LWire* w : {g.Inside, g.ToLamp, g.ToJunction}) {
        w->Draw(canvas, 0, 0, true, false);
    }
    EXPECT_EQ(h.Shown(), ghosts);
    EXPECT_EQ(h.Shown(), h.Repainted());
    // Checked before the release: the sheet counts as changed as soon as the items have moved.
    EXPECT_TRUE(h.Modified);
    h.Release();
    h.Settle();

    EXPECT_EQ(PlacesOf({g.Switch, g.Not, g.Junction}), Shifted(before, 30, 40));
    EXPECT_EQ(PlacesOf({g.Lamp}), lamp);
    EXPECT_EQ(EndsOf(g.Inside), (Ends{inside.FirstX + 30, inside.FirstY + 40, inside.SecondX + 30,
                                      inside.SecondY + 40}));
    EXPECT_EQ(EndsOf(g.ToJunction), (Ends{toJunction.FirstX + 30, toJunction.FirstY + 40,
                                          toJunction.SecondX + 30, toJunction.SecondY + 40}));
    // The end at the gate goes along by (30, 40), while the end at the lamp keeps its place.
    EXPECT_EQ(EndsOf(g.ToLamp),
              (Ends{toLamp.FirstX + 30, toLamp.FirstY + 40, toLamp.SecondX, toLamp.SecondY}));
    // Still selected, and one step to take back.
    EXPECT_EQ(h.Editor.State(), esIdle);
    ASSERT_TRUE(h.Editor.Selection().has_value());
    EXPECT_EQ(h.Editor.Selection()->size(), 3u);
    // Two moves of the pointer, but one step: the history counts drags, not the stops on the way.
    EXPECT_EQ(h.Editor.History().UndoSteps(), steps + 1);
    EXPECT_EQ(h.Editor.UndoText(), "Undo Move");
    // Compared with Repainted and not with Expected, because the selection is still there and
    // Expected draws the circuit without marks.
    EXPECT_EQ(h.Shown(), h.Repainted());
    EXPECT_EQ(h.Editor.CheckInvariants(), "");

    // The next click on empty sheet ends the selection.
    h.Click(440, 300);
    EXPECT_FALSE(h.Editor.Selection().has_value());
    EXPECT_EQ(h.Shown(), h.Expected());
}

TEST(GroupMove, ATickOrAScrollDuringTheDragLeavesNoTrail) {
    EditorHarness h;
    const Group g = Build(h);
    h.SetValues(true);
    SelectGroup(h);
    const Places before = PlacesOf({g.Switch, g.Not, g.Junction});
    const auto [x, y] = Centre(h, g.Switch);
    h.Move(x, y);
    h.Press(x, y);
    h.Move(x + 20, y + 20);
    // The step redraws while ghosts lie on the sheet. Were they not lifted and laid down again
    // around it, the next move would invert pixels that no longer match and leave a trail.
    h.Step();
    h.Move(x + 25, y + 30);
    EXPECT_EQ(h.Shown(), h.Repainted()) << "step";
    h.Scroll(0, 10);
    // Scroll changes the offsets and repaints but sends no move, so the pointer is sent again at
    // the same window point. With an offset of 10 that point is y + 40 on the sheet, hence the
    // shift of (25, 40) below.
    h.Move(x + 25, y + 30);
    EXPECT_EQ(h.Shown(), h.Repainted()) << "scroll";
    h.Release();
    h.Settle();
    // The scroll moved the sheet under the pointer by ten more pixels.
    EXPECT_EQ(PlacesOf({g.Switch, g.Not, g.Junction}), Shifted(before, 25, 40));
    EXPECT_EQ(h.Shown(), h.Repainted());
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

// One way to give up a drag halfway; the name becomes the last part of the test's name.
struct GiveUpCase {
    const char* Name;
    std::function<void(EditorHarness&)> GiveUp;
};

class GroupMoveGivenUp : public testing::TestWithParam<GiveUpCase> {};

// The drag ends as if never begun: the items at home, still selected, and the sheet pixel for
// pixel as it was before the press.
TEST_P(GroupMoveGivenUp, LeavesTheSheetAsBeforeThePress) {
    EditorHarness h;
    const Group g = Build(h);
    SelectGroup(h);
    const Places home = PlacesOf({g.Switch, g.Not, g.Junction});
    // Taken with the selection on the sheet, so its marks have to come back as well as the items.
    const std::vector<std::uint32_t> before = h.Shown();
    const std::vector<std::uint8_t> bytes = h.Save();
    const std::size_t steps = h.Editor.History().UndoSteps();
    const auto [x, y] = Centre(h, g.Not);
    h.Move(x, y);
    h.Press(x, y);
    h.Move(x + 40, y + 10);
    h.Move(x + 60, y + 70);
    // Cleared after the drag has moved things, so the check further down covers both the giving up
    // and the stray release that follows it.
    h.Modified = false;

    GetParam().GiveUp(h);
    EXPECT_EQ(h.Editor.State(), esIdle);
    EXPECT_EQ(PlacesOf({g.Switch, g.Not, g.Junction}), home);
    EXPECT_EQ(h.Shown(), before);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    // The release, when it comes, ends nothing.
    h.Move(x + 80, y + 90);
    // The button is still down after the drag was given up. This release must not place the items
    // at the last pointer position or add a step.
    h.Release();
    h.Settle();
    EXPECT_FALSE(h.Modified);
    EXPECT_EQ(PlacesOf({g.Switch, g.Not, g.Junction}), home);
    EXPECT_EQ(h.Shown(), before);
    ASSERT_TRUE(h.Editor.Selection().has_value());
    EXPECT_EQ(h.Editor.Selection()->size(), 3u);
    EXPECT_EQ(h.Editor.History().UndoSteps(), steps);
    // The bytes were saved before the press, so this catches changes that neither the places nor
    // the pixels would show.
    EXPECT_EQ(h.Circuit->SaveToBytes(), bytes);
}

INSTANTIATE_TEST_SUITE_P(GroupMove, GroupMoveGivenUp,
                         testing::Values(GiveUpCase{"Esc", [](EditorHarness& h) { h.Escape(); }},
                                         GiveUpCase{"Interrupt",
                                                    [](EditorHarness& h) { h.Editor.Interrupt(); }},
                                         GiveUpCase{"Save",
                                                    [](EditorHarness& h) {
                                                        // The save runs in the middle of the drag, so the
                                                        // editor has to put the items home first.
                                                        h.Save();
                                                        // Leaves the flag down whatever SaveAside did after
                                                        // its callback, so the test goes on to judge the
                                                        // later move and release.
                                                        h.Modified = false;
                                                    }}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A press on something outside the selection ends the selection and starts a single move, so the
// three items stay while the lamp goes.
TEST(GroupMove, PressingOnAnUnselectedItemMovesOnlyIt) {
    EditorHarness h;
    const Group g = Build(h);
    SelectGroup(h);
    const Places selected = PlacesOf({g.Switch, g.Not, g.Junction});
    const auto [x, y] = Centre(h, g.Lamp);
    Drag(h, x, y, 420, 280);
    EXPECT_FALSE(h.Editor.Selection().has_value());
    EXPECT_EQ(PlacesOf({g.Switch, g.Not, g.Junction}), selected);
    // Centred on the pointer, as a single move places it.
    EXPECT_EQ(Centre(h, g.Lamp), std::make_pair(420, 280));
    EXPECT_EQ(h.Shown(), h.Expected());
}

// Click sends no move between press and release. A press on a selected item can begin a drag, but
// with no movement it must leave neither a step nor a modified sheet.
TEST(GroupMove, AClickOnASelectedItemEndsTheSelectionAndMovesNothing) {
    EditorHarness h;
    const Group g = Build(h);
    SelectGroup(h);
    const Places places = PlacesOf({g.Switch, g.Not, g.Junction, g.Lamp});
    const std::size_t steps = h.Editor.History().UndoSteps();
    h.Modified = false;
    const auto [x, y] = Centre(h, g.Not);
    h.Click(x, y);
    h.Settle();
    EXPECT_FALSE(h.Editor.Selection().has_value());
    EXPECT_EQ(h.Editor.State(), esIdle);
    EXPECT_EQ(PlacesOf({g.Switch, g.Not, g.Junction, g.Lamp}), places);
    EXPECT_FALSE(h.Modified);
    EXPECT_EQ(h.Editor.History().UndoSteps(), steps);
    EXPECT_EQ(h.Shown(), h.Expected());
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

TEST(GroupMove, ASelectionOfOneMovesAsASingleItemDoes) {
    EditorHarness h;
    const Group g = Build(h);
    // Around the junction alone.
    Drag(h, 170, 150, 195, 175);
    // Comparing the optional itself also fails, without a crash, when nothing is selected.
    ASSERT_EQ(h.Editor.Selection(), std::optional(std::vector<LElement*>{g.Junction}));
    Drag(h, 180, 160, 220, 200);
    // Unlike a group, which stays selected after its drag, a single item is let go. It is also
    // centred on the pointer, which puts the junction at exactly (220, 200).
    EXPECT_FALSE(h.Editor.Selection().has_value());
    EXPECT_EQ(PlacesOf({g.Junction}), (Places{{220, 200}}));
}

TEST(GroupMove, RunningStartsNoDragOfTheSelection) {
    EditorHarness h;
    const Group g = Build(h);
    h.ToggleRun();
    // Comes after ToggleRun, which clears the selection; the other way round there would be
    // nothing selected to drag.
    h.Editor.SelectAll();
    const Places places = PlacesOf({g.Switch, g.Not, g.Junction, g.Lamp});
    const auto [x, y] = Centre(h, g.Not);
    Drag(h, x, y, x + 50, y + 50);
    EXPECT_EQ(PlacesOf({g.Switch, g.Not, g.Junction, g.Lamp}), places);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

// One drag that asks for more than the sheet has room for, and the edges the group should then
// touch.
struct EdgeCase {
    const char* Name;
    int ScrollX, ScrollY;  // where the group is built, near which edge
    int DragX, DragY;      // the drag's shift, past the edge
    // The edges the group ends against: left, top, right, bottom.
    std::array<bool, 4> Against;
};

class GroupMoveAtTheEdge : public testing::TestWithParam<EdgeCase> {};

// The whole group stops at the sheet's edge, its items keeping their places to each other.
TEST_P(GroupMoveAtTheEdge, TheGroupStaysOnTheSheetWhole) {
    const EdgeCase& k = GetParam();
    EditorHarness h;
    // Scrolled before building, so the same window clicks drop the group close to the chosen edge.
    // With an offset of 2100 the gate's click at 180 lands at 2280 on the sheet.
    h.Scroll(k.ScrollX, k.ScrollY);
    const Group g = Build(h);
    SelectGroup(h);
    const Places before = PlacesOf({g.Switch, g.Not, g.Junction});
    const auto [x, y] = Centre(h, g.Not);
    Drag(h, x, y, x + k.DragX, y + k.DragY);

    const Places after = PlacesOf({g.Switch, g.Not, g.Junction});
    // The shift actually made is unknown beforehand, since the edge cuts it short. It is read from
    // the first item, and the comparison below holds the others to the same shift.
    const int dx = after[0].first - before[0].first;
    const int dy = after[0].second - before[0].second;
    EXPECT_EQ(after, Shifted(before, dx, dy));
    // The boxes the items must keep on the sheet: an element's picture, a junction's dot.
    int left = SheetEditor::kSheetSize;
    int top = SheetEditor::kSheetSize;
    int right = 0;
    int bottom = 0;
    for (const LGate* gate : {g.Switch, g.Not}) {
        left = std::min(left, gate->X);
        top = std::min(top, gate->Y);
        right = std::max(right, gate->X + gate->Width);
        bottom = std::max(bottom, gate->Y + gate->Height);
    }
    // The dot covers five pixels each way, from X - 2 up to but not including X + 3, so the box
    // lies unevenly around the junction's point.
    left = std::min(left, g.Junction->X - 2);
    top = std::min(top, g.Junction->Y - 2);
    right = std::max(right, g.Junction->X + 3);
    bottom = std::max(bottom, g.Junction->Y + 3);
    // In the order of Against: left, top, right, bottom. Each number is the distance still free on
    // that side, and a negative one would mean an item hangs over the edge.
    const std::array<int, 4> room = {left, top, SheetEditor::kSheetSize - right,
                                     SheetEditor::kSheetSize - bottom};
    for (std::size_t edge = 0; edge < room.size(); ++edge) {
        EXPECT_GE(room[edge], 0) << "edge " << edge;
        // Holds both ways: the group reaches the edges it was dragged against, and does not touch
        // the others.
        EXPECT_EQ(room[edge] == 0, k.Against[edge]) << "edge " << edge;
    }
    EXPECT_EQ(h.Shown(), h.Repainted());
}

INSTANTIATE_TEST_SUITE_P(
    GroupMove, GroupMoveAtTheEdge,
    testing::Values(EdgeCase{"PastTheLeft", 0, 0, -200, 20, {true, false, false, false}},
                    EdgeCase{"PastTheTop", 0, 0, 30, -150, {false, true, false, false}},
                    EdgeCase{"PastTheRight", 2100, 1000, 300, 0, {false, false, true, false}},
                    EdgeCase{
                        "PastTheBottomCorner", 2200, 2200, 250, 250, {false, false, true, true}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- Arrow keys -----------------------------------------------------------------------------

struct NudgeCase {
    // One key press and the shift it should give: one pixel plain, ten with Shift. Y grows
    // downwards, so Up has a negative DY.
    const char* Name;
    int Key;
    bool Shift;
    int DX, DY;
};

class Nudge : public testing::TestWithParam<NudgeCase> {};

TEST_P(Nudge, MovesTheSelectionAndIsOneEdit) {
    const NudgeCase& k = GetParam();
    EditorHarness h;
    const Group g = Build(h);
    SelectGroup(h);
    const Places before = PlacesOf({g.Switch, g.Not, g.Junction});
    const Places lamp = PlacesOf({g.Lamp});
    const std::vector<std::uint8_t> bytes = h.Save();
    const std::size_t steps = h.Editor.History().UndoSteps();

    // True means the editor used the key; false would leave it to the window.
    EXPECT_TRUE(h.Editor.Key(k.Key, k.Shift));
    EXPECT_EQ(PlacesOf({g.Switch, g.Not, g.Junction}), Shifted(before, k.DX, k.DY));
    EXPECT_EQ(PlacesOf({g.Lamp}), lamp);
    // The wire to the lamp must still start at the gate's output, though the lamp itself stayed
    // behind.
    EXPECT_EQ(g.ToLamp->First->X, g.Not->Output(0)->X);
    EXPECT_TRUE(h.Modified);
    EXPECT_EQ(h.Editor.History().UndoSteps(), steps + 1);
    EXPECT_EQ(h.Editor.UndoText(), "Undo Move");
    EXPECT_EQ(h.Editor.Selection()->size(), 3u);
    EXPECT_EQ(h.Shown(), h.Repainted());

    // A second press is a step of its own.
    EXPECT_TRUE(h.Editor.Key(k.Key, k.Shift));
    // Both shifts are counted from the start, so two presses of Shift and Right make 20.
    EXPECT_EQ(PlacesOf({g.Switch, g.Not, g.Junction}), Shifted(before, 2 * k.DX, 2 * k.DY));
    EXPECT_EQ(h.Editor.History().UndoSteps(), steps + 2);
    h.Editor.Undo();
    h.Editor.Undo();
    // Two undos for two presses bring back the bytes saved before the first.
    EXPECT_EQ(h.Save(), bytes);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
}

INSTANTIATE_TEST_SUITE_P(GroupMove, Nudge,
                         testing::Values(NudgeCase{"Left", skLeft, false, -1, 0},
                                         NudgeCase{"Right", skRight, false, 1, 0},
                                         NudgeCase{"Up", skUp, false, 0, -1},
                                         NudgeCase{"Down", skDown, false, 0, 1},
                                         NudgeCase{"ShiftLeft", skLeft, true, -10, 0},
                                         NudgeCase{"ShiftRight", skRight, true, 10, 0},
                                         NudgeCase{"ShiftUp", skUp, true, 0, -10},
                                         NudgeCase{"ShiftDown", skDown, true, 0, 10}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(GroupMove, ArrowsWithoutASelectionAreLeftToTheWindow) {
    EditorHarness h;
    const Group g = Build(h);
    const std::vector<std::uint8_t> bytes = h.Circuit->SaveToBytes();
    // Nothing is selected, so the key is refused and the window is free to use it, for instance to
    // scroll.
    EXPECT_FALSE(h.Editor.Key(skRight));
    // A click on a wire selects no element or junction.
    const auto [wx, wy] = OnWire(h, g.ToLamp);
    h.Click(wx, wy);
    ASSERT_EQ(h.Editor.SelectedWire(), g.ToLamp);
    // A selected wire is kept apart from the selection of elements and junctions, and the arrows
    // act on the latter.
    EXPECT_FALSE(h.Editor.Key(skDown, true));
    // In the middle of a drag, too.
    SelectGroup(h);
    const auto [x, y] = Centre(h, g.Not);
    h.Move(x, y);
    h.Press(x, y);
    // Refused from the press on, before the pointer has moved; the same is asked again below once
    // the drag is under way.
    EXPECT_FALSE(h.Editor.Key(skLeft));
    h.Move(x + 5, y + 5);
    EXPECT_FALSE(h.Editor.Key(skLeft));
    // Given up before the release, so the drag leaves no change and the bytes can be compared with
    // those from the start.
    h.Escape();
    h.Release();
    EXPECT_EQ(h.Circuit->SaveToBytes(), bytes);
    // Other keys that type nothing go by.
    EXPECT_FALSE(h.Editor.Key(skDown + 1));
    EXPECT_EQ(h.Circuit->SaveToBytes(), bytes);
}

TEST(GroupMove, NudgesStopAtTheEdgeWithTheGroupWhole) {
    EditorHarness h;
    const Group g = Build(h);
    SelectGroup(h);
    // The switch is the leftmost item; ten steps of ten take it to the edge and no further.
    const int room = g.Switch->X;
    // Ten presses of ten ask for 100 pixels, so the room must be less for the edge to come into
    // play. With 63 to go, six presses would move 10, the seventh 3 and the rest nothing.
    ASSERT_LT(room, 100);
    const Places before = PlacesOf({g.Switch, g.Not, g.Junction});
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(h.Editor.Key(skLeft, true));
    }
    EXPECT_EQ(PlacesOf({g.Switch, g.Not, g.Junction}), Shifted(before, -room, 0));
    const std::size_t steps = h.Editor.History().UndoSteps();
    EXPECT_TRUE(h.Editor.Key(skLeft));
    // At the edge the key still counts as used, but a nudge that moves nothing leaves no empty
    // step to undo.
    EXPECT_EQ(h.Editor.History().UndoSteps(), steps);
    EXPECT_EQ(h.Shown(), h.Repainted());
}

// A file may hold an item past the sheet's edge: the group may bring it closer, never further.
TEST(GroupMove, AnItemPastTheEdgeGoesNoFurther) {
    EditorHarness h;
    // Beyond the edge, as a file may hold it.
    LGate* far = h.Circuit->NewNotGate();
    // Placed on the circuit directly, because a click in the window could not put it there.
    far->Place(SheetEditor::kSheetSize + 40, 100, false);
    const Group g = Build(h);
    h.Editor.SelectAll();
    const Places before = PlacesOf({g.Switch, far});
    EXPECT_TRUE(h.Editor.Key(skRight, true));
    // Going right would take the far gate further out, so the whole group stays, even though the
    // switch has plenty of room.
    EXPECT_EQ(PlacesOf({g.Switch, far}), before);
    EXPECT_TRUE(h.Editor.Key(skLeft, true));
    // Going left is allowed although the far gate is still outside: it goes from 40 past the edge
    // to 30 past it.
    EXPECT_EQ(PlacesOf({g.Switch, far}), Shifted(before, -10, 0));
    EXPECT_TRUE(h.Editor.Key(skDown));
    EXPECT_EQ(PlacesOf({g.Switch, far}), Shifted(before, -10, 1));
    // Dragged past the right edge, it stays where it was across.
    const auto [x, y] = Centre(h, g.Not);
    Drag(h, x, y, x + 200, y + 20);
    // Across, the drag's 200 is cut to nothing and the -10 remains; down, its 20 adds to the 1
    // from the key, giving 21. The two directions are limited separately.
    EXPECT_EQ(PlacesOf({g.Switch, far}), Shifted(before, -10, 21));
}

TEST(GroupMove, NudgesWorkWhileRunning) {
    EditorHarness h;
    const Group g = Build(h);
    h.ToggleRun();
    // Selected after the start of the run, since ToggleRun clears the selection. Unlike a drag,
    // which is refused while running, the keys do move the items.
    h.Editor.SelectAll();
    const Places before = PlacesOf({g.Switch, g.Not, g.Junction, g.Lamp});
    EXPECT_TRUE(h.Editor.Key(skDown, true));
    EXPECT_EQ(PlacesOf({g.Switch, g.Not, g.Junction, g.Lamp}), Shifted(before, 0, 10));
    EXPECT_EQ(h.Editor.UndoText(), "Undo Move");
    EXPECT_EQ(h.Shown(), h.Repainted());
}

// ---- One wire -------------------------------------------------------------------------------

TEST(WireSelection, AClickOnAWireSelectsItAndDeleteRemovesOnlyIt) {
    EditorHarness h;
    const Group g = Build(h);
    const std::size_t gates = h.Circuit->Gates().size();
    const std::vector<std::uint8_t> bytes = h.Save();
    const auto [x, y] = OnWire(h, g.ToLamp);
    h.Click(x, y);
    EXPECT_EQ(h.Editor.SelectedWire(), g.ToLamp);
    EXPECT_FALSE(h.Editor.Selection().has_value());
    // Marked on the sheet, the way a repaint marks it.
    EXPECT_NE(h.Shown(), h.Expected());
    EXPECT_EQ(h.Shown(), h.Repainted());
    // Selecting is no edit, so the sheet must not ask to be saved because of it.
    EXPECT_FALSE(h.Modified);

    // The answer has to be queued before the command: with an empty script the harness answers No
    // and the wire would stay.
    h.Answers.push_back(true);
    h.Editor.DeleteSelection();
    EXPECT_EQ(h.Editor.SelectedWire(), nullptr);
    EXPECT_EQ(h.Circuit->Wires().size(), 2u);
    EXPECT_EQ(h.Circuit->Gates().size(), gates);
    // The gate's output had the deleted wire alone, while the switch's still has its two: the wire
    // is taken off the connection it hung on, and others are left as they were.
    EXPECT_EQ(g.Not->Output(0)->Wires().size(), 0u);
    EXPECT_EQ(g.Switch->Output(0)->Wires().size(), 2u);
    EXPECT_EQ(h.Editor.UndoText(), "Undo Delete");
    EXPECT_TRUE(h.Modified);
    EXPECT_EQ(h.Shown(), h.Expected());
    EXPECT_EQ(h.Editor.CheckInvariants(), "");

    h.Editor.Undo();
    EXPECT_EQ(h.Save(), bytes);
    // The wire comes back without its mark, so the sheet equals the plain circuit.
    EXPECT_EQ(h.Shown(), h.Expected());
}

TEST(WireSelection, AnsweringNoKeepsTheWireSelected) {
    EditorHarness h;
    const Group g = Build(h);
    const auto [x, y] = OnWire(h, g.Inside);
    h.Click(x, y);
    ASSERT_EQ(h.Editor.SelectedWire(), g.Inside);
    h.Answers.push_back(false);
    h.Editor.DeleteSelection();
    EXPECT_EQ(h.Editor.SelectedWire(), g.Inside);
    EXPECT_EQ(h.Circuit->Wires().size(), 3u);
    // The mark has to survive the question as well, so the sheet is compared with a repaint that
    // includes it.
    EXPECT_EQ(h.Shown(), h.Repainted());
}

// One action that should end the selection of a wire. It gets the group too, as some actions need
// an item to aim at.
struct WireClickCase {
    const char* Name;
    std::function<void(EditorHarness&, const Group&)> Then;
};

class WireSelectionEnds : public testing::TestWithParam<WireClickCase> {};

// Whatever ends the selection of a wire takes its mark off the sheet.
TEST_P(WireSelectionEnds, TakingItsMarkAway) {
    EditorHarness h;
    const Group g = Build(h);
    // The wire to the junction is the last thing Build makes, so the two undo cases remove the
    // very wire that is selected, and the editor must not keep pointing to it.
    const auto [x, y] = OnWire(h, g.ToJunction);
    h.Click(x, y);
    ASSERT_EQ(h.Editor.SelectedWire(), g.ToJunction);
    GetParam().Then(h, g);
    h.Settle();
    EXPECT_EQ(h.Editor.SelectedWire(), nullptr);
    EXPECT_EQ(h.Editor.CheckInvariants(), "");
    EXPECT_EQ(h.Shown(), h.Repainted());
    // Selecting everything puts other marks on the sheet, which Expected does not draw. The plain
    // comparison is kept for the cases that leave nothing selected.
    if (!h.Editor.Selection()) {
        EXPECT_EQ(h.Shown(), h.Expected());
    }
}

INSTANTIATE_TEST_SUITE_P(
    WireSelection, WireSelectionEnds,
    testing::Values(WireClickCase{"AClickOnEmptySheet",
                                  [](EditorHarness& h, const Group&) { h.Click(440, 30); }},
                    WireClickCase{"SelectAll",
                                  [](EditorHarness& h, const Group&) { h.Editor.SelectAll(); }},
                    WireClickCase{"RightPressOnAnElement",
                                  [](EditorHarness& h, const Group& g) {
                                      const auto [x, y] = Centre(h, g.Lamp);
                                      // No menu choice is queued, so the menu closes unchosen; the
                                      // press itself is what ends the wire's selection.
                                      h.Press(x, y, false);
                                      h.Release(false);
                                  }},
                    WireClickCase{"UndoAddTakesTheWire",
                                  [](EditorHarness& h, const Group&) { h.Editor.UndoAdd(); }},
                    WireClickCase{"Undo", [](EditorHarness& h, const Group&) { h.Editor.Undo(); }},
                    WireClickCase{"AClickOnAnotherWireThenOnEmptySheet",
                                  [](EditorHarness& h, const Group& g) {
                                      const auto [x, y] = OnWire(h, g.ToLamp);
                                      h.Click(x, y);
                                      // The selection passes straight from one wire to the other,
                                      // and the last click then ends it.
                                      EXPECT_EQ(h.Editor.SelectedWire(), g.ToLamp);
                                      h.Click(440, 30);
                                  }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WireSelection, OnlyAClickOnAWireSelectsIt) {
    EditorHarness h;
    const Group g = Build(h);
    // A click on empty sheet gives an empty band, as before.
    h.Click(440, 30);
    EXPECT_EQ(h.Editor.SelectedWire(), nullptr);
    EXPECT_FALSE(h.Editor.Selection().has_value());
    EXPECT_EQ(h.Shown(), h.Expected());
    // A band dragged across a wire that holds nothing selects nothing either.
    const auto [x, y] = OnWire(h, g.ToLamp);
    // Starts 20 pixels off the wire's point, on empty sheet, so the press opens a band. The wire
    // crosses it, but no element or junction lies inside.
    Drag(h, x - 20, y - 20, x + 20, y + 20);
    EXPECT_EQ(h.Editor.SelectedWire(), nullptr);
    EXPECT_FALSE(h.Editor.Selection().has_value());
    // A hand that shakes a pixel or two still clicks.
    Drag(h, x, y, x + 2, y - 2);
    EXPECT_EQ(h.Editor.SelectedWire(), g.ToLamp);
    EXPECT_EQ(h.Shown(), h.Repainted());
}

TEST(WireSelection, TheValueDisplayAndStepsKeepTheMark) {
    EditorHarness h;
    const Group g = Build(h);
    // Queued for the right press below, which opens the menu on the switch. Flipping it gives the
    // step a new value to carry along the wires.
    h.Choices.push_back(pcFlipSwitch);
    const auto [sx, sy] = Centre(h, g.Switch);
    h.Press(sx, sy, false);
    h.Release(false);
    h.SetValues(true);
    const auto [x, y] = OnWire(h, g.ToJunction);
    h.Click(x, y);
    ASSERT_EQ(h.Editor.SelectedWire(), g.ToJunction);
    EXPECT_EQ(h.Shown(), h.Repainted()) << "click";
    h.Step();
    EXPECT_EQ(h.Shown(), h.Repainted()) << "step";
    // Turning the values off redraws the circuit while the wire is marked, and the mark must be
    // there afterwards.
    h.SetValues(false);
    EXPECT_EQ(h.Shown(), h.Repainted()) << "values off";
}

// ---- Undo of each new edit ------------------------------------------------------------------

struct NewEditCase {
    // Also used to build the expected undo text, so "Move" must come out as "Undo Move". Several
    // cases may share a name.
    const char* Name;  // as the menu names it
    std::function<void(EditorHarness&, const Group&)> Edit;
};

TEST(GroupMoveUndo, EachEditIsTakenBackAndMadeAgainByteForByte) {
    // Every case makes its own selection, since each runs on a newly built group with nothing
    // selected.
    const NewEditCase edits[] = {
        {"Move",
         [](EditorHarness& h, const Group& g) {
             SelectGroup(h);
             const auto [x, y] = Centre(h, g.Switch);
             Drag(h, x, y, x + 70, y + 25);
         }},
        {"Move",
         [](EditorHarness& h, const Group&) {
             SelectGroup(h);
             h.Editor.Key(skUp);
         }},
        {"Move",
         [](EditorHarness& h, const Group&) {
             h.Editor.SelectAll();
             h.Editor.Key(skRight, true);
         }},
        {"Delete",
         [](EditorHarness& h, const Group& g) {
             const auto [x, y] = OnWire(h, g.Inside);
             h.Click(x, y);
             h.Answers.push_back(true);
             h.Editor.DeleteSelection();
         }},
    };
    for (const NewEditCase& edit : edits) {
        SCOPED_TRACE(edit.Name);
        EditorHarness h;
        const Group g = Build(h);
        const std::vector<std::uint8_t> before = h.Save();
        const std::size_t steps = h.Editor.History().UndoSteps();
        edit.Edit(h, g);
        h.Settle();
        // Not taken with Save, which would clear the modified flag before it is checked below.
        const std::vector<std::uint8_t> after = h.Circuit->SaveToBytes();
        // Stops here if the edit did nothing; otherwise undo and redo could pass by comparing
        // equal bytes.
        ASSERT_NE(before, after);
        ASSERT_EQ(h.Editor.History().UndoSteps(), steps + 1);
        EXPECT_EQ(h.Editor.UndoText(), std::string("Undo ") + edit.Name);
        EXPECT_TRUE(h.Modified);

        h.Editor.Undo();
        EXPECT_EQ(h.Save(), before);
        EXPECT_FALSE(h.Modified);
        EXPECT_EQ(h.Editor.CheckInvariants(), "");
        EXPECT_EQ(h.Shown(), h.Expected());
        h.Editor.Redo();
        // Redo has to give the state after the edit exactly, identifiers and all that the file
        // holds, not just the same places.
        EXPECT_EQ(h.Circuit->SaveToBytes(), after);
        EXPECT_EQ(h.Editor.CheckInvariants(), "");
        EXPECT_EQ(h.Shown(), h.Expected());
    }
}

// Undo of a move puts back the state the move began from. A clock that ticked during the drag
// changed more than the places, and its state comes back too; one that ticked before the move
// keeps its state.
TEST(GroupMoveUndo, ATickDuringTheMoveIsTakenBackWithItAndOneBeforeIsNot) {
    for (const bool during : {true, false}) {
        SCOPED_TRACE(during ? "tick during the drag" : "tick before an arrow key");
        EditorHarness h;
        const Group g = Build(h);
        h.Menu(2);
        // The clock is dropped at (380, 80), outside the band, so it is neither selected nor moved
        // and just its state can change.
        h.Click(380, 80);
        SelectGroup(h);
        std::vector<std::uint8_t> before = h.Circuit->SaveToBytes();
        if (during) {
            const auto [x, y] = Centre(h, g.Switch);
            h.Move(x, y);
            h.Press(x, y);
            h.Move(x + 20, y + 20);
            // Falls between two moves, after the bytes in before were taken, so the undo has to
            // take back the tick along with the shift.
            h.Tick();
            h.Move(x + 30, y + 25);
            h.Release();
        } else {
            h.Tick();
            // Taken again after the tick: the undo of the arrow key must stop at this state and
            // not go back to the clock as it was before.
            before = h.Circuit->SaveToBytes();
            h.Editor.Key(skDown);
        }
        h.Settle();
        const std::vector<std::uint8_t> after = h.Circuit->SaveToBytes();
        ASSERT_NE(after, before);
        h.Editor.Undo();
        EXPECT_EQ(h.Circuit->SaveToBytes(), before);
        EXPECT_EQ(h.Shown(), h.Expected());
        h.Editor.Redo();
        // Redo brings back the places and, in the first case, the clock's ticked state with them.
        EXPECT_EQ(h.Circuit->SaveToBytes(), after);
        EXPECT_EQ(h.Shown(), h.Expected());
        EXPECT_EQ(h.Editor.CheckInvariants(), "");
    }
}
