// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "model/CirObj.h"

// Position names: IN1, IN2, ... are the switches and OUT1, OUT2, ... the lamps in reading order
// of their places on the sheet (top to bottom, then left to right, ties by identifier), so one
// vector file fits circuits whose identifiers differ.
namespace ww::cli {
std::vector<LGate*> InReadingOrder(const LCircuit::RoleList& gates);

// "IN3" for each switch, "OUT2" for each lamp.
std::unordered_map<const LGate*, std::string> PositionNames(const LCircuit& c);
}  // namespace ww::cli
