/*
 * Checks BitBank's bit order, its bounds and SetBits, and the offsets at which VariableBanks keeps
 * its V, S and G views in one values array.
 */
#include "script/variable_banks.h"

#include <gtest/gtest.h>

#include <memory>

namespace vellum {
namespace {

// Bit 9 is bit 1 of byte 1, so that byte reads 0x02.
TEST(VariableBanksTest, BitsAreNumberedLeastSignificantFirst) {
    BitBank<16> bank;
    bank.set(0);
    bank.set(9);
    EXPECT_EQ(bank.bytes()[0], 0x01);
    EXPECT_EQ(bank.bytes()[1], 0x02);
    bank.clear(0);
    EXPECT_FALSE(bank.test(0));
    EXPECT_TRUE(bank.test(9));
}

// A BitBank<80001> holds bits 0 to 80000, so bits 80001 and -1 are ignored.
TEST(VariableBanksTest, BitsBeyondTheBankReadZeroAndIgnoreWrites) {
    BitBank<80001> marks;
    marks.set(80000);
    marks.set(80001);
    marks.set(-1);
    EXPECT_TRUE(marks.test(80000));
    EXPECT_FALSE(marks.test(80001));
    EXPECT_FALSE(marks.test(-1));
    EXPECT_EQ(marks.SetBits(), std::vector<int>({80000}));
}

TEST(VariableBanksTest, SetBitsAreListedAscending) {
    BitBank<1024> flags;
    for (int n : {999, 3, 8, 7, 1023}) flags.set(n);
    EXPECT_EQ(flags.SetBits(), std::vector<int>({3, 7, 8, 999, 1023}));
}

// V starts at index 0, S at 2000 and G at 3000. ClearV clears only the V range, while ClearAll
// clears G too.
TEST(VariableBanksTest, ValueSystemAndGlobalBanksShareOneArray) {
    auto vars = std::make_unique<VariableBanks>();
    vars->V(999) = 1;
    vars->S(0) = 2;
    vars->S(999) = 3;
    vars->G(9) = 4;
    EXPECT_EQ(vars->values[999], 1);
    EXPECT_EQ(vars->values[2000], 2);
    EXPECT_EQ(vars->values[2999], 3);
    EXPECT_EQ(vars->values[3009], 4);
    vars->ClearV();
    EXPECT_EQ(vars->V(999), 0);
    EXPECT_EQ(vars->S(0), 2);
    vars->ClearAll();
    EXPECT_EQ(vars->G(9), 0);
}

}  // namespace
}  // namespace vellum
