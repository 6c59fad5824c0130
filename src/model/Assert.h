// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ww {
[[noreturn]] void AssertFailed(const char* expr, const char* file, int line);
}

// Invariants of the model; kept in release builds because a broken invariant means corrupt data.
#define WW_ASSERT(cond) \
    ((cond) ? static_cast<void>(0) : ::ww::AssertFailed(#cond, __FILE__, __LINE__))
