// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include <sys/types.h>

namespace ww {
// A file that appears only complete and stays the user's file: the bytes go to a new hidden
// file beside the real file a name leads to (through symbolic links), which takes the old
// file's permissions, owner and group and replaces it on Commit; without Commit nothing on disk
// changes. A file with several names (hard links), one whose folder takes no new file, or one
// whose owner a new file could not keep is written in place on Commit, once every byte is
// ready; a device or pipe is written as the bytes come. A file the user may not write (as
// opening it for writing tells) is refused. Failures raise CircuitFileError with the saver's
// texts.
class OutputFile {
  public:
    explicit OutputFile(std::string target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    std::ostream& Stream() { return stream_; }
    void Commit();

    // Removes the temporary file of every OutputFile not yet committed. Safe to call from a
    // signal handler; the program must end afterwards.
    static void RemoveTemporaries() noexcept;

  private:
    enum class Mode { Replace, InPlace, Direct };

    void CommitReplace();
    void CommitInPlace();
    void Discard() noexcept;

    std::string target_;  // as given, for messages
    Mode mode_ = Mode::Direct;
    int fd_ = -1;
    std::string resolved_;
    std::string temp_;        // Replace: the hidden file beside resolved_
    int slot_ = -1;           // Replace: where temp_ is registered for RemoveTemporaries
    mode_t permissions_ = 0;  // what the file had, or 0666 less the umask for a new one
    bool keepOwner_ = false;
    uid_t owner_ = 0;
    gid_t group_ = 0;
    std::unique_ptr<std::streambuf> buffer_;
    std::ostream stream_{nullptr};
    bool done_ = false;
};
}  // namespace ww
