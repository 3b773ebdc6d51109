/*
 * Tests the chapter gift and the time-limited map entry in a simulated map world. The first
 * fixture replaces the award tooltip's template with a counting one, and its Gift helper builds a
 * chapter page around a single location in a chosen state. The tests tap, inspect the operations
 * sent, answer them by hand and step frames before checking the outcome. The second fixture adds
 * an entry and a timer tooltip to the same map, to check which tooltip a tap on a locked entry
 * brings up.
 */
#include <gtest/gtest.h>

#include "client/features/expeditions/map/tests/support/map_world.h"
#include "client/features/expeditions/screens/chapter_complete_gift.h"
#include "client/features/expeditions/screens/map_timer_tooltip.h"
#include "client/features/expeditions/screens/timepressing_location_map_view.h"
#include "client/gui/core/gui_provider.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "shared/configs/catalog/progression/tamrower_bonus.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/modules/bonuses/tamrower_bonus.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client::testing {
namespace {

using configs::ExpeditionState;

// One id ties three steps of Gift together: registering the picture, referring to it from the
// chapter's data and answering for it.
constexpr const char* kPicture = "5a0c7e21b3d44f6a9e8d7c6b5a4f3e11";

// An award tooltip template that counts what it shows.
class CountingAwardToolTip final : public AwardToolTip {
public:
    // Static, because the tests don't hold the tooltip instance that gets shown; the fixture's
    // constructor therefore resets it for each test.
    static inline int shown = 0;
    void SetData(Data data) override {
        ++shown;
        AwardToolTip::SetData(std::move(data));
    }
    using AwardToolTip::SetData;
};

// The map world with the loyalty programme: chapter 0 gives 8 cash, chapter 1 nothing.
class WorldMapWidgetsTest : public ::testing::Test {
protected:
    WorldMapWidgetsTest() {
        world.profile.Add(bonus);
        bonusData.mapChapterRewards = {{{configs::ItemStack::Cash(8)}}, {}};
        bonusData.Init();
        engine::core::SceneObject& templ = world.entities.world.table().Create("AwardToolTip");
        templ.SetActive(false);
        templ.Add<engine::ui::UiRect>();
        // Registered under the base type, the one production code asks for, so that showing an
        // AwardToolTip ends up in the counting subclass.
        GUIProvider::LoadedUIElements()[typeid(AwardToolTip)] = &templ.Add<CountingAwardToolTip>();
        CountingAwardToolTip::shown = 0;
    }
    // The provider's table outlives the fixture. A destructor body runs before the members are
    // destroyed, so the entry is removed while the world that holds the template still exists.
    ~WorldMapWidgetsTest() override { GUIProvider::LoadedUIElements().erase(typeid(AwardToolTip)); }

    // A chapter page showing a picture with one location in `state` and the gift.
    ChapterCompleteGift& Gift(std::int32_t chapterIndex, ExpeditionState state) {
        world.Picture(kPicture, {world.Location(state)}, true);
        world_map::ChapterView& chapter = world.Chapter();
        ChapterViewData data;
        data.content = AssetReference<>(korv::Guid::Parse(kPicture));
        chapter.SetData(data, chapterIndex);
        // The answer comes after SetData has handed over the picture's reference, and the gift is
        // read from the chapter only after that.
        world.Answer(kPicture);
        return *chapter.gift.Get();
    }

    MapWorld world;
    modules::TamrowerBonus bonus;
    configs::TamrowerBonusData bonusData;
};

TEST_F(WorldMapWidgetsTest, TheGiftShowsOnlyWhileConfiguredAndNotCollected) {
    struct Case {
        const char* name;
        std::int32_t chapter;
        bool collected;
        bool shown;
    };
    // The cases separate the two reasons for hiding: chapter 1 has an empty reward list with its
    // bit clear, while chapter 0 in the last case has a reward but its bit set. The location is
    // Active throughout, so the exclamation mark has to stay hidden in each.
    for (const Case& c : {Case{"a chapter with a gift", 0, false, true}, Case{"a chapter without a gift", 1, false, false},
                          Case{"a collected gift stays hidden when the map opens again", 0, true, false}}) {
        SCOPED_TRACE(c.name);
        bonus.chapterCollectedRewards = std::make_shared<BitArray>(2);
        bonus.chapterCollectedRewards->Set(c.chapter, c.collected);
        ChapterCompleteGift& gift = Gift(c.chapter, ExpeditionState::Active);
        EXPECT_EQ(gift.Owner().ActiveSelf(), c.shown);
        EXPECT_FALSE(MapWorld::Shown(gift.exclamationMark)) << "the chapter is not completed";
    }
}

TEST_F(WorldMapWidgetsTest, AnUnfinishedChaptersGiftShowsItsRewardsAndSendsNothing) {
    ChapterCompleteGift& gift = Gift(0, ExpeditionState::Active);
    // With the location still Active the tap may only inform: one tooltip, no collect operation
    // and no screen lock left behind.
    AwaitableExtensions::Eat(gift.OnClick());
    world.Frames(2);
    EXPECT_EQ(CountingAwardToolTip::shown, 1);
    EXPECT_EQ(world.Sent<modules::TamrowerBonus::CollectChapterGift>().size(), 0u);
    EXPECT_FALSE(MapWorld::ScreensLocked());
}

TEST_F(WorldMapWidgetsTest, ACompletedChaptersGiftIsCollectedUnderTheScreenLockOnEveryPath) {
    // The refused pass comes first because it leaves the gift uncollected, so the paid pass can
    // start from the same state.
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "refused" : "paid");
        ChapterCompleteGift& gift = Gift(0, ExpeditionState::Finished);
        EXPECT_TRUE(MapWorld::Shown(gift.exclamationMark));
        // Sent operations pile up over the passes, so the check is relative: the count goes from 0
        // to 1 in the first pass and from 1 to 2 in the second.
        const std::size_t before = world.Sent<modules::TamrowerBonus::CollectChapterGift>().size();
        AwaitableExtensions::Eat(gift.OnClick());
        const auto sent = world.Sent<modules::TamrowerBonus::CollectChapterGift>();
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back()->chapter, 0);
        // Checked between sending and answering, the only span in which the lock should hold;
        // after either answer it must be gone.
        EXPECT_TRUE(MapWorld::ScreensLocked());
        if (fail) {
            world.AnswerNext(true);
        } else {
            world.PlayNext();
        }
        world.Frames(2);
        EXPECT_FALSE(MapWorld::ScreensLocked());
        EXPECT_EQ(gift.Owner().ActiveSelf(), fail) << "a refused gift stays; a paid one hides";
        EXPECT_EQ(CountingAwardToolTip::shown, 0);
    }
}

