// SPDX-License-Identifier: GPL-3.0-or-later
#include "CirStream.h"

#include <algorithm>
#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CircuitFileError.h"

namespace fe = ww::fileerr;

void CirWriter::WriteSignature() {
    for (char c : std::string_view("TPF0")) {
        Raw(static_cast<std::uint8_t>(c));
    }
}

void CirWriter::WriteListBegin() {
    Raw(ww::tag::kListBegin);
}

void CirWriter::WriteListEnd() {
    Raw(ww::tag::kListEnd);
}

// Picks the narrowest form that holds the value, tag first and then the low byte first. 300 is
// 0x012C, beyond the one-byte range, so it goes out as kInt16, 0x2C, 0x01.
void CirWriter::WriteInteger(std::int32_t v) {
    // Taken as unsigned so that the bytes of a negative value come out in two's complement: -2
    // gives the single byte 0xFE.
    const auto u = static_cast<std::uint32_t>(v);
    if (v >= -128 && v <= 127) {
        std::uint8_t* at = Grow(2);
        at[0] = ww::tag::kInt8;
        at[1] = static_cast<std::uint8_t>(u);
    } else if (v >= -32768 && v <= 32767) {
        std::uint8_t* at = Grow(3);
        at[0] = ww::tag::kInt16;
        at[1] = static_cast<std::uint8_t>(u);
        at[2] = static_cast<std::uint8_t>(u >> 8);
    } else {
        std::uint8_t* at = Grow(5);
        at[0] = ww::tag::kInt32;
        for (int i = 0; i < 4; ++i) {
            at[1 + i] = static_cast<std::uint8_t>(u >> (8 * i));
        }
    }
}

// The length counts bytes and has no terminator after it. 255 is the last length one byte can
// hold; from 256 on the long form carries four length bytes, low byte first.
void CirWriter::WriteString(std::string_view s) {
    if (s.size() <= 255) {
        Raw(ww::tag::kString);
        Raw(static_cast<std::uint8_t>(s.size()));
    } else {
        Raw(ww::tag::kLongString);
        const auto n = static_cast<std::uint32_t>(s.size());
        for (int i = 0; i < 4; ++i) {
            Raw(static_cast<std::uint8_t>(n >> (8 * i)));
        }
    }
    WriteRaw({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
}

std::uint8_t CirReader::Byte() {
    if (Left() == 0) {
        throw CircuitFileError(fe::kRead);
    }
    return bytes_[pos_++];
}

// Assembles one to four bytes, low byte first. The length is checked before anything is taken, and
// a short input moves the position to the end, so no later read picks up the leftover bytes as a
// value.
std::uint32_t CirReader::Unsigned(int bytes) {
    if (Left() < static_cast<std::size_t>(bytes)) {
        pos_ = bytes_.size();
        throw CircuitFileError(fe::kRead);
    }
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        // Widened before the shift, since a byte promoted to int could reach the sign bit when
        // shifted by 24.
        v |= static_cast<std::uint32_t>(bytes_[pos_++]) << (8 * i);
    }
    return v;
}

void CirReader::ReadSignature() {
    static constexpr std::uint8_t kSig[4] = {'T', 'P', 'F', '0'};
    // A file shorter than the signature cannot be a circuit file at all.
    if (Left() < 4) {
        throw CircuitFileError(fe::kFormat);
    }
    for (std::uint8_t expected : kSig) {
        if (Byte() != expected) {
            throw CircuitFileError(fe::kFormat);
        }
    }
}

void CirReader::ReadListBegin() {
    if (Byte() != ww::tag::kListBegin) {
        throw CircuitFileError(fe::kProperty);
    }
}

void CirReader::ReadListEnd() {
    if (Byte() != ww::tag::kListEnd) {
        throw CircuitFileError(fe::kProperty);
    }
}

// Looks at the next tag without taking it, so a loop over a list can stop here and still leave the
// mark for ReadListEnd.
bool CirReader::NextIsListEnd() {
    if (Left() == 0) {
        throw CircuitFileError(fe::kRead);
    }
    return bytes_[pos_] == ww::tag::kListEnd;
}

std::int32_t CirReader::ReadIntegerChecked() {
    switch (Byte()) {
        case ww::tag::kInt8:
            // The narrow signed cast restores the sign: the byte 0xFE arrives as 254 and becomes
            // -2. The 16-bit case works the same way.
            return static_cast<std::int8_t>(Unsigned(1));
        case ww::tag::kInt16:
            return static_cast<std::int16_t>(Unsigned(2));
        case ww::tag::kInt32:
            return static_cast<std::int32_t>(Unsigned(4));
        default:
            throw CircuitFileError(fe::kProperty);
    }
}

std::string CirReader::ReadString() {
    return std::string(ReadStringView());
}

// The view points into the reader's own bytes and holds only as long as they stay in place;
// ReadString makes a copy for callers that need to keep the text.
std::string_view CirReader::ReadStringView() {
    std::uint32_t n = 0;
    switch (Byte()) {
        case ww::tag::kString:
            n = Unsigned(1);
            break;
        case ww::tag::kLongString:
            n = Unsigned(4);
            break;
        default:
            throw CircuitFileError(fe::kProperty);
    }
    // The declared length is compared with what is left before it is used, so a damaged length of
    // up to four gigabytes ends in a read error and not in an access past the buffer.
    if (n > Left()) {
        pos_ = bytes_.size();
        throw CircuitFileError(fe::kRead);
    }
    const std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return s;
}

namespace {
// Closes the descriptor on every path out of the reader.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

  private:
    int fd_;
};

// Up to n bytes into `to`, fewer only at the end of the file.
std::size_t ReadUpTo(int fd, std::uint8_t* to, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, to + got, n - got);
        // A signal interrupted the call before any data came, so the same read is tried again.
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r < 0) {
            throw CircuitFileError(fe::kRead);
        }
        if (r == 0) {
            break;
        }
        got += static_cast<std::size_t>(r);
    }
    return got;
}
}  // namespace

