// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

class LCircuit;

// The example circuits that ship with the program, built with the engine's own API so they stay
// valid as the code evolves.
namespace ww::examples {

struct Example {
    std::string FileName;  // e.g. "counter4.cir"
    std::string Title;
    std::unique_ptr<LCircuit> Circuit;
};

std::vector<Example> BuildAll();

}  // namespace ww::examples
