// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

// A circuit file could not be read or written; what() is the text shown to the user.
class CircuitFileError : public std::runtime_error {
  public:
    explicit CircuitFileError(const std::string& message) : std::runtime_error(message) {}
};

namespace ww::fileerr {
inline constexpr const char* kCannotCreate = "Cannot create file %s";
inline constexpr const char* kWrite = "Stream write error";
inline constexpr const char* kCannotOpen = "Cannot open file %s";
inline constexpr const char* kFormat = "Invalid stream format";
inline constexpr const char* kRead = "Stream read error";
inline constexpr const char* kProperty = "Invalid property value";
inline constexpr const char* kTooLarge = "File too large";

// The text with its "%s" replaced by the file name.
inline std::string WithName(const char* text, const std::string& name) {
    const std::string s(text);
    const auto at = s.find("%s");
    return at == std::string::npos ? s : s.substr(0, at) + name + s.substr(at + 2);
}
}  // namespace ww::fileerr
