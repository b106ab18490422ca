/*
 * Checks that CompareNatural orders digit runs by value without regard to leading zeros, orders
 * letters without regard to case, and puts a prefix first. Each pair is checked in both
 * directions.
 */
#include "app/base/NaturalOrder.h"

#include <gtest/gtest.h>

namespace
{
// Reduces any magnitude to -1, 0 or 1, so cases compare only the direction.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(NaturalOrderTest, NumbersCountAndCaseDoesNot)
{
    const struct
    {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"simhost-2", "simhost-10", -1},
        {"simhost-10", "simhost-10", 0},
        {"host-007", "host-7", 0}, // leading zeros do not count
        {"host-7", "host-08", -1},
        {"Alpha", "alpha", 0},
        {"alpha", "Beta", -1},
        {"node9b", "node9a", 1},
        {"a", "a1", -1},
        {"", "a", -1},
        {"task_99999999999999999999_1", "task_100000000000000000000_0", -1}, // beyond any integer type
        {"127.0.0.1:9", "127.0.0.1:31416", -1},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.order, Sign(CompareNatural(c.a, c.b))) << c.a << " against " << c.b;
        // Swapping the arguments must flip the sign, and equal pairs must stay 0.
        EXPECT_EQ(-c.order, Sign(CompareNatural(c.b, c.a))) << c.b << " against " << c.a;
    }
}
} // namespace
