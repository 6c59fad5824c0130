// SPDX-License-Identifier: GPL-3.0-or-later
#include "CirStream.h"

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

void CirWriter::WriteInteger(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    if (v >= -128 && v <= 127) {
        Raw(ww::tag::kInt8);
        Raw(static_cast<std::uint8_t>(u));
    } else if (v >= -32768 && v <= 32767) {
        Raw(ww::tag::kInt16);
        Raw(static_cast<std::uint8_t>(u));
        Raw(static_cast<std::uint8_t>(u >> 8));
    } else {
        Raw(ww::tag::kInt32);
        for (int i = 0; i < 4; ++i) {
            Raw(static_cast<std::uint8_t>(u >> (8 * i)));
        }
    }
}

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
    bytes_.insert(bytes_.end(), s.begin(), s.end());
}

std::uint8_t CirReader::Byte() {
    if (Left() == 0) {
        throw CircuitFileError(fe::kRead);
    }
    return bytes_[pos_++];
}

std::uint32_t CirReader::Unsigned(int bytes) {
    if (Left() < static_cast<std::size_t>(bytes)) {
        pos_ = bytes_.size();
        throw CircuitFileError(fe::kRead);
    }
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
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

bool CirReader::NextIsListEnd() {
    if (Left() == 0) {
        throw CircuitFileError(fe::kRead);
    }
    return bytes_[pos_] == ww::tag::kListEnd;
}

std::int32_t CirReader::ReadInteger() {
    switch (Byte()) {
        case ww::tag::kInt8:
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
    if (n > Left()) {
        pos_ = bytes_.size();
        throw CircuitFileError(fe::kRead);
    }
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return s;
}
