/*
 * Checks kernel helpers for random picks, safe areas, localization keys, once-only flags, arrays
 * and path lengths. The fixture replaces the engine's random source with a settable value and
 * counts the draws, so expected picks can be worked out by hand. Safe area, current profile,
 * request sender and requested flags outlive a single call, so the tests install what they need
 * before checking, and the flag test clears its own state at the end.
 */
#include "client/kernel/utils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/kernel/array_utils.h"
#include "client/kernel/random_choice.h"
#include "client/kernel/safe_area.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "shared/runtime/tests/support/fake_request_sender.h"
#include "shared/localization/plain_lkey.h"

namespace tamrows::client {
namespace {

using engine::math::Rect;

class UtilsTest : public testing::KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        // Reads nextValue at each draw instead of copying it here, so a test can change it between
        // picks.
        Engine::SetRandomValue([this] {
            ++draws;
            return nextValue;
        });
    }
    int draws = 0;
    float nextValue = 0.5f;
};

TEST_F(UtilsTest, RandomChoiceDrawsOnlyWhenItMustChoose) {
    const std::vector<int> five{1, 2, 3, 4, 5};
    std::vector<int> taken;
    for (int v : RandomSublist<int>(five, 5)) taken.push_back(v);
    EXPECT_EQ(taken, five);
    // Taking 5 of 5 leaves nothing to decide, so the random source stays untouched.
    EXPECT_EQ(draws, 0);
    const std::vector<int> one{7};
    EXPECT_EQ(Random<int>(one), 7);
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(Random<int>(std::span<const int>{}), 0);

    // The ends of the range: a draw just under 1 must still land on the last index, 4, and 0 on
    // index 0.
    nextValue = 0.999999f;
    EXPECT_EQ(Random<int>(five), 5);
    nextValue = 0.0f;
    EXPECT_EQ(Random<int>(five), 1);
}

TEST_F(UtilsTest, RandomSublistTakesByNeededOverLeft) {
    struct Case {
        std::int32_t count;
        float value;
        std::vector<int> expected;
    };
    // Trace of 2 out of 5 at 0.5: 2/5 and 2/4 are not above 0.5, so 1 and 2 are skipped; 2/3 takes
    // the 3; 1/2 skips the 4; 1/1 takes the 5. A count of 9 exceeds the list and gives it whole.
    const std::vector<int> five{1, 2, 3, 4, 5};
    // value 0.5: first element taken when needed / left > 0.5.
    for (const Case& c : {Case{0, 0.5f, {}}, Case{9, 0.5f, {1, 2, 3, 4, 5}}, Case{2, 0.5f, {3, 5}},
                          Case{3, 0.5f, {1, 3, 5}}, Case{2, 0.0f, {1, 2}}}) {
        nextValue = c.value;
        std::vector<int> taken;
        for (int v : RandomSublist<int>(five, c.count)) taken.push_back(v);
        EXPECT_EQ(taken, c.expected) << c.count << " at " << c.value;
    }
}

TEST_F(UtilsTest, CalculateSafeAreaFromCutouts) {
    struct Case {
        const char* name;
        std::vector<Rect> cutouts;
        Rect expected;
    };
    // Rects are x, y, width, height with y growing upwards, so the cutout at y 470 is at the top.
    // One in a corner or away from the edges trims nothing. In the last case the left loses
    // max(40, 90) = 90 and the right 40, leaving 1000 - 90 - 40 = 870.
    const Case cases[] = {
        {"none", {}, {0, 0, 1000, 500}},
        {"left side", {{0, 100, 80, 300}}, {80, 0, 920, 500}},
        {"right side, full height", {{950, 0, 50, 500}}, {0, 0, 950, 500}},
        {"top", {{400, 470, 200, 30}}, {0, 0, 1000, 470}},
        {"bottom, full width", {{0, 0, 1000, 20}}, {0, 20, 1000, 480}},
        {"corner", {{0, 450, 60, 50}}, {0, 0, 1000, 500}},
        {"inner", {{400, 200, 100, 100}}, {0, 0, 1000, 500}},
        {"two sides, widest wins", {{0, 100, 40, 10}, {0, 200, 90, 10}, {960, 0, 40, 500}}, {90, 0, 870, 500}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafeAreaInfo::CalculateSafeArea(1000, 500, c.cutouts), c.expected) << c.name;
    }
}

TEST_F(UtilsTest, DeviceMarginsShapeTheSafeArea) {
    struct Case {
        const char* model;
        bool android;
        Rect safe;
        Rect expected;
    };
    // The Android row loses 20 in width and 10 in height. The inset iPhone row grows instead: x 40
    // - 30 = 10, width 920 + 60 = 980, y 0 - 20 and height 500 + 20; without an inset the same
    // model stays unchanged.
    for (const Case& c : {Case{"Pixel", true, {0, 0, 1000, 500}, {0, 0, 980, 490}},
                          Case{"iPhone12,1", false, {40, 0, 920, 500}, {10, -20, 980, 520}},
                          Case{"iPhone12,1", false, {0, 0, 1000, 500}, {0, 0, 1000, 500}},
                          Case{"Desktop", false, {0, 0, 1000, 500}, {0, 0, 1000, 500}}}) {
        ScreenFacts facts;
        facts.width = 1000;
        facts.height = 500;
        facts.safeArea = c.safe;
        facts.deviceModel = c.model;
        facts.android = c.android;
        SafeAreaInfo::Initialize(facts);
        EXPECT_EQ(SafeAreaInfo::SafeArea(), c.expected) << c.model;
    }
    EXPECT_TRUE(logger->Contains("safe Area (x:0.00, y:0.00, width:1000.00, height:500.00) orientation "));
    // Initialize leaves its result in static state, so this is the scale of the last row, Desktop.
    EXPECT_FLOAT_EQ(SafeAreaInfo::ScreenToGuiScale(), 2.16f);

    // A screen without size (a headless display before it has one) scales by 1, with a warning.
    SafeAreaInfo::Initialize(ScreenFacts());
    EXPECT_EQ(SafeAreaInfo::ScreenToGuiScale(), 1.0f);
    EXPECT_TRUE(logger->Contains("[SafeArea] The safe area is 0.00 x 0.00: the GUI scale is 1"));
}

