// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/CirObj.h"
#include "model/OutputFile.h"

namespace ww::cli {
// The file name that stands for standard input or standard output.
inline constexpr std::string_view kStandardStream = "-";

// Standard input to its end; a read error raises CircuitFileError with the loader's text.
std::vector<std::uint8_t> ReadStandardInput();

// As opening a circuit sheet does: load (standard input for "-"), then bring every value up to
// date. False when one of the two passes stopped at the wave limit.
bool Load(LCircuit& c, const std::string& path);

// The two passes with which opening a sheet brings every value up to date: from the switches,
// then from the clocks. False when one of them stopped at the wave limit.
bool BringUpToDate(LCircuit& c);

// Whether the circuit's last pass ended before the wave limit.
inline bool Settled(const LCircuit& c) {
    return c.WaveCount <= LCircuit::kWaveLimit;
}

// An output named on the command line: "-" is standard output (out), anything else a file that
// appears only on Commit.
class CommandOutput {
  public:
    CommandOutput(const std::string& path, std::ostream& out);
    std::ostream& Stream() { return file_ ? file_->Stream() : out_; }
    void Write(std::span<const std::uint8_t> bytes);
    void Commit();

  private:
    std::ostream& out_;
    std::unique_ptr<ww::OutputFile> file_;
};

// The one warning run and table give when a pass stops at the wave limit.
class WaveLimitWarning {
  public:
    explicit WaveLimitWarning(std::ostream& err) : err_(err) {}
    // Warns the first time only; what names the pass ("tick 3", "the load").
    void Check(bool settled, const std::string& what);
    // Inline, as a run checks after every tick.
    void Check(const LCircuit& c, std::string_view what, std::uint64_t number) {
        if (!Settled(c) && !warned_) {
            Warn(what, number);
        }
    }
    // kExitFailed under --strict once warned, kExitOk otherwise.
    int Status(bool strict) const;

  private:
    void Warn(std::string_view what, std::uint64_t number);

    std::ostream& err_;
    bool warned_ = false;
};
}  // namespace ww::cli
