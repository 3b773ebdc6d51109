/*
 * Pins down the order and index rules of two containers: a sorted list that hands out its last
 * element in sort order first, and a pool that addresses values by stable index.
 */
#include <gtest/gtest.h>

#include <vector>

#include "client/kernel/struct_pool.h"
#include "client/kernel/wrapped_sorted_list.h"

namespace tamrows::client {
namespace {

TEST(WrappedSortedListTest, TakesGreatestFirstThenReportsEmpty) {
    WrappedSortedList<int> list;
    int value = -1;
    // Taking from an empty list also overwrites the output with 0, so the earlier -1 does not
    // survive.
    EXPECT_FALSE(list.Take(value));
    EXPECT_EQ(value, 0);
    for (int element : {3, 1, 2}) list.Add(element);
    std::vector<int> taken;
    while (list.Take(value)) taken.push_back(value);
    EXPECT_EQ(taken, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(list.empty());

    // The repeated 2 is kept: equal elements are not merged.
    for (int element : {1, 2, 3, 2}) list.Add(element);
    WrappedSortedList<int> copy = list;
    EXPECT_EQ(copy.TakeAll(), (std::vector<int>{3, 2, 2, 1}));
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.list, nullptr);
}

TEST(WrappedSortedListTest, UsesTheGivenOrder) {
    WrappedSortedList<int> list;
    // The order is passed to Add; reversing it makes 1 the first to be taken.
    for (int element : {3, 1, 2}) list.Add(element, std::greater<int>());
    EXPECT_EQ(list.TakeAll(), (std::vector<int>{1, 2, 3}));
}

TEST(StructPoolTest, GrowsByDoublingAndReusesFreedIndexes) {
    StructPool<int> pool;
    EXPECT_EQ(pool.Add(100), 0);
    EXPECT_EQ(pool.capacity(), 8u);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(pool.Add(100 + i), i);
    // Indexes 0 to 7 fill the capacity of 8, so this ninth value doubles it to 16.
    EXPECT_EQ(pool.Add(108), 8);
    EXPECT_EQ(pool.capacity(), 16u);
    EXPECT_EQ(pool[3], 103);
    EXPECT_EQ(pool.Remove(3), 103);
    // The freed index 3 is used before the new index 9.
    EXPECT_EQ(pool.Add(7), 3);
    EXPECT_EQ(pool[3], 7);
    pool[8] += 1;
    EXPECT_EQ(pool[8], 109);
    pool.Clear();
    // Clear restarts the indexes at 0 but keeps the capacity.
    EXPECT_EQ(pool.Add(1), 0);
    EXPECT_EQ(pool.capacity(), 16u);
}

}  // namespace
}  // namespace tamrows::client
