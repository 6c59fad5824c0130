// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ww::cli {
// Something wrong with the command line; what() is the one-line reason.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& reason) : std::runtime_error(reason) {}
};

struct OptionSpec {
    std::string_view Name;  // with its dashes, "--ticks"
    bool TakesValue;
};

// A command's arguments: positionals and options in the order given. "--name value" and
// "--name=value" both work; after "--" everything is positional.
struct Arguments {
    std::vector<std::string> Positionals;
    std::vector<std::pair<std::string_view, std::string>> Options;
    bool Help = false;

    bool Has(std::string_view name) const;
    // The last value given for the option, or null.
    const std::string* Last(std::string_view name) const;
    std::vector<std::string> All(std::string_view name) const;
};

Arguments ParseArguments(std::span<const std::string> args, std::span<const OptionSpec> specs);

// Whole decimal numbers only; the reason names the option and the text.
std::uint64_t ParseCount(std::string_view text, std::string_view option);
std::int32_t ParseId(std::string_view text, std::string_view option);
}  // namespace ww::cli
