// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <random>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CircuitFileError.h"

namespace fe = ww::fileerr;

namespace ww {
namespace {
// Temporaries of the files being written, for a signal handler to remove. Slots are claimed
// and released with atomics only, so the handler never sees a half-made entry.
constexpr std::size_t kSlots = 16;
std::array<std::atomic<const char*>, kSlots> gTemporaries{};

int Register(const char* path) {
    for (std::size_t i = 0; i < kSlots; ++i) {
        const char* none = nullptr;
        if (gTemporaries[i].compare_exchange_strong(none, path)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Unregister(int slot) {
    if (slot >= 0) {
        gTemporaries[static_cast<std::size_t>(slot)].store(nullptr);
    }
}

// Blocks the signals a command-line run is ended with while a temporary is made and
// registered, so that none can end the run between the two.
class QuietSignals {
  public:
    QuietSignals() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) {
            sigaddset(&set, s);
        }
        pthread_sigmask(SIG_BLOCK, &set, &saved_);
    }
    ~QuietSignals() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    QuietSignals(const QuietSignals&) = delete;
    QuietSignals& operator=(const QuietSignals&) = delete;

  private:
    sigset_t saved_;
};

bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Writes to a descriptor through a buffer; a failed write fails the stream.
class DescriptorBuffer : public std::streambuf {
  public:
    explicit DescriptorBuffer(int fd) : fd_(fd), space_(64 * 1024) {
        setp(space_.data(), space_.data() + space_.size());
    }

  protected:
    int overflow(int ch) override {
        if (!Drain()) {
            return traits_type::eof();
        }
        if (ch != traits_type::eof()) {
            *pptr() = static_cast<char>(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return Drain() ? 0 : -1; }

  private:
    bool Drain() {
        const auto n = static_cast<std::size_t>(pptr() - pbase());
        const bool ok = WriteAll(fd_, pbase(), n);
        setp(space_.data(), space_.data() + space_.size());
        return ok;
    }
    int fd_;
    std::vector<char> space_;
};

// Where a name leads: symbolic links followed to the file they name, which need not exist
// yet (a dangling link saves to the file it names). Empty when the links go round in circles.
std::string Resolve(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) +
                               1);
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            return path;  // changed under us: let the open below report it
        }
        std::string next(link.data(), static_cast<std::size_t>(n));
        const auto slash = path.rfind('/');
        if (!next.empty() && next.front() != '/' && slash != std::string::npos) {
            next = path.substr(0, slash + 1) + next;
        }
        path = std::move(next);
    }
    return {};
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".NAME.XXXXXX" beside the file, hidden and named after it; a long name is shortened (at a
// character boundary) so that the temporary name still fits the folder's limit.
int CreateTemporary(const std::string& resolved, std::string& temp) {
    static std::mt19937_64 rng{std::random_device{}()};
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string folder = FolderOf(resolved);
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t room = (limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX) - 8;
    std::string base = BaseOf(resolved);
    if (base.size() > room) {
        std::size_t n = room;
        while (n > 0 && (static_cast<unsigned char>(base[n]) & 0xC0) == 0x80) {
            --n;
        }
        base.resize(n);
    }
    const std::string prefix = resolved.substr(0, resolved.rfind('/') + 1) + "." + base + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = prefix;
        for (int i = 0; i < 6; ++i) {
            temp += kLetters[rng() % (sizeof kLetters - 1)];
        }
        const int fd = ::open(
            temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

mode_t NewFileMode() {
    // umask can only be read by setting it; a new file takes 0666 less it, as creat() gives.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // some file systems cannot sync folders; the rename has happened anyway
        ::close(fd);
    }
}
}  // namespace

OutputFile::OutputFile(std::string target) : target_(std::move(target)) {
    const auto cannot = [this] {
        return CircuitFileError(fe::WithName(fe::kCannotCreate, target_));
    };
    if (target_.empty()) {
        throw cannot();
    }
    struct stat st {};
    // Asked by the name itself, since the links of /proc that /dev/stdout leads through name a
    // pipe or socket by a text that is no path.
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        // A terminal or pipe cannot be replaced; the bytes go straight to it.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) {
            throw cannot();
        }
        mode_ = Mode::Direct;
        buffer_ = std::make_unique<DescriptorBuffer>(fd_);
        stream_.rdbuf(buffer_.get());
        return;
    }
    resolved_ = Resolve(target_);
    if (resolved_.empty()) {
        throw cannot();
    }
    const bool exists = ::stat(resolved_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        throw cannot();  // a folder
    }
    if (exists) {
        // The user's own say on whether this file may be written: opening it does not change it.
        const int probe = ::open(resolved_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) {
            throw cannot();
        }
        if (st.st_nlink > 1) {
            fd_ = probe;
            mode_ = Mode::InPlace;
        } else {
            ::close(probe);
        }
        permissions_ = st.st_mode & 07777;
        keepOwner_ = true;
        owner_ = st.st_uid;
        group_ = st.st_gid;
    } else {
        permissions_ = NewFileMode();
    }
    if (fd_ < 0) {
        QuietSignals quiet;
        fd_ = CreateTemporary(resolved_, temp_);
        if (fd_ >= 0) {
            mode_ = Mode::Replace;
            slot_ = Register(temp_.c_str());
        }
    }
    if (mode_ == Mode::Replace && keepOwner_ && ::fchown(fd_, owner_, group_) != 0) {
        // A new file could not keep the owner and group (another user's file that we may
        // write): the file itself is written, so that it stays theirs.
        Discard();
    }
    if (fd_ < 0 && exists) {
        // No new file can be made beside it (a folder without write permission, a name at the
        // length limit) or it would change hands: write the file itself once every byte is
        // ready.
        fd_ = ::open(resolved_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        mode_ = Mode::InPlace;
    }
    if (fd_ < 0) {
        throw cannot();
    }
    if (mode_ == Mode::InPlace) {
        buffer_ = std::make_unique<std::stringbuf>(std::ios::out | std::ios::binary);
    } else {
        buffer_ = std::make_unique<DescriptorBuffer>(fd_);
    }
    stream_.rdbuf(buffer_.get());
}

OutputFile::~OutputFile() {
    if (!done_) {
        Discard();
    }
}

void OutputFile::Discard() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        Unregister(slot_);
        slot_ = -1;
        temp_.clear();
    }
}

