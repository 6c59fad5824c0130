// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "LoadCheck.h"

namespace fs = std::filesystem;

// Every input the loader fuzzer kept, every example and every golden file.
TEST(LoadCorpus, EveryInputLoadsOrFailsCleanly) {
    std::vector<fs::path> files;
    for (const char* dir : {WW_FUZZ_CORPUS_DIR, WW_EXAMPLES_DIR, WW_TEST_DATA_DIR}) {
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            // Corpus files are taken whatever their extension; the other two directories give only
            // their .cir files.
            if (e.is_regular_file() &&
                (dir == std::string(WW_FUZZ_CORPUS_DIR) || e.path().extension() == ".cir")) {
                files.push_back(e.path());
            }
        }
    }
    // With no files the loop below would check nothing and the test would pass.
    ASSERT_FALSE(files.empty());
    for (const fs::path& p : files) {
        // Binary mode and stream buffer iterators keep every byte, including whitespace and line
        // ends.
        std::ifstream in(p, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        EXPECT_EQ(ww::fuzz::CheckLoad(bytes.data(), bytes.size()), "") << p;
    }
}
