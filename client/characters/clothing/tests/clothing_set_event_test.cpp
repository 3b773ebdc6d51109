#include "client/characters/clothing/clothing_set_event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/clothing_set_screen.h"
#include "client/characters/clothing/tests/support/clothing_set_world.h"
#include "client/kernel/kernel_stores.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client::testing {
namespace {

using modules::Roleplaying;

// The clothing-set event as the system starts over a shop of two sets: the first, which the
// player collects, and the second, which follows it.
struct EventCase {
    const char* name;
    // The first set's times (relative to the clock's start); the second runs from -30 to +3600.
    std::int32_t starts, ends;
    bool tailor = true;
    // The player owns the first set's pattern; its clothing is a pattern piece unless `crafted`
    // asks for a piece that must be in the wardrobe (so the collection stays Active).
    bool patternOwned = false;
    bool wardrobePiece = false;
    // When the clothing-set screen was last opened, seconds before now (none: never).
    std::optional<std::int32_t> openedAgo = std::nullopt;
    // Expected: what is sent, queued and on the HUD after every request was played.
    std::size_t completions = 0, switches = 0;
    bool lastChance = false;
    bool reward = false;
    // The set whose event is on the HUD (-1: none), and whether its pop-up is queued.
    int hudSet = -1;
    bool popUp = false;
    // The HUD event's exclamation mark (a Collectable collection).
    bool exclamation = false;
};

const EventCase kEventCases[] = {
    {.name = "a running set never shown pops up", .starts = -100, .ends = 3600, .hudSet = 0, .popUp = true},
    {.name = "a running set shown two hours ago does not pop up",
     .starts = -100,
     .ends = 3600,
     .openedAgo = 7200,
     .hudSet = 0,
     .popUp = false},
    {.name = "a running set shown exactly a day ago pops up",
     .starts = -100,
     .ends = 3600,
     .openedAgo = 86400,
     .hudSet = 0,
     .popUp = true},
    {.name = "a running set shown two days ago pops up",
     .starts = -100,
     .ends = 3600,
     .openedAgo = 172800,
     .hudSet = 0,
     .popUp = true},
    {.name = "a running collectable set shows the exclamation mark",
     .starts = -100,
     .ends = 3600,
     .patternOwned = true,
     .hudSet = 0,
     .popUp = true,
     .exclamation = true},
    {.name = "an ended collectable set is completed and the next set pops up regardless of the cooldown",
     .starts = -7200,
     .ends = -60,
     .patternOwned = true,
     .openedAgo = 600,
     .completions = 1,
     .reward = true,
     .hudSet = 1,
     .popUp = true},
    {.name = "an ended Active set with every pattern bought gets no last chance and switches to the next set",
     .starts = -7200,
     .ends = -60,
     .patternOwned = true,
     .wardrobePiece = true,
     .openedAgo = 600,
     .switches = 1,
     .hudSet = 1,
     .popUp = true},
    {.name = "an ended Active set with a pattern to buy gets the last chance and nothing is sent",
     .starts = -7200,
     .ends = -60,
     .lastChance = true},
    {.name = "without a tailor building a running set shows nothing", .starts = -100, .ends = 3600, .tailor = false},
    {.name = "without a tailor building an ended set gets no last chance and is still finished",
     .starts = -7200,
     .ends = -60,
     .tailor = false,
     .switches = 1},
    {.name = "without a tailor building an ended collectable set is still completed",
     .starts = -7200,
     .ends = -60,
     .tailor = false,
     .patternOwned = true,
     .completions = 1,
     .reward = true},
};

TEST(ClothingSetEventTest, HudEventPopUpLastChanceAndFinish) {
    for (const EventCase& c : kEventCases) {
        SCOPED_TRACE(c.name);
        ClothingSetWorld world;
        auto first = world.Clothing(0xC01, !c.wardrobePiece);
        auto second = world.Clothing(0xC02);
        world.Set(c.starts, c.ends, {first});
        world.Set(-30, 3600, {second});
        world.roleplaying.curCollection = world.SetAt(0).starts;
        if (c.patternOwned) world.roleplaying.patterns.push_back(first);
        if (c.tailor) world.BuildTailor();
        if (c.openedAgo) {
            LastScreenOpenTimer::Set(std::string(ClothingSetScreen::kOpenTimeKey), korv::Timestamp(ClothingSetWorld::kStart - *c.openedAgo));
        }

        ClothesSystem& system = world.Start();
        world.PlayAll();

        EXPECT_EQ(world.SentCount<Roleplaying::CompleteCollection>(), c.completions);
        EXPECT_EQ(world.SentCount<Roleplaying::UpdateActiveCollection>(), c.switches);
        EXPECT_EQ(ClothingSetWorld::Queued<ShowLastChanceForClothesCraft>(), c.lastChance);
        EXPECT_EQ(ClothingSetWorld::Queued<RewardScreen::RewardScreenData>(), c.reward);
        const ClothingSetEvent* event = system.currentClothingSetEvent().get();
        if (c.hudSet < 0) {
            EXPECT_EQ(event, nullptr);
            EXPECT_TRUE(world.hud.empty());
        } else {
            ASSERT_NE(event, nullptr);
            EXPECT_EQ(event->set, &world.SetAt(static_cast<std::size_t>(c.hudSet)));
            ASSERT_EQ(world.hud.size(), 1u);
            EXPECT_EQ(world.hud[0].get(), static_cast<const ITemporaryEvent*>(event));
            EXPECT_EQ(event->listTarget(), configs::TemporaryEventListTarget::RightList);
            EXPECT_EQ(event->screenPriority(), 10);
            EXPECT_EQ(event->exclamationMark(), c.exclamation);
            EXPECT_EQ(event->background(), nullptr);
        }
        EXPECT_EQ(ClothingSetWorld::Queued<ClothingSetEvent>(), c.popUp);
    }
}

// A set that has not started is waited for; at its start the player's collection moves to it and
// its event shows, and at its end the collection is finished.
TEST(ClothingSetEventTest, CallbacksFollowTheSetsStartAndEnd) {
    ClothingSetWorld world;
    auto clothing = world.Clothing(0xC01);
    world.Set(600, 3600, {clothing});
    world.BuildTailor();
    ClothesSystem& system = world.Start();
    EXPECT_EQ(system.currentClothingSetEvent(), nullptr);
    EXPECT_TRUE(world.w.sender->sent.empty());

    world.At(600);
    EXPECT_EQ(world.SentCount<Roleplaying::UpdateActiveCollection>(), 1u);
    world.PlayAll();
    ASSERT_NE(system.currentClothingSetEvent(), nullptr);
    EXPECT_EQ(system.currentClothingSetEvent()->set, &world.SetAt(0));
    EXPECT_TRUE(ClothingSetWorld::Queued<ClothingSetEvent>()) << "forced after the switch";

    world.roleplaying.patterns.push_back(clothing);
    world.At(3600);
    EXPECT_EQ(world.SentCount<Roleplaying::CompleteCollection>(), 1u) << "the ended set is collectable";
    world.PlayAll();
    EXPECT_EQ(system.currentClothingSetEvent(), nullptr);
    EXPECT_EQ(world.removed, 1);
}

// A system made anew leaves no callback of its predecessor behind, even while something still
// holds the predecessor: at the set's start only the new system moves the collection.
TEST(ClothingSetEventTest, ARecreatedSystemCancelsThePreviousCallbacks) {
    ClothingSetWorld world;
    world.Set(600, 3600, {world.Clothing(0xC01)});
    world.BuildTailor();
    world.Start();
    const std::shared_ptr<ClothesSystem> previous = ClothesSystem::SharedInstance();
    world.Restart();
    world.At(600);
    EXPECT_EQ(world.SentCount<Roleplaying::UpdateActiveCollection>(), 1u);
    world.PlayAll();
    EXPECT_EQ(world.hud.size(), 1u);

    // The HUD event names a set of the system's configuration: it goes with the system, and the
    // successor shows its own.
    const std::shared_ptr<ITemporaryEvent> shown = world.hud[0];
    world.Restart();
    ASSERT_EQ(world.hud.size(), 1u);
    EXPECT_NE(world.hud[0], shown);
    EXPECT_EQ(world.removed, 1);
}

// While a finish waits on its request, further finishes and updates send nothing; once it has
// ended the next one runs again.
TEST(ClothingSetEventTest, FinishRunsOnceAtATime) {
    ClothingSetWorld world;
    auto clothing = world.Clothing(0xC01);
    world.Set(-7200, -60, {clothing});
    world.roleplaying.curCollection = world.SetAt(0).starts;
    world.roleplaying.patterns.push_back(clothing);
    world.BuildTailor();
    ClothesSystem& system = world.Start();
    ASSERT_EQ(world.SentCount<Roleplaying::CompleteCollection>(), 1u);
    AwaitableExtensions::Eat(system.FinishClothingSetEvent());
    system.UpdateClothingSetEvent();
    EXPECT_EQ(world.w.sender->sent.size(), 1u);
    world.PlayAll();
    EXPECT_EQ(AutoScreens::ShowLaterQueue.size(), 1u) << "one reward screen";

    // The module now counts the set as done and no set runs: a finish switches once more.
    AwaitableExtensions::Eat(system.FinishClothingSetEvent());
    EXPECT_EQ(world.SentCount<Roleplaying::UpdateActiveCollection>(), 1u);
    world.PlayAll();
}

// A failed completion ends the finish without refreshing; the next update tries again.
TEST(ClothingSetEventTest, AFailedCompletionIsTriedAgainAtTheNextUpdate) {
    ClothingSetWorld world;
    auto clothing = world.Clothing(0xC01);
    world.Set(-7200, -60, {clothing});
    world.roleplaying.curCollection = world.SetAt(0).starts;
    world.roleplaying.patterns.push_back(clothing);
    world.BuildTailor();
    ClothesSystem& system = world.Start();
    world.w.AnswerNext(true);
    world.w.Frames(2);
    EXPECT_TRUE(AutoScreens::ShowLaterQueue.empty());
    system.UpdateClothingSetEvent();
    EXPECT_EQ(world.SentCount<Roleplaying::CompleteCollection>(), 2u);
    world.PlayAll();
}

// A set whose end lies before its start counts as ended: no negative time left, and its event
// never ends before it starts.
TEST(ClothingSetEventTest, ASetEndingBeforeItStartsShowsNoNegativeTime) {
    ClothingSetWorld world;
    struct Case {
        std::int32_t starts, ends;
        std::int32_t left;
    };
    for (const Case& c : {Case{-60, -3600, 0}, Case{3600, 60, 0}, Case{-60, 3600, 3600}, Case{-7200, -60, 0}}) {
        SCOPED_TRACE(std::to_string(c.starts) + " to " + std::to_string(c.ends));
        configs::ClothingShopSet set;
        set.starts = korv::Timestamp(ClothingSetWorld::kStart + c.starts);
        set.ends = korv::Timestamp(ClothingSetWorld::kStart + c.ends);
        EXPECT_EQ(ClothingSetTimeLeft(set).value, c.left);
        EXPECT_EQ(ClothingSetEnded(set), c.left == 0);
        EXPECT_GE(ClothingSetEvent(set).endTime(), set.starts);
    }
}

// The HUD icon of the set event is the clothing shop's set icon once its sprite has loaded;
// none before, none when the load fails and none without an icon.
TEST(ClothingSetEventTest, TheHudIconIsTheShopsSetIconOnceLoaded) {
    ClothingSetWorld world;
    korv::TaskCompletionSource<std::shared_ptr<void>> load;
    AssetLoading::SetLoader([&load](const korv::Guid&, std::type_index, bool) { return load.GetTask(); });
    world.Start();
    ASSERT_EQ(configs::ClothingShop::Instance(), world.shop.get());
    configs::ClothingShopSet set;
    const ClothingSetEvent event(set);
    EXPECT_EQ(event.icon(), nullptr) << "no set icon";
    world.shop->setIcon = std::make_shared<Icon>(korv::Guid::Parse("00000000-0000-0000-0000-0000000000c5"));
    EXPECT_EQ(event.icon(), nullptr) << "still loading";
    const auto sprite = std::make_shared<engine::render::Sprite>();
    load.SetResult(std::static_pointer_cast<void>(sprite));
    EXPECT_EQ(event.icon(), sprite);
    korv::TaskCompletionSource<std::shared_ptr<void>> failed;
    failed.SetException(std::make_exception_ptr(std::runtime_error("no such sprite")));
    AssetLoading::SetLoader([&failed](const korv::Guid&, std::type_index, bool) { return failed.GetTask(); });
    world.shop->setIcon = std::make_shared<Icon>(korv::Guid::Parse("00000000-0000-0000-0000-0000000000c6"));
    EXPECT_EQ(event.icon(), nullptr) << "a failed load";
    AssetLoading::SetLoader({});
}

}  // namespace
}  // namespace tamrows::client::testing
