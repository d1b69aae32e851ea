/*
 * Checks that every SetValue, even one repeating the current value, stores first and calls the
 * listener afterwards.
 */
#include "game/foundation/ValueWithEvent.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ValueWithEvent, EveryWriteNotifiesAfterStoring)
{
    ValueWithEvent<int> value;
    std::vector<int> heard;
    // Packs argument and stored value into one number: 3 * 100 + 3 = 303.
    value.OnValueChanged.Add([&](int v) { heard.push_back(v * 100 + value.Value()); });
    value.SetValue(3);
    value.SetValue(3);
    EXPECT_EQ(heard, (std::vector<int>{303, 303})) << "same value twice: two calls, each seeing the new value";
}