TEST_F(UtilsTest, ValidateLocKeyNamesTheFirstDisallowedCharacter) {
    struct Case {
        std::optional<std::string> key;
        std::optional<std::string> expected;
    };
    // The earliest disallowed character wins: in the fourth row the space precedes the hyphen. The
    // Cyrillic letter takes more than one byte in UTF-8 and must appear whole in the message.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"UI.Shop_Title2", std::nullopt},
        {"UI.Shop-Title", "Ключ локализации содержит символ '-'"},
        {"UI.Shop Title-", "Ключ локализации содержит символ ' '"},
        {"UI.Ключ", "Ключ локализации содержит символ 'К'"},
    };
    for (const Case& c : cases) {
        const korv::localization::Lkey<> key(c.key, "text");
        EXPECT_EQ(Utils::ValidateLocKey(&key), c.expected) << c.key.value_or("none");
    }
    EXPECT_EQ(Utils::ValidateLocKey(nullptr), std::nullopt);
}

class ExtraProfile final : public korv::ClientProfile {
public:
    std::string id() const override { return "player"; }
    // Hands out extra whatever type is asked for, so this profile only suits code that wants
    // ProfileExtra.
    korv::ModuleBase& GetModule(std::type_index, bool) override { return extra; }
    ProfileExtra extra;
};

TEST_F(UtilsTest, ShouldDoOnceAnswersTrueOncePerProfileAndFlag) {
    // Requested flags are remembered outside the profile, so leftovers of an earlier test could
    // turn the first answer false.
    Utils::ResetRequestedFlags();
    auto sender = korv::testing::FakeRequestSender::Install();
    ExtraProfile player;
    player.SetAsGlobal();
    EXPECT_TRUE(Utils::ShouldDoOnce(ProfileFlag{1}));
    EXPECT_FALSE(Utils::ShouldDoOnce(ProfileFlag{1})) << "the request is still waiting for its answer";
    // ASSERT ends the test on a mismatch, because the next line indexes sent[0] and casts it
    // unchecked.
    ASSERT_EQ(sender->sent.size(), 1u);
    const auto& request = static_cast<const ProfileExtra::SetFlagRequest&>(*sender->sent[0]);
    EXPECT_EQ(request.flag, ProfileFlag{1});
    EXPECT_TRUE(request.value);
    // A flag already set in the profile answers false without a request, so the sent count stays
    // at 1.
    player.extra.SetFlag(ProfileFlag{2}, true);
    EXPECT_FALSE(Utils::ShouldDoOnce(ProfileFlag{2}));
    EXPECT_EQ(sender->sent.size(), 1u);
    // player lives on this function's stack, so the global pointer to it has to go before the
    // function returns.
    korv::Profile::SetCurrent(nullptr);
    korv::IRequestSender::SetCurrent(nullptr);
    Utils::ResetRequestedFlags();
}

TEST_F(UtilsTest, ArrayUtilsGrowAndWalk) {
    std::optional<std::vector<int>> array;
    // The first Add creates the vector inside the empty optional; the second appends to it.
    ArrayUtils::Add(array, 4);
    ArrayUtils::Add(array, 5);
    EXPECT_EQ(array, (std::vector<int>{4, 5}));
    std::vector<std::string> seen;
    ArrayUtils::ForeachIndexed(*array, [&](int v, std::int32_t i) { seen.push_back(std::to_string(i) + ":" + std::to_string(v)); });
    EXPECT_EQ(seen, (std::vector<std::string>{"0:4", "1:5"}));

    korv::TaskCompletionSource<void> gate;
    std::vector<int> visited;
    auto walk = ArrayUtils::ForeachAsync(*array, [&](int v) {
        visited.push_back(v);
        return v == 4 ? gate.GetTask() : korv::Task<void>::Completed();
    });
    // The task for 4 is pending until the gate opens, and the walk waits for it before visiting 5.
    EXPECT_EQ(visited, std::vector<int>{4});
    // The walk continues inside SetResult, so the checks below need no loop to be pumped.
    gate.SetResult();
    EXPECT_EQ(visited, (std::vector<int>{4, 5}));
    EXPECT_TRUE(walk.IsCompleted());
    const std::vector<engine::math::Vector3> path{{0, 0, 0}, {3, 4, 0}, {3, 4, 2}};
    // The steps are 5 (sides 3 and 4) and 2 along z, together 7; a single point has no step and
    // gives 0.
    EXPECT_FLOAT_EQ(Utils::Distance(path), 7.0f);
    EXPECT_EQ(Utils::Distance(std::span(path).first(1)), 0.0f);
}

}  // namespace
}  // namespace tamrows::client
