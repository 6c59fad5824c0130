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

// The project version, "major.minor.patch".
const char* Version();
}  // namespace ww::cli
