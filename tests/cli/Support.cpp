// SPDX-License-Identifier: GPL-3.0-or-later
#include "Support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <sstream>

#include "cli/Cli.h"
#include "export/Png.h"

namespace fs = std::filesystem;

namespace ww::test {
namespace {
// Gives the command-line tests their tools: running the program, moving bytes to and from files,
// and reading a PNG back to pixels. RunCli calls the command's entry point in this process, so a
// StdinFrom alive at that time feeds it through std::cin; RunProgram starts a separate process and
// passes its streams through files instead. DecodePng walks the chunks with BigEndian, joins the
// image data and hands it to Inflate before it takes the rows apart. CliTempDir gives a test its
// own directory, made before the test body and removed after it.
std::uint32_t BigEndian(const Bytes& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
           (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// The zlib stream inflated to exactly expected bytes, its Adler-32 checked; false otherwise.
bool Inflate(const Bytes& z, std::size_t expected, Bytes& raw) {
    // The spare byte lets a stream one byte too long inflate and then fail the size comparison; a
    // longer one fails in uncompress for lack of room.
    raw.resize(expected + 1);
    // Goes in as the room in raw and comes back as the number of bytes written.
    uLongf size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &size, z.data(), static_cast<uLong>(z.size())) != Z_OK) {
        return false;
    }
    raw.resize(size);
    return size == expected;
}
}  // namespace

CliResult RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::Main(args, out, err);
    return {status, out.str(), err.str()};
}

CliResult RunProgram(const std::vector<std::string>& args, const std::string& input,
                     const fs::path& dir) {
    const std::string out = (dir / "program.out").string();
    const std::string err = (dir / "program.err").string();
    std::vector<std::string> words = {WW_CLI_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    // Holds pointers into the strings of words, so words must not change from here until the child
    // is started.
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    // These actions take effect in the child, leaving this process's own streams alone.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    // The order matters: child is set only after a successful spawn, and waitpid with 0 would wait
    // for other children.
    if (spawned != 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "cannot run " << argv[0];
        return {-1, "", ""};
    }
    // Read after the child has ended, so both files are complete. A child ended by a signal gives
    // -1.
    CliResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
    fs::remove(out);
    fs::remove(err);
    return r;
}

// A file that cannot be opened gives no bytes and no test failure, so a caller that needs the file
// must check the content.
Bytes ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ReadText(const fs::path& p) {
    const Bytes b = ReadBytes(p);
    return std::string(b.begin(), b.end());
}

// Replaces the old content, so a test may write the same name again with a shorter text.
void WriteBytes(const fs::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

DecodedPng DecodePng(const Bytes& png) {
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin())) {
        ADD_FAILURE() << "no PNG signature";
        return {};
    }
    std::vector<std::string> types;
    Bytes header;
    Bytes z;
    std::size_t at = 8;
    // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. An empty IEND is
    // exactly 12.
    while (at + 12 <= png.size()) {
        const std::uint32_t len = BigEndian(png, at);
        // A length that runs past the end stops the walk, and the check of at against the size
        // then fails.
        if (at + 12 + len > png.size()) {
            break;
        }
        // The CRC covers the type and the data but not the length field.
        const std::span<const std::uint8_t> typeAndData(png.data() + at + 4, 4 + len);
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        EXPECT_EQ(BigEndian(png, at + 8 + len), ww::Crc32(typeAndData)) << type << " CRC";
        types.push_back(type);
        const auto data = png.begin() + static_cast<std::ptrdiff_t>(at + 8);
        if (type == "IHDR") {
            header.assign(data, data + len);
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so they are joined in file
            // order before inflating.
            z.insert(z.end(), data, data + len);
        }
        at += 12 + len;
    }
    EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
    if (types.empty() || types.front() != "IHDR" || types.back() != "IEND" || header.size() != 13) {
        ADD_FAILURE() << "chunks out of order";
        return {};
    }
    // 8-bit RGB, deflate, filter method 0, no interlace.
    EXPECT_EQ((Bytes(header.begin() + 8, header.end())), (Bytes{8, 2, 0, 0, 0}));
    DecodedPng out;
    out.Width = static_cast<int>(BigEndian(header, 0));
    out.Height = static_cast<int>(BigEndian(header, 4));
    // Each row is a filter byte and three bytes per pixel: a width of 2 gives 7, and 3 such rows
    // 21.
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(out.Width);
    Bytes raw;
    if (!Inflate(z, rowBytes * static_cast<std::size_t>(out.Height), raw)) {
        ADD_FAILURE() << "image data is no zlib stream of " << out.Width << " x " << out.Height
                      << " pixels";
        return {};
    }
    // Inflate accepts just the expected size, so raw is a whole number of rows and the inner loop
    // stays inside it.
    for (std::size_t r = 0; r < raw.size(); r += rowBytes) {
        EXPECT_EQ(raw[r], 0) << "filter of row " << r / rowBytes;
        for (std::size_t i = r + 1; i < r + rowBytes; i += 3) {
            out.Pixels.push_back((std::uint32_t{raw[i]} << 16) | (std::uint32_t{raw[i + 1]} << 8) |
                                 raw[i + 2]);
        }
    }
    return out;
}

// Relies on in_ being declared before old_: the text's buffer must exist when std::cin is switched
// to it.
StdinFrom::StdinFrom(const std::string& text) : in_(text), old_(std::cin.rdbuf(in_.rdbuf())) {}

// The old buffer goes back while in_ still lives, so std::cin is not left with a destroyed buffer.
StdinFrom::~StdinFrom() {
    std::cin.rdbuf(old_);
    std::cin.clear();
}

// Suite, test name and seed make up the directory name. A '/' in a parameterised test's name would
// nest directories, so it becomes '_'. What an earlier run left under the same name is removed
// first.
void CliTempDir::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::temp_directory_path() /
           ("ww-cli-" + name + "-" +
            std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

// With the error code given, a failed removal does not throw and so does not fail the test.
void CliTempDir::TearDown() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

// Counts direct entries; a subdirectory counts as one, whatever it holds.
std::size_t CliTempDir::FilesIn() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
}
}  // namespace ww::test
