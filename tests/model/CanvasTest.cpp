#include <gtest/gtest.h>

#include "model/CirObj.h"
#include "model/RasterCanvas.h"

TEST(Canvas, Placeholder) {
    LCircuit c;
    EXPECT_EQ(c.NextID(), 1);
}
