/*
 * Pins the enumeration order of SlotMap and SlotSet, and their behaviour on failed inserts, moves,
 * copies and erasure during a walk. Entries sit in numbered slots and are walked by slot number; a
 * new key takes the most recently freed slot, or a new one at the end if none is free. Apply runs
 * a text script on a container and Keys renders the outcome, so one table of histories serves map
 * and set. The last test compares random histories with a simple model of the same rule.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "shared/framework/core/slot_map.h"

namespace korv {
namespace {

// Applies a script of operations: "+K" inserts K (or assigns a present K), "-K" removes K,
// "clear" empties, "copy" replaces the container by a copy of itself.
template <class Container, class Insert>
void Apply(Container& container, const std::string& script, Insert insert) {
    std::istringstream words(script);
    std::string word;
    while (words >> word) {
        if (word == "clear") {
            container.clear();
        } else if (word == "copy") {
            // A copy packs the entries and has no free slots. After "+A +B +C -A copy", D goes to
            // the end and gives B C D; without the copy it would take A's slot and come first.
            Container copy(container);
            container = copy;
        } else if (word[0] == '+') {
            // The caller supplies the insertion because map and set spell it differently.
            insert(container, word.substr(1));
        } else {
            // Erasing an absent key must change nothing, and above all free no slot; the "-X"
            // script relies on this.
            container.erase(word.substr(1));
        }
    }
}

std::string Keys(const SlotSet<std::string>& set) {
    std::string text;
    for (const std::string& key : set) text += (text.empty() ? "" : " ") + key;
    return text;
}

std::string Keys(const SlotMap<std::string, int>& map) {
    std::string text;
    for (const auto& [key, value] : map) text += (text.empty() ? "" : " ") + key;
    return text;
}

// A script and the key order it must leave. In "+A +B +C -A -C +D +E", slot 0 is freed before slot
// 2, so D takes slot 2 and E slot 0, which gives E B D.
struct OrderCase {
    const char* script;
    const char* order;
};

// The enumeration order is the stored order of every persisted map and set; these histories pin it.
const OrderCase kOrderCases[] = {
    {"+A +B +C", "A B C"},
    {"+A +B +C -B +D", "A D C"},
    {"+A +B +C -A -C +D +E", "E B D"},
    {"+A +B +C -A -B -C +D +E", "E D"},
    {"+A +B -B +B", "A B"},
    {"+A +B +A", "A B"},
    {"+A -X +B", "A B"},
    {"+A +B -A clear +C +D", "C D"},
    {"+A +B +C -A copy +D", "B C D"},
    {"+A +B +C -B -A copy +D +E", "C D E"},
    {"+A +B +C -B +D -A +E +F", "E D C F"},
};

TEST(SlotMapTest, EnumerationFollowsSlotReuse) {
    for (const OrderCase& test : kOrderCases) {
        SlotMap<std::string, int> map;
        Apply(map, test.script, [](auto& m, const std::string& key) { m[key] += 1; });
        EXPECT_EQ(Keys(map), test.order) << test.script;

        SlotSet<std::string> set;
        Apply(set, test.script, [](auto& s, const std::string& key) { s.insert(key); });
        EXPECT_EQ(Keys(set), test.order) << test.script;
    }
}

TEST(SlotMapTest, AssigningAPresentKeyKeepsItsSlotAndValueReferencesStayValid) {
    SlotMap<std::string, int> map;
    map.insert_or_assign("a", 1);
    int& a = map["a"];
    // A thousand inserts make the storage grow while the reference a is held; it must still see
    // the later assignment of 7. None of the number keys equals "a", hence 1001 entries.
    for (int i = 0; i < 1000; ++i) map[std::to_string(i)] = i;
    map.insert_or_assign(std::string("a"), 7);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(map.begin()->first, "a");
    EXPECT_EQ(map.size(), 1001u);
    EXPECT_EQ(map.at("999"), 999);
    EXPECT_THROW(map.at("missing"), std::out_of_range);
    EXPECT_FALSE(map.try_emplace("a", 3).second);

    SlotMap<std::string, int> reordered{{"b", 2}, {"a", 1}};
    // Equality ignores slot order: the two maps hold the same pairs in opposite slots.
    EXPECT_EQ(reordered, (SlotMap<std::string, int>{{"a", 1}, {"b", 2}}));
    EXPECT_NE(reordered, (SlotMap<std::string, int>{{"a", 1}, {"b", 3}}));
}

// A value whose construction fails on request.
struct Fragile {
    explicit Fragile(bool fail) {
        if (fail) throw std::runtime_error("refused");
    }
};

TEST(SlotMapTest, AFailedInsertionLeavesTheSlotsAsTheyWere) {
    // Once into a fresh slot, once into a reused one: the next entry takes that same slot.
    for (const bool reuse : {false, true}) {
        SlotMap<int, Fragile> map;
        for (int key = 0; key < 3; ++key) map.try_emplace(key, false);
        if (reuse) map.erase(1);
        EXPECT_THROW(map.try_emplace(9, true), std::runtime_error);
        EXPECT_FALSE(map.contains(9));
        const auto added = map.try_emplace(10, false).first;
        // With reuse, erasing key 1 frees slot 1 and the refused key 9 must leave it free for key
        // 10. Without reuse, keys 0 to 2 fill slots 0 to 2, so key 10 gets slot 3.
        EXPECT_EQ(added.SlotIndex(), reuse ? 1u : 3u) << reuse;
    }
}

TEST(SlotMapTest, AMovedFromMapIsEmptyAndIndependent) {
    SlotMap<std::string, int> source{{"a", 1}, {"b", 2}, {"c", 3}};
    source.erase("b");
    SlotMap<std::string, int> moved(std::move(source));
    EXPECT_EQ(source.size(), 0u);
    source["x"] = 9;
    EXPECT_EQ(Keys(source), "x");
    // The emptied map starts again at slot 0; had it kept the old free list, x would have landed
    // in slot 1.
    EXPECT_EQ(source.begin().SlotIndex(), 0u);
    moved["d"] = 4;
    // The free slot moves along with the entries, so d fills the gap b left between a and c.
    EXPECT_EQ(Keys(moved), "a d c");
    // The target still holds x, which the assignment must discard along with its slot.
    source = std::move(moved);
    EXPECT_EQ(moved.size(), 0u);
    EXPECT_EQ(Keys(source), "a d c");
}

TEST(SlotMapTest, ErasingWhileWalkingCrossesStorageBlocks) {
    SlotMap<int, int> map;
    for (int key = 0; key < 100; ++key) map[key] = key;
    int seen = 0;
    // The loop header has no increment because the body advances: erase returns the entry after
    // the erased one, and std::next steps past a kept one. A further step would skip entries, and
    // seen would fall short of 100.
    for (auto entry = map.begin(); entry != map.end();) {
        ++seen;
        entry = entry->first % 2 == 0 ? map.erase(SlotMap<int, int>::const_iterator(entry)) : std::next(entry);
    }
    EXPECT_EQ(seen, 100);
    std::vector<int> left;
    for (const auto& [key, value] : map) left.push_back(key);
    ASSERT_EQ(left.size(), 50u);
    // Even keys are gone, so position i holds 2 * i + 1, from 1 up to 99.
    for (std::size_t i = 0; i < left.size(); ++i) EXPECT_EQ(left[i], static_cast<int>(2 * i + 1));
}

// Long random histories against the slot rule kept as a plain list of slots and a stack of free
// ones: catches bucket-chain faults that short scripts do not reach.
TEST(SlotMapTest, RandomHistoriesMatchTheSlotRule) {
    // The fixed seed makes each run replay the same history, so a failure can be repeated.
    std::mt19937 random(12345);
    SlotMap<int, int> map;
    std::vector<std::optional<int>> slots;
    std::vector<std::size_t> freeSlots;
    for (int step = 0; step < 20000; ++step) {
        // Only 300 keys over 20000 steps, so keys come back often and freed slots get reused.
        const int key = static_cast<int>(random() % 300);
        const bool present = map.contains(key);
        if (random() % 3 == 0) {
            EXPECT_EQ(map.erase(key), present ? 1u : 0u);
            if (present) {
                for (std::size_t i = 0; i < slots.size(); ++i) {
                    // An empty optional never equals a key, so free slots are passed over. A key
                    // sits in at most one slot, so one index is pushed per erase.
                    if (slots[i] == key) {
                        slots[i].reset();
                        freeSlots.push_back(i);
                    }
                }
            }
        } else if (!present) {
            map[key] = key;
            // The model states the rule directly: append when nothing is free, otherwise take the
            // slot freed last.
            if (freeSlots.empty()) {
                slots.push_back(key);
            } else {
                slots[freeSlots.back()] = key;
                freeSlots.pop_back();
            }
        }
        // At steps 4999, 9999, 14999 and 19999 the map is replaced by a copy of itself. The model
        // follows by dropping its empty slots and forgetting the free list, whose indexes would no
        // longer be right.
        if (step % 5000 == 4999) {
            map = SlotMap<int, int>(map);
            std::erase(slots, std::nullopt);
            freeSlots.clear();
        }
    }
    std::vector<int> expected;
    for (const auto& slot : slots) {
        if (slot) expected.push_back(*slot);
    }
    std::vector<int> actual;
    for (const auto& [key, value] : map) {
        EXPECT_EQ(key, value);
        actual.push_back(key);
    }
    EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace korv