std::vector<std::uint8_t> ReadCircuitFile(const std::string& name) {
    const auto cannot = [&] { return CircuitFileError(fe::WithName(fe::kCannotOpen, name)); };
    if (name.empty()) {
        throw cannot();
    }
    // Without O_NONBLOCK opening a pipe would wait for a writer.
    const Descriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    // The descriptor is tested first, so fstat runs only on an open one. Directories, pipes and
    // sockets are refused here.
    if (file.Get() < 0 || ::fstat(file.Get(), &st) != 0 ||
        !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))) {
        throw cannot();
    }
    if (!S_ISREG(st.st_mode) && ::fcntl(file.Get(), F_SETFL, 0) != 0) {
        throw cannot();  // a device reads as it would for any program, waiting if it must
    }
    std::vector<std::uint8_t> bytes(4);
    // Cut to what was really read, so a file shorter than four bytes fails the comparison below.
    bytes.resize(ReadUpTo(file.Get(), bytes.data(), 4));
    if (bytes != std::vector<std::uint8_t>{'T', 'P', 'F', '0'}) {
        throw CircuitFileError(fe::kFormat);
    }
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes) {
        throw CircuitFileError(fe::kTooLarge);
    }
    try {
        // One byte past the limit tells a file at the limit from a longer one.
        std::size_t chunk = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
        for (;;) {
            // At least 64 KiB, but never more than one byte past the limit. A regular file of
            // 100000 bytes, with the limit well above that, asks for 100000 after the signature
            // and gets 99996, so one round is enough.
            chunk =
                std::min(std::max<std::size_t>(chunk, 64 * 1024), kMaxFileBytes + 1 - bytes.size());
            const std::size_t at = bytes.size();
            bytes.resize(at + chunk);
            const std::size_t got = ReadUpTo(file.Get(), bytes.data() + at, chunk);
            bytes.resize(at + got);
            if (bytes.size() > kMaxFileBytes) {
                throw CircuitFileError(fe::kTooLarge);
            }
            // ReadUpTo comes back short only at the end of the file, so there is nothing more to
            // fetch.
            if (got < chunk) {
                return bytes;
            }
            chunk = bytes.size();  // double as a device goes on
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory while the buffer grows is reported like a file over the limit.
        throw CircuitFileError(fe::kTooLarge);
    }
}
