// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "Arguments.h"

namespace ww::cli {
// "wirewright-cli test VECTORS FILE...": returns the exit status.
int Test(const Arguments& a, std::ostream& out, std::ostream& err);
}  // namespace ww::cli