// Adds a locked-entry setup to the map: the tooltip is a child of the map and is also assigned to
// its timerTooltip, so the test can watch the same object the map refers to.
class TimepressingEntryTest : public WorldMapWidgetsTest {
protected:
    TimepressingEntryTest() {
        engine::core::ObjectTable& table = world.entities.world.table();
        engine::core::SceneObject& tooltipObject = table.Create("TimerTooltip", &world.map->Owner());
        tooltipObject.Add<engine::ui::UiRect>();
        tooltip = &tooltipObject.Add<MapTimerTooltip>();
        world.map->timerTooltip = &tooltipObject;
        engine::core::SceneObject& object = table.Create("Entry", &world.map->Owner());
        object.Add<engine::ui::UiRect>();
        entry = &object.Add<TimepressingLocationMapView>();
        engine::core::SceneObject& go = table.Create("Go", &object);
        go.Add<engine::ui::UiRect>();
        entry->goButton = &go;
        entry->preview = &table.Create("Preview", &object).Add<engine::ui::SpriteImage>();
        world.Frames(1);
    }
    // OnClick is started without being awaited, so frames have to pass before its effect can be
    // checked.
    void Tap() {
        AwaitableExtensions::Eat(entry->OnClick());
        world.Frames(2);
    }
    MapTimerTooltip* tooltip = nullptr;
    TimepressingLocationMapView* entry = nullptr;
};

TEST_F(TimepressingEntryTest, ALockedEntryOfAnEventAtAKnownTimeTogglesTheTimerTooltip) {
    const auto startup = std::make_shared<RequirementStartup>(Requirement::Time(korv::Timestamp::Now() + korv::Duration(3600)));
    entry->SetData({world.Location(ExpeditionState::Inactive), startup});
    ASSERT_TRUE(entry->isLocked);
    Tap();
    EXPECT_TRUE(tooltip->shown());
    Tap();
    EXPECT_FALSE(tooltip->shown()) << "the second tap hides it";
    // The third tap opens the tooltip again, so that Deactivate has something to close.
    Tap();
    ASSERT_TRUE(tooltip->shown());
    entry->Deactivate();
    world.Frames(30);
    EXPECT_FALSE(tooltip->shown()) << "leaving focus closes it";
    // The timer tooltip stands in for the text one here; no text may have been recorded over all
    // three taps.
    EXPECT_TRUE(RecordingTextTooltip::shown.empty());
}

TEST_F(TimepressingEntryTest, ALockedEntryTellsWhatItNeeds) {
    struct Case {
        const char* name;
        std::shared_ptr<configs::GameEventStartup> startup;
        std::vector<std::string> texts;
    };
    // The expected lists are compared whole, so the empty one demands that no text shows at all.
    // The level case takes its text from the requirement itself and so doesn't depend on the
    // wording.
    const std::vector<Case> cases{
        {"a level start-up", std::make_shared<RequirementStartup>(Requirement::Level(999)), {Requirement::Level(999).ToLString()->ToString()}},
        {"a met chain start-up without teaser time does nothing", std::make_shared<configs::ChainGameEventStartup>(), {}},
        {"no start-up", nullptr, {world_map::LocationView::LocationGenericLocked.placeholder()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the cases; without clearing it, a text from one case would
        // count in the next.
        RecordingTextTooltip::Clear();
        entry->SetData({world.Location(ExpeditionState::Inactive), c.startup});
        MapWorld::Select(entry->Owner());
        Tap();
        EXPECT_EQ(MapWorld::ShownTexts(), c.texts);
        EXPECT_FALSE(tooltip->shown());
        world.CloseTooltip();
    }
}

}  // namespace
}  // namespace tamrows::client::testing
