/*
 * Checks the economy helpers against literal expected values: prices, random rounding, readable
 * texts, prerequisite checks, graph walks, binary search, array windows, stack grouping and shared
 * text keys. Tests that need configs or a random source build an EconomyWorld first, and code that
 * draws random numbers runs inside its InScope callback; the others work on local values. The
 * ConfigFieldTraits specialisation splits the anonymous namespace in two because it has to stand
 * in a namespace that encloses korv, and before the first GetEditorText call that would
 * instantiate the primary template.
 */
#include <gtest/gtest.h>

#include "shared/framework/serialization/serialization_errors.h"
#include "shared/configs/catalog/prerequisites_exception.h"
#include "shared/economy/array_slice.h"
#include "shared/economy/binary_search.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_collection.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/economy/transaction_info.h"
#include "shared/profile/rng.h"

namespace tamrows {
namespace {

// A config field with an editor label and one without.
struct LabelledConfig {
    int maxPlayers = 0;
    int speed = 0;
};

}  // namespace
}  // namespace tamrows

template <>
struct korv::ConfigFieldTraits<tamrows::LabelledConfig> {
    // Only maxPlayers has an entry. The missing one for speed makes GetEditorText take its
    // fallback and return the member name.
    static inline const std::vector<korv::ConfigFieldMarkers> fields{
        {"maxPlayers", {korv::EditorTextAttribute{"Players at most", "How many may join"}}}};
};

