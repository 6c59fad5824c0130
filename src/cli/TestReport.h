// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "VectorFile.h"

// What "wirewright-cli test" found, and its reports as text, JUnit XML or JSON.
namespace ww::cli {
struct RowResult {
    const VectorStep* Step = nullptr;
    std::string Got;     // one of 0, 1, Z per output; empty when the row did not run
    std::string Reason;  // why the row failed; empty when it passed
};

struct FileResult {
    std::string Path;
    std::string Error;      // the loader's text when the file cannot be read
    std::string NameError;  // a header name that matches nothing, which fails every row
    std::vector<RowResult> Rows;

    std::size_t Passed() const;
    std::size_t Failed() const { return Rows.size() - Passed(); }
};

// "IN1=0 IN2=-": each name with its cell.
std::string Assignments(const std::vector<VectorName>& names, const std::string& cells);

enum class ReportFormat { Text, Junit, Json };

void WriteReport(std::ostream& out, ReportFormat format, const VectorFile& vectors,
                 std::span<const FileResult> files);
}  // namespace ww::cli
