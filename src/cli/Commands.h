// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "Arguments.h"

// The commands behind wirewright-cli. Each takes its parsed arguments with the positionals
// already counted, writes its result to out and raises UsageError or CircuitFileError. Run and
// Table return the exit status.
namespace ww::cli {
void Info(const Arguments& a, std::ostream& out);
int Run(const Arguments& a, std::ostream& out, std::ostream& err);
int Table(const Arguments& a, std::ostream& out, std::ostream& err);
void RenderPng(const Arguments& a, std::ostream& out);
void Resave(const Arguments& a, std::ostream& out);
}  // namespace ww::cli
