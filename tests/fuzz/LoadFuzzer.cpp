// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over the bytes of a circuit file (build with -DWW_FUZZ=ON and clang).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "LoadCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string why = ww::fuzz::CheckLoad(data, size);
    if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::abort();
    }
    return 0;
}
