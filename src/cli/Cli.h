// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace ww::cli {
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;
// A test row failed, or under --strict a pass stopped at the wave limit.
inline constexpr int kExitFailed = 3;

// Runs one command line (without the program name) and returns the exit status. Results go to
// out; reasons for failing, the usage and --stats go to err.
int Main(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// For the program's own process: an interrupt, a terminate or a hang-up first removes the
// temporary file of an output being written, then ends the process by that signal as usual
// (status 130, 143, 129); passing a file size limit fails the write ("Stream write error")
// instead of ending the process. A signal the process was started ignoring stays ignored.
void InstallSignalHandlers();

// The project version, "major.minor.patch".
const char* Version();
}  // namespace ww::cli