namespace tamrows {
namespace {

using configs::ItemStack;
using testing::EconomyWorld;

// Positions matter here as well as the count: a source inserted before index 11 moves BuyForCash,
// and one appended at the end replaces RewardRushOffer as the last. Either change must be carried
// into these numbers.
TEST(TransactionSourceTest, TheClosedSetInDeclarationOrder) {
    const auto& all = TransactionSource::All();
    ASSERT_EQ(all.size(), 113u);
    EXPECT_EQ(all.front(), &TransactionSource::Unknown);
    EXPECT_EQ(all.back()->name(), "RewardRushOffer");
    EXPECT_EQ(all[11]->name(), "BuyForCash");
    // A null source is replaced by Unknown, so readers of the field get a valid pointer. Sources
    // are compared by address, not by name.
    EXPECT_EQ(TransactionInfo(nullptr, 5).source, &TransactionSource::Unknown);
}

TEST(SharedUtilsTest, CashCostsRoundUpAndUnbuyableKindsCostNothing) {
    EconomyWorld world;
    // 250 Money at 100 per cash unit is 2.5, which rounds up to 3. Three of itemA at 1.5 each are
    // 4.5 and cost 5: the rounding is applied once to the whole stack, since rounding each piece
    // first would give 6.
    EXPECT_EQ(SharedUtils::GetCashCost(ItemStack::Money(250)), 3);
    EXPECT_EQ(SharedUtils::GetCashCost(ItemStack::Item(world.itemA.get(), 3)), 5);
    EXPECT_EQ(SharedUtils::GetCashCost(ItemStack::Cash(4)), 4);
    EXPECT_EQ(SharedUtils::GetCashCost(ItemStack::Energy(configs::EnergyType::Normal, 25)), 3);
    EXPECT_EQ(SharedUtils::GetCashCost(ItemStack::WebTokens(10)), 0);
    EXPECT_EQ(SharedUtils::GetCashCost(ItemStack::Experience(10)), 0);
    // The name is the per mille sign alone; neither the amount 5 nor the id 999 appears in it.
    EXPECT_EQ(SharedUtils::GetDebugName(ItemStack(configs::StackType::ItemChance, 5, korv::ItemId(999))), "\u2030");
    EXPECT_EQ(SharedUtils::GetDebugName(ItemStack::Energy(configs::EnergyType::Secondary, 1)), "Energy (Secondary)");
}

TEST(SharedUtilsTest, RandomRoundingDrawsOnlyForAFraction) {
    EconomyWorld world;
    world.InScope(1000, [] {
        korv::Random& random = RNG::AsyncRandom();
        // A copy of the live generator in the same state. It stays in step with the original only
        // while the helper draws exactly as often as the table says.
        korv::Random reference = random;
        struct Case {
            float amount;
            std::int32_t whole;
            bool draws;
        };
        // Negative three is a whole number too: its floor is -3 and its fraction 0, so it must not
        // draw.
        for (const Case& c : {Case{2.0f, 2, false}, Case{0.0f, 0, false}, Case{-3.0f, -3, false}, Case{2.5f, 2, true}}) {
            // The short circuit keeps the reference from advancing for whole amounts. For 2.5 the
            // fraction is 0.5, so a draw below 0.5 rounds up to 3.
            const bool up = c.draws && reference.NextDouble() < 0.5;
            EXPECT_EQ(SharedUtils::FloatToIntRandom(c.amount), c.whole + (up ? 1 : 0)) << c.amount;
            // Both generators are copied before the comparison, so looking at their next value
            // does not itself use up a draw and disturb the following case.
            korv::Random probe = random;
            korv::Random expected = reference;
            EXPECT_EQ(probe.Next(), expected.Next()) << c.amount;
        }
    });
}

TEST(SharedUtilsTest, RandomRoundingAndSmallHelpers) {
    EconomyWorld world;
    world.InScope(1000, [] {
        int up = 0;
        for (int i = 0; i < 2000; ++i) {
            EXPECT_EQ(SharedUtils::FloatToIntRandom(2.0f), 2);
            const std::int32_t value = SharedUtils::FloatToIntRandom(2.25f);
            ASSERT_TRUE(value == 2 || value == 3);
            up += value == 3;
        }
        // With 2000 tries at probability 0.25 the standard deviation of the share is about 0.01,
        // so the tolerance of 0.05 leaves roughly five deviations. The 2.0 calls in the loop draw
        // nothing and do not affect the share.
        EXPECT_NEAR(up / 2000.0, 0.25, 0.05);
        for (int i = 0; i < 50; ++i) {
            const std::int32_t value = SharedUtils::Random(IntRange{1, 3});
            EXPECT_TRUE(value >= 1 && value <= 3);
        }
    });
    // A maximum of 0 means no upper bound, so 1000 passes for {5, 0}. The minimum still holds,
    // which is why 4 fails.
    EXPECT_TRUE(SharedUtils::ContainsMaybeOpenRange({5, 0}, 1000));
    EXPECT_FALSE(SharedUtils::ContainsMaybeOpenRange({5, 0}, 4));
    EXPECT_FALSE(SharedUtils::ContainsMaybeOpenRange({5, 10}, 11));
    EXPECT_EQ(SharedUtils::Nicify("maxPlayerLifetime"), "max Player Lifetime");
    EXPECT_EQ(SharedUtils::Nicify("max_level"), "max Level");
    EXPECT_EQ(SharedUtils::ToStandardReadableString(korv::Duration::Days(2) + korv::Duration::Hours(5) + korv::Duration::Minutes(30)),
              "2d 05:30");
    const std::vector<int> numbers = {1, 2, 3};
    EXPECT_EQ(SharedUtils::Slice(std::span<const int>(numbers), -1), numbers);
    // Without an old array the result holds three value-initialised elements, here zeros.
    EXPECT_EQ(SharedUtils::EnsureArraySize<int>(nullptr, 3), std::vector<int>(3));
}

TEST(SharedUtilsTest, ReadableTimeTextsEditorTextsAndComparers) {
    // 2021-03-04 05:06:07 UTC.
    const korv::Timestamp ts(1614834367);
    struct DateCase {
        const char* format;
        const char* text;
    };
    const DateCase dates[] = {
        {"dd.MM.yyyy HH:mm", "04.03.2021 05:06"},
        {"dd.MM.yyyy", "04.03.2021"},
        {"d/M/yy h:mm:ss tt", "4/3/21 5:06:07 AM"},
        {"dddd, MMMM d 'at' H\\h", "Thursday, March 4 at 5h"},
    };
    for (const DateCase& c : dates) {
        // The calendar overload returns the bare text, while the timestamp overload adds " UTC";
        // each row checks both against the same format.
        EXPECT_EQ(SharedUtils::ToStandardReadableString(ts.ToDateTime(), c.format), c.text);
        EXPECT_EQ(SharedUtils::ToStandardReadableString(ts, c.format), std::string(c.text) + " UTC");
    }
    EXPECT_EQ(SharedUtils::ToStandardReadableString(korv::Timestamp::Null), "-");

    struct SpanCase {
        korv::Duration duration;
        const char* format;
        const char* text;
    };
    // The formats escape or quote their literal characters. Minus 26 hours reads as one day and
    // two hours because the sign is dropped, and 3725 seconds are 3600 + 120 + 5, hence 01:02:05.
    const SpanCase spans[] = {
        {korv::Duration::Days(2) + korv::Duration::Hours(5) + korv::Duration::Minutes(30), "d\\d\\ hh\\:mm", "2d 05:30"},
        {korv::Duration::Hours(-26), "d\\d\\ hh\\:mm", "1d 02:00"},
        {korv::Duration(3725), "hh':'mm':'ss", "01:02:05"},
        {korv::Duration::Days(3), "dd' days'", "03 days"},
    };
    for (const SpanCase& c : spans) EXPECT_EQ(SharedUtils::ToStandardReadableString(c.duration, c.format), c.text);
    // A bare colon is not accepted in a time-span format, unlike in the date formats above; it has
    // to be written as \\: or ':'.
    EXPECT_THROW(SharedUtils::ToStandardReadableString(korv::Duration(60), "hh:mm"), korv::FormatException);

    EXPECT_EQ(SharedUtils::GetEditorText<LabelledConfig>("maxPlayers"), "Players at most");
    EXPECT_EQ(SharedUtils::GetEditorText<LabelledConfig>("speed"), "speed");

    struct CompareCase {
        std::int64_t x, y;
        std::int32_t result;
    };
    // Ids far apart still order by value (no wrap-around of a subtraction).
    const CompareCase compares[] = {{1, 2, -1}, {5, 5, 0}, {7, -3, 1}, {2147483647, -2147483647 - 1, 1}};
    for (const CompareCase& c : compares) {
        EXPECT_EQ(SharedUtils::fileIdComparer.Compare(korv::FileId(static_cast<std::int32_t>(c.x)),
                                                      korv::FileId(static_cast<std::int32_t>(c.y))),
                  c.result);
        // Multiplying by 2 to the power 32 clears the low 32 bits, so a comparer that narrowed its
        // arguments to 32 bits would call every pair equal. The smallest value, -2147483648, lands
        // exactly on the 64-bit minimum and does not overflow.
        EXPECT_EQ(SharedUtils::longComparer.Compare(c.x * 4294967296, c.y * 4294967296), c.result);
    }
}

// A config locked by a requirement of its own.
class Gate final : public IHasPrerequisites {
public:
    explicit Gate(Requirement r) : requirement_(std::move(r)) {}
    Requirement requirement() const override { return requirement_; }

private:
    Requirement requirement_;
};

TEST(SharedUtilsTest, PrerequisiteChecks) {
    EconomyWorld world;
    const Gate open(Requirement::None());
    const Gate closed(Requirement::Closed());
    EXPECT_TRUE(SharedUtils::Availible(&open));
    EXPECT_FALSE(SharedUtils::Availible(&closed));
    // T must be given here, since it cannot be deduced from nullptr.
    EXPECT_TRUE(SharedUtils::Availible<Gate>(nullptr));
    EXPECT_NO_THROW(SharedUtils::ThrowIfNotAvailible(&open));
    EXPECT_NO_THROW(SharedUtils::ThrowIfNotAvailible(nullptr));
    try {
        SharedUtils::ThrowIfNotAvailible(&closed, &world);
        ADD_FAILURE();
    } catch (const configs::PrerequisitesException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::PrerequisitesError);
    }
}

TEST(SharedUtilsTest, BreadthFirstStopsExpandingWhenTheNextLayerIsRefused) {
    const auto neighbours = [](const int& node, std::int32_t) { return std::vector<int>{node * 10, node * 10 + 1}; };
    std::vector<int> visited = {1};
    // Refusing layer 0 lets node 1 be expanded but not its children: 10 and 11 are already in the
    // list when the callback is asked, and their own neighbours are never fetched. This graph has
    // no natural end, so the callback is what stops the walk.
    SharedUtils::BreadthFirstIterate<int>(visited, neighbours, [](std::int32_t layer) { return layer != 0; });
    EXPECT_EQ(visited, (std::vector<int>{1, 10, 11}));
    // The edges run 0 to 1 to 2 and back to 0. The set of seen nodes ends the recursion when 0
    // comes up again.
    const auto cycle = [](const int& node) { return std::vector<int>{(node + 1) % 3}; };
    EXPECT_EQ(SharedUtils::DepthFirstIterate<int>(0, cycle), (std::vector<int>{0, 1, 2}));
}

// Gives its key through the virtual method instead of a data member, to show that the search
// accepts such types as well.
struct Threshold : IBinarySearchable {
    std::int32_t threshold = 0;
    std::int32_t key() const override { return threshold; }
};

TEST(BinarySearchTest, FindsTheLastEntryNotAboveTheKey) {
    // Keys must ascend for the search. A key below the first entry gives -1, one between two
    // entries gives the lower one, so 15 finds index 0, and one past the end gives the last index.
    const std::vector<Dependency<int>> table = {{10, 1}, {20, 2}, {30, 3}};
    const std::span<const Dependency<int>> items(table);
    for (const auto& [key, index] : std::vector<std::pair<int, int>>{{5, -1}, {10, 0}, {15, 0}, {25, 1}, {30, 2}, {1000, 2}}) {
        EXPECT_EQ(BinarySearch::FindIndex(items, key), index) << key;
    }
    const std::vector<Dependency<int>> four = {{10, 1}, {20, 2}, {30, 3}, {40, 4}};
    // An even number of entries splits unevenly when halved; 35 must still settle on 30 at index
    // 2.
    EXPECT_EQ(BinarySearch::FindIndex(std::span<const Dependency<int>>(four), 35), 2);
    // Key 5 lies below the first entry, so there is no index to read and the fallback is returned.
    EXPECT_EQ(BinarySearch::At(items, 5, Dependency<int>(-7)).value, -7);
    EXPECT_EQ(BinarySearch::AtCurrentLevel(std::span<const Dependency<int>>(), Dependency<int>(9)).value, 9);
    // A plain value converts implicitly to an entry with key 0, and the entry converts back to its
    // value.
    const Dependency<int> fromValue = 7;
    EXPECT_EQ(fromValue.key, 0);
    EXPECT_EQ(static_cast<const int&>(fromValue), 7);
    std::vector<Threshold> interfaces(2);
    interfaces[0].threshold = 1;
    interfaces[1].threshold = 5;
    EXPECT_EQ(BinarySearch::FindIndex(std::span<const Threshold>(interfaces), 4), 0);
}

TEST(ArraySliceTest, AReadOnlyWindowOverTheSharedArray) {
    const auto letters = std::make_shared<const std::vector<char>>(std::vector<char>{'a', 'b', 'c', 'd', 'e', 'f'});
    // The window starts at index 2 and holds three letters. Indices count from the window's start,
    // so 'e' is at 2, and 'a' is not found although the shared array contains it.
    const ArraySlice<char> slice(letters, 2, 3);
    std::string seen;
    for (char c : slice) seen += c;
    EXPECT_EQ(seen, "cde");
    EXPECT_EQ(slice.IndexOf('e'), 2);
    EXPECT_EQ(slice.IndexOf('a'), -1);
    // Index 3 would still reach 'f' in the shared array; the bound is the window's length, not the
    // array's.
    EXPECT_THROW(slice[3], korv::ArgumentOutOfRangeException);
    EXPECT_THROW(slice[-1], korv::ArgumentOutOfRangeException);
    try {
        slice.Add('x');
    } catch (const korv::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "ArraySlice is read-only");
    }
    auto enumerator = slice.GetEnumerator();
    // The enumerator starts before the first element, so MoveNext must succeed once before Current
    // may be read.
    EXPECT_THROW(enumerator->Current(), korv::ArgumentOutOfRangeException);
    ASSERT_TRUE(enumerator->MoveNext());
    EXPECT_EQ(enumerator->Current(), 'c');
}

