// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/Gate.h"

namespace ww::test {

// One evaluation: the value of every input pin (255 undriven) and the expected value of every
// output pin, both in index order.
struct Row {
    const char* name;
    std::vector<int> in;
    std::vector<int> out;
};

inline std::vector<int> OutputValues(const LGate& g) {
    std::vector<int> values;
    for (const LConnection* pin : g.Outputs()) {
        values.push_back(pin->Value);
    }
    return values;
}

// Applies the rows in order to the same element, so a row sees the state the rows before it
// left.
inline void ExpectRows(LGate& g, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(row.in.size(), g.Inputs().size());
        for (std::size_t i = 0; i < row.in.size(); ++i) {
            g.Input(static_cast<int>(i))->Value = static_cast<std::uint8_t>(row.in[i]);
        }
        g.Evaluate();
        EXPECT_EQ(OutputValues(g), row.out);
    }
}

}  // namespace ww::test
