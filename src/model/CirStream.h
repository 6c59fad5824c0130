// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The tagged little-endian value stream of circuit files.
namespace ww::tag {
inline constexpr std::uint8_t kListEnd = 0x00;
inline constexpr std::uint8_t kListBegin = 0x01;
inline constexpr std::uint8_t kInt8 = 0x02;
inline constexpr std::uint8_t kInt16 = 0x03;
inline constexpr std::uint8_t kInt32 = 0x04;
inline constexpr std::uint8_t kString = 0x06;
inline constexpr std::uint8_t kLongString = 0x0C;
}  // namespace ww::tag

// Writes values into memory; the container writes the bytes to disk in one piece.
class CirWriter {
  public:
    CirWriter() = default;
    // Writes over the bytes of buffer: a large file's buffer taken again costs no allocation.
    explicit CirWriter(std::vector<std::uint8_t> buffer) : bytes_(std::move(buffer)) {}

    void WriteSignature();
    void WriteListBegin();
    void WriteListEnd();
    // In the smallest of the three integer forms that holds the value.
    void WriteInteger(std::int32_t v);
    void WriteString(std::string_view s);

    const std::vector<std::uint8_t>& Bytes() const {
        bytes_.resize(size_);
        return bytes_;
    }
    // Bytes of values written before, as they are: an item's record kept from an earlier save.
    void WriteRaw(std::span<const std::uint8_t> bytes) {
        if (!bytes.empty()) {
            std::memcpy(Grow(bytes.size()), bytes.data(), bytes.size());
        }
    }
    // Room without filling it: the bytes beyond those written are zeroed only as writing reaches
    // them, and a buffer taken again holds as many as its last file had.
    void Reserve(std::size_t size) {
        if (bytes_.capacity() < size) {
            bytes_.resize(size_);
            bytes_.reserve(size);
        }
    }
    std::size_t Size() const { return size_; }
    std::vector<std::uint8_t> Take() {
        bytes_.resize(size_);
        size_ = 0;
        return std::move(bytes_);
    }

  private:
    // The next n bytes to write. The buffer runs ahead of what is written, so that most
    // writes are plain stores.
    std::uint8_t* Grow(std::size_t n) {
        if (bytes_.size() - size_ < n) {
            Extend(size_ + n);
        }
        std::uint8_t* at = bytes_.data() + size_;
        size_ += n;
        return at;
    }
    void Extend(std::size_t size) {
        constexpr std::size_t kStep = 64 * 1024;
        std::size_t to = std::min(bytes_.capacity(), std::max(size, bytes_.size() + kStep));
        if (to < size) {
            to = std::max(size, 2 * bytes_.capacity());
        }
        bytes_.resize(to);
    }
    void Raw(std::uint8_t b) { *Grow(1) = b; }
    mutable std::vector<std::uint8_t> bytes_;
    std::size_t size_ = 0;
};

// The bytes of a circuit file, for CirReader: the signature is checked before anything more is
// read, only regular files and readable devices are read (a pipe, a socket or a folder is
// refused without waiting on it), and at most kMaxFileBytes are taken.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 20;
std::vector<std::uint8_t> ReadCircuitFile(const std::string& name);

// Reads values from a file's bytes. Running out of bytes raises "Stream read error", a wrong tag
// "Invalid property value"; lengths are checked against the bytes left before anything is made.
class CirReader {
  public:
    explicit CirReader(std::vector<std::uint8_t> bytes) : own_(std::move(bytes)), bytes_(own_) {}
    // Reads bytes kept elsewhere, which stay as they are while it reads: one record of an image.
    explicit CirReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    CirReader(const CirReader&) = delete;
    CirReader& operator=(const CirReader&) = delete;

    void ReadSignature();
    void ReadListBegin();
    void ReadListEnd();
    // True when the next value is the end of a list (it is not consumed).
    bool NextIsListEnd();
    std::int32_t ReadInteger() {
        // Records are mostly small numbers: with the widest form's bytes left, no check of each.
        if (Left() >= 5) {
            const std::uint8_t* at = bytes_.data() + pos_;
            switch (at[0]) {
                case ww::tag::kInt8:
                    pos_ += 2;
                    return static_cast<std::int8_t>(at[1]);
                case ww::tag::kInt16:
                    pos_ += 3;
                    return static_cast<std::int16_t>(at[1] | at[2] << 8);
                case ww::tag::kInt32:
                    pos_ += 5;
                    return static_cast<std::int32_t>(static_cast<std::uint32_t>(at[1]) |
                                                     static_cast<std::uint32_t>(at[2]) << 8 |
                                                     static_cast<std::uint32_t>(at[3]) << 16 |
                                                     static_cast<std::uint32_t>(at[4]) << 24);
                default:
                    break;
            }
        }
        return ReadIntegerChecked();
    }
    std::string ReadString();
    // How many bytes were read.
    std::size_t Position() const { return pos_; }
    // The same, as a view of the bytes read, which lasts as long as they do: a class name
    // compared or looked up needs no string of its own.
    std::string_view ReadStringView();

  private:
    std::int32_t ReadIntegerChecked();
    std::uint8_t Byte();
    std::uint32_t Unsigned(int bytes);
    std::size_t Left() const { return bytes_.size() - pos_; }

    std::vector<std::uint8_t> own_;
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};
