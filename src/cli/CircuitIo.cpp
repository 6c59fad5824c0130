// SPDX-License-Identifier: GPL-3.0-or-later
#include "CircuitIo.h"

#include <iostream>
#include <iterator>
#include <vector>

#include "Cli.h"
#include "model/CirObj.h"
#include "model/CircuitFileError.h"

namespace ww::cli {
// Moves circuit data and command results between an LCircuit and files or the standard streams,
// with "-" choosing the stream on either side. Loading ends with two propagation passes whose
// result says whether the values settled, and WaveLimitWarning turns such results into at most one
// message and an exit status. Output sent through CommandOutput needs a final Commit, which also
// reports a failed standard output.
std::vector<std::uint8_t> ReadStandardInput() {
    try {
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(std::cin)),
                                        std::istreambuf_iterator<char>());
        if (!std::cin.bad()) {
            return bytes;
        }
    } catch (const std::ios_base::failure&) {
        // An unsynchronised standard input raises its read errors (a closed descriptor).
    }
    // Reached both when bad() is set and when the read throws, so callers see one error type.
    throw CircuitFileError(fileerr::kRead);
}

bool Load(LCircuit& c, const std::string& path) {
    if (path == kStandardStream) {
        c.LoadFromBytes(ReadStandardInput());
    } else {
        c.LoadFromFile(path);
    }
    return BringUpToDate(c);
}

bool BringUpToDate(LCircuit& c) {
    c.PropagateFromSwitches();
    // Taken before the clock pass, because Settled looks at the last pass only and the second
    // would hide a first that hit the limit.
    const bool settled = Settled(c);
    c.PropagateFromClocks();
    return settled && Settled(c);
}

CommandOutput::CommandOutput(const std::string& path, std::ostream& out) : out_(out) {
    if (path != kStandardStream) {
        file_ = std::make_unique<ww::OutputFile>(path);
    }
}

void CommandOutput::Write(std::span<const std::uint8_t> bytes) {
    Stream().write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
}

void CommandOutput::Commit() {
    if (file_) {
        file_->Commit();
        return;
    }
    // Flushing first lets errors of buffered writes show in the state tested next.
    out_.flush();
    if (!out_) {
        throw CircuitFileError(fileerr::kWrite);
    }
}

void WaveLimitWarning::Check(bool settled, const std::string& what) {
    if (!settled && !warned_) {
        warned_ = true;
        err_ << "wirewright-cli: warning: " << what << " did not settle within "
             << LCircuit::kWaveLimit << " waves\n";
    }
}

void WaveLimitWarning::Warn(std::string_view what, std::uint64_t number) {
    Check(false, std::string(what) + " " + std::to_string(number));
}

int WaveLimitWarning::Status(bool strict) const {
    return strict && warned_ ? kExitFailed : kExitOk;
}
}  // namespace ww::cli
