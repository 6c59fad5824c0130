// SPDX-License-Identifier: GPL-3.0-or-later
#include "Arguments.h"

#include <algorithm>
#include <charconv>

namespace ww::cli {
namespace {
// Splits a command's words into positionals and options, checked against a table of known options,
// and turns option text into numbers. ParseArguments fills the lists that Has, Last and All later
// search by name. ParseCount and ParseId are one strict parser at two integer types. Bad input
// leaves as a UsageError whose text the caller can print.
template <class T>
T ParseNumber(std::string_view text, std::string_view option) {
    T v{};
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign, and it stops at the first character that
    // does not fit. "12x" therefore leaves at short of end, and a number too large for T sets ec.
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || at != end) {
        throw UsageError("bad number for " + std::string(option) + ": '" + std::string(text) + "'");
    }
    return v;
}
}  // namespace

bool Arguments::Has(std::string_view name) const {
    return Last(name) != nullptr;
}

const std::string* Arguments::Last(std::string_view name) const {
    // Searching from the back makes a repeated option's last value win: "--ticks 1 --ticks 5"
    // gives 5.
    const auto it = std::find_if(Options.rbegin(), Options.rend(),
                                 [&](const auto& o) { return o.first == name; });
    return it == Options.rend() ? nullptr : &it->second;
}

std::vector<std::string> Arguments::All(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [n, v] : Options) {
        if (n == name) {
            values.push_back(v);
        }
    }
    return values;
}

Arguments ParseArguments(std::span<const std::string> args, std::span<const OptionSpec> specs) {
    Arguments a;
    // --help wins over everything else before "--", so a half-written command still gets help.
    for (const std::string& arg : args) {
        if (arg == "--") {
            break;
        }
        if (arg == "--help") {
            a.Help = true;
            return a;
        }
    }
    bool optionsDone = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is too short to be an option, so it stays a positional and can name a
        // standard stream.
        if (optionsDone || arg.size() < 2 || arg[0] != '-') {
            a.Positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsDone = true;
            continue;
        }
        const std::size_t eq = arg.find('=');
        const std::string_view name = std::string_view(arg).substr(0, eq);
        const auto known = std::find_if(specs.begin(), specs.end(),
                                        [&](const OptionSpec& s) { return s.Name == name; });
        if (known == specs.end()) {
            throw UsageError("unknown option '" + std::string(name) + "'");
        }
        if (!known->TakesValue) {
            if (eq != std::string::npos) {
                throw UsageError(std::string(name) + " takes no value");
            }
            // The key is a view of the spec's own name, so the specs' text must outlive the
            // result.
            a.Options.emplace_back(known->Name, std::string());
        } else if (eq != std::string::npos) {
            a.Options.emplace_back(known->Name, arg.substr(eq + 1));
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like, so "--vcd -" works.
            a.Options.emplace_back(known->Name, args[++i]);
        } else {
            throw UsageError(std::string(name) + " needs a value");
        }
    }
    return a;
}

std::uint64_t ParseCount(std::string_view text, std::string_view option) {
    return ParseNumber<std::uint64_t>(text, option);
}

std::int32_t ParseId(std::string_view text, std::string_view option) {
    return ParseNumber<std::int32_t>(text, option);
}
}  // namespace ww::cli
