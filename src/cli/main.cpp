// SPDX-License-Identifier: GPL-3.0-or-later
#include <iostream>
#include <string>
#include <vector>

#include "Cli.h"

// Passes the arguments, without the program name, to Main and returns its result as the exit code.
int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    ww::cli::InstallSignalHandlers();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return ww::cli::Main(args, std::cout, std::cerr);
}
