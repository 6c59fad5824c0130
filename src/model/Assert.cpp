// SPDX-License-Identifier: GPL-3.0-or-later
#include "Assert.h"

#include <cstdio>
#include <cstdlib>

namespace ww {
// Aborts after the message instead of throwing, so no destructor or catch block runs.
void AssertFailed(const char* expr, const char* file, int line) {
    std::fprintf(stderr, "Wirewright: internal check failed: %s (%s:%d)\n", expr, file, line);
    std::abort();
}
}  // namespace ww