TEST(ItemStackCollectionTest, MergesByStackIdentityAndGroupSharesACollection) {
    const ItemStack a(configs::StackType::Item, 0, korv::ItemId(1));
    const ItemStack b(configs::StackType::Item, 0, korv::ItemId(2));
    // A collection that nothing was added to can still be iterated and searched.
    ItemStackCollection never;
    EXPECT_EQ(never.begin(), never.end());
    EXPECT_FALSE(never.Contains(a));

    const std::vector<ItemStack> stacks = {a.WithAmount(2), a.WithAmount(3), b.WithAmount(1)};
    // Three stacks hold two identities: the amounts 2 and 3 of a merge into 5, and b stays apart.
    ItemStackCollection collection = Group(stacks);
    EXPECT_EQ(collection.Count(), 2);
    EXPECT_EQ(collection[a], 5);
    EXPECT_TRUE(collection.ToVector()[0].EqualWithAmount(a.WithAmount(5)));
    EXPECT_TRUE(collection.Remove(a.WithAmount(5)));
    EXPECT_FALSE(collection.Contains(a));
    // Remove matches by identity and ignores the amount: b is held once but is removed by a stack
    // of 7. The next line returns false because id 3 was never added.
    EXPECT_TRUE(collection.Remove(b.WithAmount(7)));
    EXPECT_FALSE(collection.Remove(ItemStack(configs::StackType::Item, 1, korv::ItemId(3))));
    EXPECT_TRUE(Group(collection).SharesStorageWith(collection));

    EXPECT_EQ(ItemStackExtensions::Amount(std::vector<ItemStack>{a.WithAmount(2), b.WithAmount(3), a.WithAmount(4)}, a), 6);
    // The equality operator leaves the amount out, so a stack of 2 equals a; EqualWithAmount is
    // the strict form.
    EXPECT_TRUE(ItemStackExtensions::GetMainStack(std::vector<ItemStack>{ItemStack::Money(5), a.WithAmount(2)}) == a);
    EXPECT_FALSE(ItemStackExtensions::Validate(std::vector<ItemStack>{ItemStack(configs::StackType::Nothing, 3)}));
    // 3 times 1.5 is 4.5 and becomes 5, so the product is neither truncated nor rounded half to
    // even.
    EXPECT_EQ(ItemStackExtensions::Multiply(std::vector<ItemStack>{a.WithAmount(3)}, 1.5f)[0].amount, 5);
}

TEST(GlobalKeysTest, TheStartUpPassNamesTheSharedTexts) {
    EconomyWorld world;
    EXPECT_EQ(GlobalKeys::Level.key(), "UI.Level");
    EXPECT_EQ(GlobalKeys::Currency[configs::CurrencyType::Money]->key(), "UI.Currency.Money");
    EXPECT_EQ(GlobalKeys::MilestoneLevels[configs::MilestoneLevel::BestFriend]->key(), "UI.MilestoneLevels.BestFriend");
    EXPECT_EQ(GlobalKeys::YouHaveAmount.debugValue(), "У вас: [amount]");
    // The count is fixed on purpose: adding or removing a shared text means changing this number
    // too.
    EXPECT_EQ(GlobalKeys::KeyClass().fields.size(), 92u);
    EXPECT_EQ(ItemStackExtensions::ExpeditionItemDefaultDescription.key(), "Misc.ItemStackExtensions.ExpeditionItemDefaultDescription");
    EXPECT_EQ(ItemStackExtensions::ExpeditionItemDefaultDescription.debugValue(), "Можно получить из сюжетного задания");
}

}  // namespace
}  // namespace tamrows