void OutputFile::RemoveTemporaries() noexcept {
    for (auto& slot : gTemporaries) {
        if (const char* path = slot.load()) {
            ::unlink(path);
        }
    }
}

void OutputFile::Commit() {
    stream_.flush();
    if (!stream_) {
        Discard();
        throw CircuitFileError(fe::kWrite);
    }
    switch (mode_) {
        case Mode::Replace:
            CommitReplace();
            break;
        case Mode::InPlace:
            CommitInPlace();
            break;
        case Mode::Direct:
            if (::close(fd_) != 0) {
                fd_ = -1;
                throw CircuitFileError(fe::kWrite);
            }
            fd_ = -1;
            break;
    }
    done_ = true;
}

void OutputFile::CommitReplace() {
    // After fchown, which may clear the set-user and set-group bits.
    if (::fchmod(fd_, permissions_) != 0 || ::fsync(fd_) != 0) {
        Discard();
        throw CircuitFileError(fe::kWrite);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        Discard();
        throw CircuitFileError(fe::kWrite);
    }
    if (::rename(temp_.c_str(), resolved_.c_str()) != 0) {
        Discard();
        throw CircuitFileError(fe::WithName(fe::kCannotCreate, target_));
    }
    Unregister(slot_);
    slot_ = -1;
    temp_.clear();
    SyncFolder(FolderOf(resolved_));
}

void OutputFile::CommitInPlace() {
    const std::string bytes = static_cast<std::stringbuf*>(buffer_.get())->str();
    // Claim the space first, so that a full disk or a size limit fails before the old bytes
    // are touched.
    if (!bytes.empty()) {
        const int e = ::posix_fallocate(fd_, 0, static_cast<off_t>(bytes.size()));
        if (e != 0 && e != EOPNOTSUPP && e != EINVAL) {
            Discard();
            throw CircuitFileError(fe::kWrite);
        }
    }
    const bool ok = ::lseek(fd_, 0, SEEK_SET) == 0 && WriteAll(fd_, bytes.data(), bytes.size()) &&
                    ::ftruncate(fd_, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd_) == 0;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || !ok) {
        throw CircuitFileError(fe::kWrite);
    }
}
}  // namespace ww
