// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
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
    void WriteSignature();
    void WriteListBegin();
    void WriteListEnd();
    // In the smallest of the three integer forms that holds the value.
    void WriteInteger(std::int32_t v);
    void WriteString(std::string_view s);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    // Bytes of values written before, as they are: an item's record kept from an earlier save.
    void WriteRaw(std::span<const std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    void Reserve(std::size_t size) { bytes_.reserve(size); }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

  private:
    void Raw(std::uint8_t b) { bytes_.push_back(b); }
    std::vector<std::uint8_t> bytes_;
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
    explicit CirReader(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

    void ReadSignature();
    void ReadListBegin();
    void ReadListEnd();
    // True when the next value is the end of a list (it is not consumed).
    bool NextIsListEnd();
    std::int32_t ReadInteger();
    std::string ReadString();

  private:
    std::uint8_t Byte();
    std::uint32_t Unsigned(int bytes);
    std::size_t Left() const { return bytes_.size() - pos_; }

    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};
