// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace ww {
// A file that appears only complete: the bytes go to a new file beside the target, which
// replaces the target on Commit; without Commit the target stays as it was. A target that
// exists and is no regular file (a terminal, a pipe) is written in place, as it cannot be
// replaced. Failures raise CircuitFileError with the saver's texts.
class OutputFile {
  public:
    explicit OutputFile(std::string target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    std::ostream& Stream() { return stream_; }
    void Commit();

  private:
    std::string target_;
    std::filesystem::path temp_;  // empty when writing in place
    std::ofstream stream_;
    bool done_ = false;
};
}  // namespace ww
