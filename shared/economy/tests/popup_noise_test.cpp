/*
 * Exercises PopupNoise along two paths: whole requests sent through the server profile, whose
 * effect is read from the stored document, and direct calls on a local object, with a request
 * scope supplying the game time where one is needed. The cooldowns come from statically installed
 * sources, so a test that needs one installs it first and the fixture removes it afterwards. Times
 * are plain second counts around 1000, the time at which the world activates its profile.
 */
#include "shared/economy/popup_noise.h"

#include <gtest/gtest.h>

#include "shared/framework/core/flow_context.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/economy/tests/support/economy_world.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::testing {
namespace {

// The pause between popup batches, as the offer configuration gives it.
class TestNoiseData final : public IPopupNoiseData {
public:
    explicit TestNoiseData(std::int32_t seconds) : cooldown(seconds) {}
    korv::Duration shownBatchCooldown() const override { return cooldown; }
    korv::Duration cooldown;
};

// Every test gets a new world and its own request counter, while the installed cooldown sources
// are static and have to be cleared by hand.
class PopupNoiseTest : public ::testing::Test {
protected:
    // The screen source installed by the last test captures its fixture by reference. Left in
    // place, it would let a later call reach a world that is already destroyed.
    void TearDown() override {
        IPopupNoiseData::SetCurrent(nullptr);
        PopupNoise::SetScreenCooldownSource(nullptr);
    }

    // Handles one request of the module through the server profile at the game time.
    template <class TRequest>
    void Handle(const char* method, const TRequest& body, std::int32_t time) {
        auto command = std::make_shared<korv::SharedMessage>();
        // Ids start at 1 and rise by one with each request of the same test.
        command->Id = ++lastId;
        command->Route = std::make_shared<korv::MessageRoute>("1", "SharedLogic", "PopupNoise", method);
        command->Data = korv::Serialization::Serialize(body);
        command->GameSessionTime = time;
        const korv::SharedLogicResult result = world.profile->Handle(command, 0).GetResult();
        // The context is reset before the assertion because a failing ASSERT returns from this
        // function at once, which would leave the request's context current for the rest of the
        // test.
        korv::FlowContext::Current() = korv::FlowContext();
        // A failure here ends only Handle, not the test that called it, so the later checks of
        // that test still run.
        ASSERT_FALSE(result.Message()->Error) << result.Message()->Error->Message.value_or("");
    }

