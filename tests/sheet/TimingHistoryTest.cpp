// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimingHistoryTest.h"

#include <QMenu>
#include <sstream>
#include <utility>

#include "EditingFixture.h"
#include "elements/AndGate.h"
#include "elements/ClockGate.h"
#include "elements/OutputGate.h"
#include "sheet/TimingHistory.h"

namespace {

QStringList Names(const ww::TimingHistory& h) {
    QStringList names;
    for (std::size_t i = 0; i < h.TraceCount(); ++i) {
        names << QString::fromStdString(h.TraceName(i));
    }
    return names;
}

// One trace's levels over the kept ticks: "0", "1", "Z", or "x" for none recorded.
QString Levels(const ww::TimingHistory& h, const QString& name) {
    QString levels;
    for (std::size_t i = 0; i < h.TraceCount(); ++i) {
        if (QString::fromStdString(h.TraceName(i)) == name) {
            for (std::uint64_t t = h.FirstTick(); t < h.EndTick(); ++t) {
                levels += QStringLiteral("01Zx").at(h.At(i, t));
            }
        }
    }
    return levels;
}

// A band drawn just around the element selects it alone.
void SelectOnly(const EditingSheet& f, const LGate& element) {
    const QPoint corner(element.X - 5, element.Y - 5);
    f.Drag(corner, corner + QPoint(element.Width + 10, element.Height + 10));
}

// A clock dropped and wired to a lamp dropped beside it.
std::pair<LClockGate*, LOutputGate*> ClockToLamp(EditingSheet& f) {
    auto* clock = f.Drop<LClockGate>(2, QPoint(60, 60));
    auto* lamp = f.Drop<LOutputGate>(22, QPoint(200, 60));
    if (clock != nullptr && lamp != nullptr) {
        f.Wire(At(clock->Output(0), *f.Sheet), At(lamp->Input(0), *f.Sheet));
    }
    return {clock, lamp};
}

QString Name(char prefix, const LElement* item) {
    return QLatin1Char(prefix) + QString::number(item->ID);
}

}  // namespace

// Items the traces read may go at any time: by Delete Selection, by Clear Circuit, which
// replaces the whole circuit, or with their element. Each tick after reads only what is there.
void TimingHistoryTest::tracesFollowTheEditsOfTheCircuit() {
    EditingSheet f;
    ww::TimingHistory& h = f.Sheet->Timing;
    const auto [clock, lamp] = ClockToLamp(f);
    QVERIFY(clock != nullptr && lamp != nullptr);
    auto* gate = f.Drop<LAndGate>(3, QPoint(200, 200));
    QVERIFY(gate != nullptr);
    h.Start(f.Circuit());
    QVERIFY(h.AddConnection(f.Circuit(), *gate->Output(0)));
    QVERIFY(!h.AddConnection(f.Circuit(), *gate->Output(0)));
    const QString clockName = Name('C', clock);
    const QString lampName = Name('L', lamp);
    const QString gateName = Name('N', gate->Output(0));
    QCOMPARE(Names(h), QStringList({clockName, lampName, gateName}));
    f.Sheet->StepCircuit();
    f.Sheet->StepCircuit();
    QCOMPARE(Levels(h, clockName), QStringLiteral("010"));
    QCOMPARE(Levels(h, lampName), QStringLiteral("010"));
    // Added after tick 0.
    QCOMPARE(Levels(h, gateName), QStringLiteral("xZZ"));

    // A lamp placed later has no values before it.
    auto* second = f.Drop<LOutputGate>(22, QPoint(300, 200));
    QVERIFY(second != nullptr);
    f.Sheet->StepCircuit();
    QCOMPARE(Names(h), QStringList({clockName, lampName, Name('L', second), gateName}));
    QCOMPARE(Levels(h, Name('L', second)), QStringLiteral("xxxZ"));

    // The gate goes, with its trace; then a lamp goes and another comes before the next tick.
    SelectOnly(f, *gate);
    f.Host.Prompts.Answers.push_back(true);
    f.Sheet->DeleteSelection();
    f.Sheet->StepCircuit();
    QCOMPARE(Names(h), QStringList({clockName, lampName, Name('L', second)}));
    SelectOnly(f, *lamp);
    f.Host.Prompts.Answers.push_back(true);
    f.Sheet->DeleteSelection();
    auto* third = f.Drop<LOutputGate>(22, QPoint(300, 300));
    QVERIFY(third != nullptr);
    f.Sheet->StepCircuit();
    QCOMPARE(Names(h), QStringList({clockName, Name('L', second), Name('L', third)}));
    QCOMPARE(Levels(h, clockName), QStringLiteral("010101"));

    // A new circuit in the old one's place.
    f.Host.Prompts.Answers.push_back(true);
    f.Sheet->ClearCircuit();
    f.Sheet->StepCircuit();
    QCOMPARE(Names(h), QStringList());
    auto* fresh = f.Drop<LClockGate>(2, QPoint(60, 60));
    QVERIFY(fresh != nullptr);
    f.Sheet->StepCircuit();
    f.Sheet->StepCircuit();
    QCOMPARE(Levels(h, Name('C', fresh)), QStringLiteral("xxxxxxx10"));
    // The sheet still hears of removals itself.
    f.Sheet->UndoAdd();
    QCOMPARE(f.Sheet->Editor().UndoHistory().size(), std::size_t{0});
    f.Sheet->StepCircuit();
    QCOMPARE(Names(h), QStringList());
    QCOMPARE(CheckSheet(*f.Sheet), std::string());
}

