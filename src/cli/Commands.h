// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "Arguments.h"

// The commands behind wirewright-cli. Each takes its parsed arguments with the positionals
// already counted, writes its result to out and raises UsageError or CircuitFileError.
namespace ww::cli {
void Info(const Arguments& a, std::ostream& out);
void Run(const Arguments& a, std::ostream& out, std::ostream& err);
void Table(const Arguments& a, std::ostream& out);
void RenderPng(const Arguments& a);
void Resave(const Arguments& a);
}  // namespace ww::cli