    EconomyWorld world;
    std::int32_t lastId = 0;
};

TEST_F(PopupNoiseTest, TheStoredDocumentNamesScreensByKeyTextAndKeepsTimesAsInt32) {
    PopupNoise::ScreenOpened opened;
    opened.screenConfig = world.itemA;
    Handle("ScreenOpened", opened, 1100);
    // This request names no screen. The map checked below still has a single entry with the time
    // 1100, so a show without a config must leave no trace.
    Handle("ScreenOpened", PopupNoise::ScreenOpened(), 1150);
    Handle("BatchShown", PopupNoise::BatchShown(), 1200);

    const StoredDocument stored(*world.profile->source()["PopupNoise"]);
    // The vectors compare in order, so this fixes the order of the stored fields as well as their
    // names and types.
    EXPECT_EQ(stored.Elements(), (std::vector<StoredElement>{{"lastShowTime", BSON_TYPE_DOCUMENT},
                                                             {"lastBatchTime", BSON_TYPE_INT32}}));
    EXPECT_EQ(stored.Elements({"lastShowTime"}), (std::vector<StoredElement>{{"00000001", BSON_TYPE_INT32}}));
    EXPECT_EQ(stored.Int32({"lastShowTime"}, "00000001"), 1100);
    EXPECT_EQ(stored.Int32({}, "lastBatchTime"), 1200);
}

TEST_F(PopupNoiseTest, ScreensOfVanishedConfigsAreDroppedAndCheatClearForgetsEverything) {
    PopupNoise noise;
    world.InScope(1000, [&] {
        noise.lastShowTime.Set(world.itemA, korv::Timestamp(900));
        noise.lastShowTime.Set(world.itemB, korv::Timestamp(950));
        noise.lastBatchTime = korv::Timestamp(990);
    });
    // Serializing gives a byte image that can be altered before it is read back, which stands for
    // a profile saved while the config still existed.
    korv::Bytes bytes = korv::Serialization::Serialize(noise);
    // A screen id no config has: 0x63 in place of item B's 2.
    const std::string itemB = "00000002";
    // The key is searched for as text. Changing only its last two characters gives "00000063", of
    // equal length, so the lengths recorded in the document stay right.
    const auto at = std::search(bytes.begin(), bytes.end(), itemB.begin(), itemB.end());
    // The two writes that follow go through this iterator, so the test has to stop if the key was
    // not found.
    ASSERT_NE(at, bytes.end());
    *(at + 6) = '6';
    *(at + 7) = '3';
    PopupNoise read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    EXPECT_EQ(read.lastShowTime.GetOrDefault(world.itemA), korv::Timestamp(900));
    // Two screens were stored and one remains: the entry with the unknown id is dropped without an
    // error and without harming its neighbour.
    EXPECT_EQ(read.lastShowTime.Count(), 1);
    read.CheatClear();
    EXPECT_EQ(read.lastShowTime.Count(), 0);
    EXPECT_EQ(read.lastBatchTime, korv::Timestamp::Null);
}

TEST_F(PopupNoiseTest, ABatchShowsOnceTheLaterBatchTimeIsOlderThanTheCooldown) {
    IPopupNoiseData::SetCurrent(std::make_shared<TestNoiseData>(60));
    struct Case {
        std::int32_t stored;
        std::int32_t local;
        bool expected;
    };
    // The game time is 1000.
    const Case cases[] = {
        {0, 0, true},       // never shown
        {990, 0, false},    // 10 s ago
        {939, 0, true},     // 61 s ago
        {940, 0, false},    // exactly the cooldown: not longer
        {900, 990, false},  // the client's own later time counts
        {990, 900, false},
        {0, 939, true},
    };
    // 900 and 990 appear in both orders, so the answer cannot depend on which side holds the later
    // time: 1000 - 990 is 10, not more than 60. With 939 the age is 61 and the batch may show.
    for (const Case c : cases) {
        bool result = false;
        world.InScope(1000, [&] {
            PopupNoise noise;
            noise.lastBatchTime = korv::Timestamp(c.stored);
            result = noise.CanShowBatch(korv::Timestamp(c.local));
        });
        EXPECT_EQ(result, c.expected) << c.stored << " " << c.local;
    }
}

// The next show of a shown screen is its show time plus the cooldown the installed source gives
// for it; a screen never shown has none and needs no source.
TEST_F(PopupNoiseTest, NextShowAddsTheInstalledCooldownToTheLastShow) {
    PopupNoise noise;
    world.InScope(1000, [&] { noise.lastShowTime.Set(world.itemA, korv::Timestamp(900)); });
    EXPECT_TRUE(noise.WasShownBefore(*world.itemA));
    EXPECT_FALSE(noise.WasShownBefore(*world.itemB));
    // Starting from 5 makes the failed lookup below visible: it must overwrite the variable with
    // Null, not leave the old value.
    korv::Timestamp shown(5);
    EXPECT_TRUE(noise.TryGetLastShowTime(*world.itemA, shown));
    EXPECT_EQ(shown, korv::Timestamp(900));
    EXPECT_FALSE(noise.TryGetLastShowTime(*world.itemB, shown));
    EXPECT_EQ(shown, korv::Timestamp::Null);
    EXPECT_EQ(noise.GetNextShow(*world.itemB), korv::Timestamp::Null);
    // Item A was shown, so its cooldown is needed, and asking for it with no source installed
    // throws. Item B returned Null above before any source was needed.
    EXPECT_THROW(noise.GetNextShow(*world.itemA), korv::InvalidOperationException);

    // Other screens get 7, so a source asked about the wrong screen would give 907 below and not
    // 900 + 300 = 1200.
    PopupNoise::SetScreenCooldownSource([&](const configs::GameItem& offer) {
        return korv::Duration(offer.itemId == world.itemA->itemId ? 300 : 7);
    });
    EXPECT_EQ(noise.GetNextShow(*world.itemA), korv::Timestamp(1200));
    EXPECT_EQ(noise.GetNextShow(*world.itemB), korv::Timestamp::Null);
}

}  // namespace
}  // namespace tamrows::testing
