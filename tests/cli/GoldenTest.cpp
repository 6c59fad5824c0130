// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "GoldenCircuits.h"
#include "Support.h"
#include "model/CirObj.h"

namespace fs = std::filesystem;
using namespace ww::test;

namespace {
const fs::path kData = WW_TEST_DATA_DIR;

// The folders that hold a command line ("cmd") and its expected output.
std::vector<std::string> CommandFolders() {
    // Runs while the tests are registered, before any test body. A folder without "cmd" gives no
    // test, and the names are sorted because a directory iterator promises no order.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kData)) {
        if (fs::exists(e.path() / "cmd")) {
            names.push_back(e.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The search goes on behind the inserted value, so a value that contains the key is not expanded
// again. The key must not be empty: an empty one matches everywhere and the loop would not end.
std::string Substitute(std::string s, const std::string& key, const std::string& value) {
    for (auto at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size())) {
        s.replace(at, key.size(), value);
    }
    return s;
}

// Each test gets a folder name as its parameter and a temporary directory for the files the
// command writes.
class Golden : public CliTempDir, public ::testing::WithParamInterface<std::string> {};
}  // namespace

// Writes the committed circuits from their builders; run it with
// --gtest_also_run_disabled_tests after changing a builder, then check the expected outputs.
TEST(GoldenCircuits, DISABLED_Regenerate) {
    for (const GoldenCircuit& g : GoldenCircuits()) {
        LCircuit c;
        g.Build(c);
        fs::create_directories(kData / g.Folder);
        WriteBytes(kData / g.Folder / "circuit.cir", c.SaveToBytes());
    }
    // The two files of a case share their stem, which lets DamagedFiles find the message by
    // changing the extension.
    for (const DamagedCircuit& d : DamagedCircuits()) {
        fs::create_directories(kData / kDamagedFolder);
        WriteBytes(kData / kDamagedFolder / (std::string(d.Name) + "-error.cir"), d.Make());
        const std::string message = std::string(d.Message) + "\n";
        WriteBytes(kData / kDamagedFolder / (std::string(d.Name) + "-error.txt"),
                   Bytes(message.begin(), message.end()));
    }
}

// Fails when a builder or the writer changes the bytes without the committed files following, so
// the other tests cannot go on using outdated circuits unnoticed.
TEST(GoldenCircuits, CommittedFilesMatchTheirBuilders) {
    for (const GoldenCircuit& g : GoldenCircuits()) {
        LCircuit c;
        g.Build(c);
        EXPECT_EQ(ReadBytes(kData / g.Folder / "circuit.cir"), c.SaveToBytes()) << g.Folder;
    }
    for (const DamagedCircuit& d : DamagedCircuits()) {
        EXPECT_EQ(ReadBytes(kData / kDamagedFolder / (std::string(d.Name) + "-error.cir")),
                  d.Make())
            << d.Name;
        EXPECT_EQ(ReadText(kData / kDamagedFolder / (std::string(d.Name) + "-error.txt")),
                  std::string(d.Message) + "\n")
            << d.Name;
    }
}

// Runs the folder's command line in the form it has on this machine and compares status, error
// output and standard output, then the written file if the folder expects one.
TEST_P(Golden, OutputMatches) {
    const fs::path folder = kData / GetParam();
    const std::string out = Path("out");
    std::istringstream cmd(ReadText(folder / "cmd"));
    // Paths in the command and in the expected outputs.
    auto paths = [&](const std::string& text) {
        return Substitute(Substitute(Substitute(text, "{dir}", folder.string()), "{out}", out),
                          "{examples}", WW_EXAMPLES_DIR);
    };
    // The line is split before the placeholders are filled in, so a directory with spaces in its
    // path stays one argument. There is no quoting: an argument written in "cmd" cannot contain a
    // space.
    std::vector<std::string> args;
    for (std::string word; cmd >> word;) {
        args.push_back(paths(word));
    }
    const CliResult r = RunCli(args);
    // A folder may expect another status than 0 in its file "status".
    const int status = fs::exists(folder / "status") ? std::stoi(ReadText(folder / "status")) : 0;
    EXPECT_EQ(r.Status, status);
    // Applies to folders with another expected status too: such a command must report through its
    // status and standard output.
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, paths(ReadText(folder / "expected.txt")));
    // Only commands that write to {out} need this file. {version} is replaced here and nowhere
    // else, so a new release does not change the expected file.
    if (fs::exists(folder / "expected-out")) {
        EXPECT_EQ(ReadText(out),
                  paths(Substitute(ReadText(folder / "expected-out"), "{version}", WW_VERSION)));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, Golden, ::testing::ValuesIn(CommandFolders()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest allows no hyphens in parameter names, so run-quiet-vcd
                             // becomes run_quiet_vcd. Two folders that differ only in - and _
                             // would get the same name.
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Goes by the files in the folder and not by the table of builders, so a damaged file added by
// hand is tested as well, provided its .txt lies next to it.
TEST(DamagedFiles, FailWithTheLoadersMessage) {
    for (const auto& e : fs::directory_iterator(kData / kDamagedFolder)) {
        const std::string name = e.path().filename().string();
        if (!name.ends_with("-error.cir")) {
            continue;
        }
        SCOPED_TRACE(name);
        fs::path message = e.path();
        // Only the last extension changes: bad-signature-error.cir leads to
        // bad-signature-error.txt.
        message.replace_extension(".txt");
        const CliResult r = RunCli({"info", e.path().string()});
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Out, "");
        // The .txt already ends in the newline that the program prints after the message.
        EXPECT_EQ(r.Err, "wirewright-cli: " + ReadText(message));
    }
}

class Resave : public CliTempDir {};

// Every committed circuit this system wrote: the golden ones and the shipped examples.
TEST_F(Resave, GivesTheSameBytesForEveryCommittedCircuit) {
    std::vector<fs::path> files;
    for (const fs::path& root : {kData, fs::path(WW_EXAMPLES_DIR)}) {
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            const std::string name = e.path().filename().string();
            // The damaged files are left out because they are made to fail on loading and cannot
            // be saved again.
            if (e.path().extension() == ".cir" && !name.ends_with("-error.cir")) {
                files.push_back(e.path());
            }
        }
    }
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        // Every circuit is saved to the same path, so each round replaces the file of the one
        // before.
        const std::string out = Path("resaved.cir");
        const CliResult r = RunCli({"resave", f.string(), out});
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(ReadBytes(out), ReadBytes(f));
    }
}
