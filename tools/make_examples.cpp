// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the example circuits into the folder given on the command line:
//   make_examples examples
#include <cstdio>
#include <exception>
#include <filesystem>

#include "examples/Examples.h"
#include "model/CirObj.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_examples FOLDER\n");
        return 2;
    }
    try {
        for (const auto& e : ww::examples::BuildAll()) {
            const auto path = std::filesystem::path(argv[1]) / e.FileName;
            e.Circuit->SaveToFile(path.string());
            std::printf("%s: %s\n", path.string().c_str(), e.Title.c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_examples: %s\n", e.what());
        return 1;
    }
    return 0;
}