// Undo brings the cleared circuit itself back, and Redo the empty one: each tick reads the
// circuit the sheet shows.
void TimingHistoryTest::tracesFollowAClearAndItsUndo() {
    EditingSheet f;
    ww::TimingHistory& h = f.Sheet->Timing;
    const auto [clock, lamp] = ClockToLamp(f);
    QVERIFY(clock != nullptr && lamp != nullptr);
    const QString clockName = Name('C', clock);
    const QString lampName = Name('L', lamp);
    h.Start(f.Circuit());
    f.Sheet->StepCircuit();
    f.Host.Prompts.Answers.push_back(true);
    f.Sheet->ClearCircuit();
    f.Sheet->StepCircuit();
    QCOMPARE(Names(h), QStringList());
    f.Sheet->Undo();
    f.Sheet->StepCircuit();
    f.Sheet->StepCircuit();
    QCOMPARE(Names(h), QStringList({clockName, lampName}));
    // Gone with the circuit, the traces start again when it is back.
    QCOMPARE(Levels(h, clockName), QStringLiteral("xxx01"));
    QCOMPARE(Levels(h, lampName), QStringLiteral("xxx01"));
    f.Sheet->Redo();
    f.Sheet->StepCircuit();
    QCOMPARE(Names(h), QStringList());
    QCOMPARE(CheckSheet(*f.Sheet), std::string());
}

void TimingHistoryTest::historyKeepsTheLastTicks() {
    EditingSheet f;
    LCircuit& c = f.Circuit();
    LClockGate* clock = c.NewClock();
    clock->Place(30, 30, false);
    ww::TimingHistory& h = f.Sheet->Timing;
    // Nothing before the start.
    h.Record(c);
    QCOMPARE(h.EndTick(), std::uint64_t{0});
    h.Start(c);
    constexpr std::uint64_t kOver = 10;
    for (std::uint64_t t = 1; t <= ww::TimingHistory::kTicksKept + kOver; ++t) {
        c.AdvanceClocks();
        c.PropagateFromClocks();
        h.Record(c);
    }
    QCOMPARE(h.FirstTick(), kOver + 1);
    QCOMPARE(h.EndTick(), ww::TimingHistory::kTicksKept + kOver + 1);
    QCOMPARE(h.At(0, kOver), ww::TimingHistory::NotRecorded);
    // The clock is high at odd ticks, also where the storage wraps round.
    for (std::uint64_t t : {kOver + 1, kOver + 2, ww::TimingHistory::kTicksKept - 1,
                            ww::TimingHistory::kTicksKept, ww::TimingHistory::kTicksKept + kOver}) {
        QCOMPARE(h.At(0, t), t % 2 == 1 ? ww::TimingHistory::High : ww::TimingHistory::Low);
    }
    std::ostringstream dump;
    h.WriteVcd(dump, "v");
    QVERIFY(dump.str().find("#11\n$dumpvars\nb1011 !\n1\"\n$end\n#12\nb1100 !\n0\"\n") !=
            std::string::npos);

    h.Clear(c);
    QCOMPARE(h.FirstTick(), std::uint64_t{0});
    QCOMPARE(h.EndTick(), std::uint64_t{1});
    QCOMPARE(h.At(0, 0), ww::TimingHistory::Low);
}

void TimingHistoryTest::popupAddsOutputsOnlyWhileTheDiagramIsOpen() {
    EditingSheet f;
    auto* gate = f.Drop<LAndGate>(3, QPoint(100, 100));
    auto* lamp = f.Drop<LOutputGate>(22, QPoint(300, 100));
    QVERIFY(gate != nullptr && lamp != nullptr);
    const auto offered = [&f](const LGate* element) {
        QStringList seen;
        WhenOpen(true, [&seen](QWidget* menu) {
            seen = Captions(menu);
            menu->close();
        });
        f.Click(Centre(element, *f.Sheet), Qt::RightButton);
        return seen;
    };
    QCOMPARE(offered(gate), QStringList({"&Add Label"}));
    f.Sheet->Timing.DiagramOpen = true;
    QCOMPARE(offered(gate), QStringList({"&Add Label", "-", "Add to &Timing Diagram"}));
    // A lamp has no output to add.
    QCOMPARE(offered(lamp), QStringList({"&Add Label"}));

    WhenOpen(true, [](QWidget* menu) { Choose(menu, "AddToTimingDiagram"); });
    f.Click(Centre(gate, *f.Sheet), Qt::RightButton);
    QCOMPARE(Names(f.Sheet->Timing), QStringList({Name('L', lamp), Name('N', gate->Output(0))}));
    QCOMPARE(f.Sheet->Editor().PopupChoice(), pcNone);
    QCOMPARE(CheckSheet(*f.Sheet), std::string());
}
