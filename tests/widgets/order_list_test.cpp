// The display order: its string form, loads that must refuse bad orders,
// deletes and moves, and what reaches the preference store.
#include "widgets/order_list.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/pref_store.h"
#include "engine/core/world.h"

namespace {

// The expected order is checked after a refused load too: entries accepted before the fault stay
// in the list, so "0,1,3" fails for three items but leaves "0,1".
struct LoadCase {
    const char* text;
    bool loads;
    const char* order;  // after the load
};

class OrderListLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(OrderListLoad, AcceptsOnlyAPermutationOfTheItems) {
    OrderList list;
    EXPECT_EQ(list.LoadFromString(3, GetParam().text), GetParam().loads) << GetParam().text;
    EXPECT_EQ(list.GetAsString(), GetParam().order);
}

// Text that is not a number is skipped without failing the load, but the entries left must still
// number three. " 1" with its leading space is skipped, so " 1,0,2" leaves two entries and is
// refused.
INSTANTIATE_TEST_SUITE_P(Texts, OrderListLoad,
                         testing::Values(LoadCase{"2,0,1", true, "2,0,1"}, LoadCase{"2,0", false, "2,0"},
                                         LoadCase{"0,0,1", false, "0"}, LoadCase{"0,1,3", false, "0,1"},
                                         LoadCase{"2,x,0,1", true, "2,0,1"},
                                         // A negative position would show one item twice.
                                         LoadCase{"-1,0,1", false, ""},
                                         // Beyond 32 bits is not a number, so it is skipped.
                                         LoadCase{"4294967296,2,0,1", true, "2,0,1"}, LoadCase{"", false, ""},
                                         LoadCase{" 1,0,2", false, "0,2"}));

TEST(OrderListTest, DeletingAnItemClosesTheGapAndStoresTheOrder) {
    engine::World world;
    OrderList list;
    ASSERT_TRUE(list.LoadFromString(3, "2,0,1"));
    std::unique_ptr<OrderList> copy = list.GetCopy();
    // Entry i of the string is the position of item i, not the item shown at position i. Item 1
    // holds position 0 in "2,0,1". Without it the positions 2 and 1 remain, and each drops by one
    // to give "1,0".
    list.DeleteItem(1, "order/rows");
    EXPECT_EQ(list.GetAsString(), "1,0");
    EXPECT_EQ(world.Prefs().GetString("order/rows"), "1,0");
    // The copy still holds "2,0,1", untouched by the deletion above. Removing item 0 takes out
    // position 2, the highest, so the others need no shift.
    copy->DeleteItem(0, "");
    EXPECT_EQ(copy->GetAsString(), "0,1");
    copy->DeleteItem(5, "");
    EXPECT_EQ(copy->GetAsString(), "0,1");
}

struct MoveCase {
    int from, to;
    const char* after;
};

class OrderListMove : public testing::TestWithParam<MoveCase> {};

TEST_P(OrderListMove, ShiftsThePositionsBetween) {
    OrderList list;
    ASSERT_TRUE(list.LoadFromString(3, "0,1,2"));
    list.ReorderList(GetParam().from, GetParam().to);
    EXPECT_EQ(list.GetAsString(), GetParam().after);
}

// Moves go from position to position, and the result lists positions by item. Moving 0 to 2 puts
// item 0 at position 2 and pulls items 1 and 2 down to 0 and 1, hence "2,0,1". A move with either
// end out of range changes nothing.
INSTANTIATE_TEST_SUITE_P(Moves, OrderListMove,
                         testing::Values(MoveCase{0, 2, "2,0,1"}, MoveCase{2, 0, "1,2,0"}, MoveCase{1, 1, "0,1,2"},
                                         MoveCase{0, 3, "0,1,2"}, MoveCase{-1, 0, "0,1,2"}));

TEST(OrderListTest, ABadStoredOrderFallsBackToTheDefaultAndStoresIt) {
    engine::World world;
    // Position 3 occurs twice, so this has the right count of four entries but is no permutation.
    world.Prefs().SetString("order/rows", "3,3,1,0");
    OrderList list;
    list.LoadFromPreferences(4, "order/rows");
    EXPECT_EQ(list.GetAsString(), "0,1,2,3");
    EXPECT_EQ(world.Prefs().GetString("order/rows"), "0,1,2,3");

    world.Prefs().SetString("order/rows", "3,2,1,0");
    list.LoadFromPreferences(4, "order/rows");
    EXPECT_EQ(list.GetIndexAtOrderedPosition(0), 3);
    EXPECT_EQ(list.GetOrderedPosition(1), 2);
    // The two lookups answer bad input differently: an unknown item gives -1, an unknown position
    // gives 0.
    EXPECT_EQ(list.GetOrderedPosition(4), -1);
    EXPECT_EQ(list.GetIndexAtOrderedPosition(9), 0);
    // The new item gets the next index and the last position, both 4.
    list.AddItem("order/rows");
    EXPECT_EQ(world.Prefs().GetString("order/rows"), "3,2,1,0,4");
}

}  // namespace
