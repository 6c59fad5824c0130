// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFile.h"

#include <random>

#include "CircuitFileError.h"

namespace fs = std::filesystem;
namespace fe = ww::fileerr;

namespace ww {
namespace {
fs::path TemporaryBeside(const fs::path& target) {
    static std::mt19937_64 rng{std::random_device{}()};
    for (;;) {
        fs::path p = target;
        p += ".tmp" + std::to_string(rng() % 1000000000ULL);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(p, ec))) {
            return p;
        }
    }
}
}  // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
    std::error_code ec;
    const fs::file_status status = fs::status(target_, ec);
    if (target_.empty() || fs::is_directory(status)) {
        throw CircuitFileError(fe::WithName(fe::kCannotCreate, target_));
    }
    const bool inPlace = fs::exists(status) && !fs::is_regular_file(status);
    if (!inPlace) {
        temp_ = TemporaryBeside(target_);
    }
    stream_.open(inPlace ? fs::path(target_) : temp_, std::ios::binary | std::ios::trunc);
    if (!stream_.is_open()) {
        throw CircuitFileError(fe::WithName(fe::kCannotCreate, target_));
    }
}

OutputFile::~OutputFile() {
    if (!done_ && !temp_.empty()) {
        stream_.close();
        std::error_code ec;
        fs::remove(temp_, ec);
    }
}

void OutputFile::Commit() {
    stream_.flush();
    stream_.close();
    if (!stream_) {
        throw CircuitFileError(fe::kWrite);
    }
    if (!temp_.empty()) {
        std::error_code ec;
        fs::rename(temp_, target_, ec);
        if (ec) {
            throw CircuitFileError(fe::WithName(fe::kCannotCreate, target_));
        }
    }
    done_ = true;
}
}  // namespace ww
