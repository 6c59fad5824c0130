// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace ww::test {
using Bytes = std::vector<std::uint8_t>;

struct CliResult {
    int Status;
    std::string Out;
    std::string Err;
};

// wirewright-cli with these arguments, run in-process.
CliResult RunCli(const std::vector<std::string>& args);

// The wirewright-cli program in its own process, standard input read from the file input and
// standard output and error caught in files in dir; Status is the exit status, or -1 when the
// program did not exit.
CliResult RunProgram(const std::vector<std::string>& args, const std::string& input,
                     const std::filesystem::path& dir);

Bytes ReadBytes(const std::filesystem::path& p);
std::string ReadText(const std::filesystem::path& p);
void WriteBytes(const std::filesystem::path& p, const Bytes& bytes);

// A PNG read back through its chunk structure: IHDR, IDAT with a zlib stream, IEND, checking
// every CRC and the Adler-32. Pixels as 0xRRGGBB, row by row.
struct DecodedPng {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
    std::uint32_t At(int x, int y) const {
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
};
// Adds a test failure and returns an empty picture when the bytes are no such PNG.
DecodedPng DecodePng(const Bytes& png);

// Standard input reads from text while it lives.
class StdinFrom {
  public:
    explicit StdinFrom(const std::string& text);
    ~StdinFrom();
    StdinFrom(const StdinFrom&) = delete;
    StdinFrom& operator=(const StdinFrom&) = delete;

  private:
    std::istringstream in_;
    std::streambuf* old_;
};

// A fresh directory per test, removed afterwards.
class CliTempDir : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::size_t FilesIn() const;

    std::filesystem::path dir_;
};
}  // namespace ww::test
