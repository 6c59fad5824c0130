// SPDX-License-Identifier: GPL-3.0-or-later
// An edit and its Undo on a large sheet, through the editor as the window drives it. Run by hand:
//   build/bench/ww_editor_bench
#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "elements/Kinds.h"
#include "elements/NotGate.h"
#include "elements/SwitchGate.h"
#include "model/RasterCanvas.h"
#include "sheet/SheetEditor.h"

namespace {

// The window's part, answering Yes; the sheet is a raster the size of a window.
class BenchHost : public EditorHost {
  public:
    std::unique_ptr<LCircuit> Circuit = std::make_unique<LCircuit>();
    SheetEditor Editor{*this, *Circuit};
    RasterImage Sheet{800, 600};
    std::optional<ClipboardCircuit> Clipboard;

    Canvas& SheetCanvas() override { return Sheet.Canvas(); }
    int OffX() const override { return 0; }
    int OffY() const override { return 0; }
    bool ValuesShown() const override { return false; }
    void SetCrossPointer(bool) override {}
    void SetStatusText(const std::string&) override {}
    void MarkModified() override {}
    void ClearModified() override {}
    void HistoryChanged() override {}
    void Repaint() override {
        Sheet.Canvas().Fill(rgb::White);
        Editor.DrawUnderEdit(Sheet.Canvas());
    }
    void RequestRepaint() override {}
    TPopupChoice ChoosePopupItem(const PopupItems&, int, int) override { return pcNone; }
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    std::optional<std::string> AskLabel(const std::string&) override { return std::nullopt; }
    void EditStorage(LGate&) override {}
    int SelectedElementKind() const override { return 0; }
    void SetSelectedElementKind(int) override {}
    bool WireButtonDown() const override { return false; }
    std::optional<std::pair<int, int>> PointerOnSheet() const override { return std::nullopt; }
    void PutOnClipboard(const ClipboardCircuit& clip) override { Clipboard = clip; }
    std::optional<ClipboardCircuit> ClipboardContents() const override { return Clipboard; }
    void SelectionChanged() override {}
    std::unique_ptr<LCircuit> SwapCircuit(std::unique_ptr<LCircuit> next) override {
        std::swap(Circuit, next);
        return next;
    }
};

// The run counts only if it ended with the edit undone, ready to be made again.
void ExpectRedo(benchmark::State& state, const BenchHost& host, const char* redo,
                const char* otherwise) {
    if (host.Editor.RedoText() != redo) {
        state.SkipWithError(otherwise);
    }
}

// 1,000 chains of a switch and 99 NOT gates: 100,000 elements and as many wires, laid out in
// rows beyond the window but for the first; with a smaller pitch, overlapping, within the sheet.
std::unique_ptr<BenchHost> LargeSheet(int across = 60, int down = 40) {
    auto host = std::make_unique<BenchHost>();
    LCircuit& c = *host->Circuit;
    for (int chain = 0; chain < 1000; ++chain) {
        const int y = 40 + chain * down;
        LGate* prev = c.NewSwitch();
        prev->Place(20, y, true);
        for (int i = 1; i < 100; ++i) {
            LGate* n = c.NewNotGate();
            n->Place(20 + i * across, y, true);
            c.NewWire(prev->Output(0), n->Input(0));
            prev = n;
        }
    }
    c.PropagateFromSwitches();
    return host;
}

// A band around the sixth element selects it alone.
void SelectSixthElement(BenchHost& host) {
    const LGate* gate = *std::next(host.Circuit->Gates().begin(), 5);
    const int x = gate->X + gate->Width / 2;
    const int y = gate->Y + gate->Height / 2;
    host.Editor.Move(x - 25, y - 25);
    host.Editor.Press(true, x - 25, y - 25);
    host.Editor.Move(x + 25, y + 25);
    host.Editor.Release(true);
}

// A wire drawn from an element of the first chain to one of the second.
void DrawWireAcrossChains(BenchHost& host) {
    const LConnection* out = (*std::next(host.Circuit->Gates().begin(), 2))->Output(0);
    const LConnection* in = (*std::next(host.Circuit->Gates().begin(), 103))->Input(0);
    host.Editor.BeginPlacement(kWireKind);
    host.Editor.Move(out->X, out->Y);
    host.Editor.Press(true, out->X, out->Y);
    host.Editor.Move(in->X, in->Y);
    host.Editor.Release(true);
}

// Moving one element by the pointer, then Edit > Undo.
void BM_MoveThenUndo(benchmark::State& state) {
    const auto host = LargeSheet();
    const LGate* gate = *std::next(host->Circuit->Gates().begin(), 3);
    const int x = gate->X + gate->Width / 2;
    const int y = gate->Y + gate->Height / 2;
    for (auto _ : state) {
        host->Editor.Move(x, y);
        host->Editor.Press(true, x, y);
        host->Editor.Move(x + 7, y + 30);
        host->Editor.Release(true);
        host->Editor.Undo();
    }
    state.counters["undo steps"] = static_cast<double>(host->Editor.History().UndoSteps());
    state.counters["history MB"] = static_cast<double>(host->Editor.History().Bytes()) / 1e6;
}
BENCHMARK(BM_MoveThenUndo)->Unit(benchmark::kMillisecond);

// Delete Selection of one element, then Undo, then Redo.
void BM_DeleteUndoRedo(benchmark::State& state) {
    const auto host = LargeSheet();
    host->Editor.SelectAll();
    host->Editor.ClearSelection();
    for (auto _ : state) {
        SelectSixthElement(*host);
        host->Editor.DeleteSelection();
        host->Editor.Undo();
        host->Editor.Redo();
        host->Editor.Undo();
    }
}
BENCHMARK(BM_DeleteUndoRedo)->Unit(benchmark::kMillisecond);

// An edit and its Undo alone, for each kind of edit that makes or removes items: Delete
// Selection of one element, and a wire drawn between two elements.
void BM_DeleteThenUndo(benchmark::State& state) {
    const auto host = LargeSheet();
    for (auto _ : state) {
        SelectSixthElement(*host);
        host->Editor.DeleteSelection();
        host->Editor.Undo();
    }
    ExpectRedo(state, *host, "Redo Delete", "nothing was deleted");
}
BENCHMARK(BM_DeleteThenUndo)->Unit(benchmark::kMillisecond);

void BM_WireThenUndo(benchmark::State& state) {
    const auto host = LargeSheet();
    for (auto _ : state) {
        DrawWireAcrossChains(*host);
        host->Editor.Undo();
    }
    ExpectRedo(state, *host, "Redo Wire", "no wire was drawn");
}
BENCHMARK(BM_WireThenUndo)->Unit(benchmark::kMillisecond);

// The file of the whole sheet with where each record lies, as an edit saves it when it ends.
void BM_SaveImage(benchmark::State& state) {
    const auto host = LargeSheet();
    CircuitImage image;
    for (auto _ : state) {
        host->Circuit->SaveImage(image, nullptr, nullptr);
        benchmark::DoNotOptimize(image.Bytes.data());
    }
}
BENCHMARK(BM_SaveImage)->Unit(benchmark::kMillisecond);

// Select All and Copy: the whole sheet written as a circuit of its own.
void BM_CopyEverything(benchmark::State& state) {
    const auto host = LargeSheet();
    host->Editor.SelectAll();
    for (auto _ : state) {
        host->Editor.Copy();
    }
    state.counters["clipboard MB"] = static_cast<double>(host->Clipboard->Bytes.size()) / 1e6;
}
BENCHMARK(BM_CopyEverything)->Unit(benchmark::kMillisecond);

// Copy of what the window shows (a band over it), then Paste and Undo on the large sheet.
void BM_PasteThenUndo(benchmark::State& state) {
    const auto host = LargeSheet();
    host->Editor.Move(1, 1);
    host->Editor.Press(true, 1, 1);
    host->Editor.Move(799, 599);
    host->Editor.Release(true);
    host->Editor.Copy();
    const auto pasted = static_cast<double>(host->Editor.Selection()->size());
    for (auto _ : state) {
        host->Editor.Paste();
        host->Editor.Undo();
    }
    state.counters["items pasted"] = pasted;
}
BENCHMARK(BM_PasteThenUndo)->Unit(benchmark::kMillisecond);

// One pointer move while all 100,000 elements are dragged as a selection: their ghosts and
// those of their wires drawn away and drawn again.
void BM_DragSelectionStep(benchmark::State& state) {
    const auto host = LargeSheet();
    host->Editor.SelectAll();
    const LGate* gate = *std::next(host->Circuit->Gates().begin(), 3);
    const int x = gate->X + gate->Width / 2;
    const int y = gate->Y + gate->Height / 2;
    host->Editor.Move(x, y);
    host->Editor.Press(true, x, y);
    int step = 0;
    for (auto _ : state) {
        ++step;
        host->Editor.Move(x + 5 + step % 2, y + 5);
    }
    host->Editor.Key(27);
    host->Editor.Release(true);
}
BENCHMARK(BM_DragSelectionStep)->Unit(benchmark::kMillisecond);

// One arrow key on a selection of all 100,000 elements: the move, its step of the history and
// the repaint.
void BM_NudgeSelection(benchmark::State& state) {
    const auto host = LargeSheet(24, 2);
    host->Editor.SelectAll();
    int step = 0;
    for (auto _ : state) {
        host->Editor.Key(++step % 2 != 0 ? skDown : skUp);
    }
    state.counters["undo steps"] = static_cast<double>(host->Editor.History().UndoSteps());
}
BENCHMARK(BM_NudgeSelection)->Unit(benchmark::kMillisecond);

// The same arrow key, then Undo, which ends the selection: every element's record changes both
// ways.
void BM_NudgeEverythingThenUndo(benchmark::State& state) {
    const auto host = LargeSheet(24, 2);
    for (auto _ : state) {
        state.PauseTiming();
        host->Editor.SelectAll();
        state.ResumeTiming();
        host->Editor.Key(skDown);
        host->Editor.Undo();
    }
    ExpectRedo(state, *host, "Redo Move", "nothing was moved");
}
BENCHMARK(BM_NudgeEverythingThenUndo)->Unit(benchmark::kMillisecond);

// A wire drawn from one element's output to another's input, then Undo and Redo.
void BM_WireUndoRedo(benchmark::State& state) {
    const auto host = LargeSheet();
    for (auto _ : state) {
        DrawWireAcrossChains(*host);
        host->Editor.Undo();
        host->Editor.Redo();
        host->Editor.Undo();
    }
    ExpectRedo(state, *host, "Redo Wire", "no wire was drawn");
}
BENCHMARK(BM_WireUndoRedo)->Unit(benchmark::kMillisecond);

// Clear Circuit, then Undo: every item comes back.
void BM_ClearThenUndo(benchmark::State& state) {
    const auto host = LargeSheet();
    for (auto _ : state) {
        host->Editor.ClearCircuit();
        host->Editor.Undo();
    }
    if (host->Circuit->Gates().size() != 100000) {
        state.SkipWithError("the circuit did not come back");
    }
}
BENCHMARK(BM_ClearThenUndo)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
