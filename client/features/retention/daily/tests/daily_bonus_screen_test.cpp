/*
 * These tests drive the daily bonus screen through a full client stage with scripted requests and
 * hand-advanced frames. DailyBonusStage builds the configs, the bonus module's state and the
 * scene, and each case makes a fresh one so that no progress carries over. A test opens the
 * screen, taps a card or calls Close, answers or refuses the queued requests, then lets the
 * animations run out before it checks module and screen. Requests stay pending until PlayAll,
 * PlayNextLocally or RefuseNext handles them, which lets a test look at the state between sending
 * and answering.
 */
#include "client/features/retention/daily/daily_bonus_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/features/retention/daily/daily_bonus_item.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/presentation/presentation_services.h"
#include "client/sdk/ads/tests/support/ads_world.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "engine/host/input_script.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_graphic.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/economy/item_stack_serializer.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/profile/rng.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using engine::core::SceneObject;

// Days are counted from 0, so the last one is day 6. It has its own card, while days 0 to 5 are in
// the list.
constexpr std::int32_t kDays = 7;

// The HUD's counters as fly targets: the coins' and the gems' counter objects.
class DailyBonusHudTargets final : public IItemFlyTargets {
public:
    bool mainScreenOnStack() const override { return true; }
    // Counters other than coins and gems have no target here and give null.
    ItemDropViewFlyTarget* CounterTarget(Counter counter) override {
        return counter == Counter::Money ? money : counter == Counter::Cash ? cash : nullptr;
    }
    ItemDropViewFlyTarget* money = nullptr;
    ItemDropViewFlyTarget* cash = nullptr;
};

// The ads world (an old account, a scripted mediator with an interstitial ready) with a main
// screen on the stack, a daily bonus of one seven-day series (day d pays 10 × (d + 1) coins) and
// steps at 2 and 4 days (5 and 10 gems), the daily-bonus interstitial at the ads world's "chest"
// placement, the reward screen, the flying icon template and the HUD's counters, and the daily
// bonus screen built as its scene is: six cards in a row (the list), the last day's card apart,
// each card with an active and a collected state, a title, a background with three sprites and a
// 0.25 s open clip; the step bar with its open clips and the day-point target. Requests are played
// by the shared rules as local play does. The clock stands at noon of a day.
class DailyBonusStage {
public:
    // rewardDay is the day next in line for collection. daysSinceCollect sets the streak: 1 makes
    // today's reward due, 0 means it was already taken, and 3 breaks the streak. counted is the
    // number of days already counted toward the steps. The defaults leave day 2 due with no step
    // near.
    explicit DailyBonusStage(std::int32_t rewardDay = 2, std::int32_t daysSinceCollect = 1, std::int32_t counted = 0) {
        ads.SetNow(kNoon);
        // Responses carry their stacks in their stored form.
        ItemStackSerializer::Register();
        IEconomyBalance::SetCurrent(balance);
        ResourceFakeSystem::CreateSystem();
        ResourceFakeSystem::Instance()->Init();
        ads.profile.Add(bonus);
        ads.profile.Add(rng);
        data = configs::testing::MakeItem<configs::DailyBonusData>(0x7400, "DailyBonus");
        configs::DailyBonusData::CalendarReward series;
        for (std::int32_t d = 0; d < kDays; ++d) series.dayRewards.push_back({{ItemStack::Money(10 * (d + 1))}});
        data->rewards = {{0, {series}}};
        data->scores.resize(2);
        data->scores[0].score = 2;
        data->scores[0].awards = {ItemStack::Cash(5)};
        data->scores[1].score = 4;
        data->scores[1].awards = {ItemStack::Cash(10)};
        ads.config->dailyBonusInterstitialPlacement = ads.chest;
        ads.chest->countPerDay = {{1, 5}};
        ads.chest->enableForStores = PlatformStore::GooglePlay;
        ads.chest->minLevel = 0;
        auto record = std::make_shared<modules::AdvertisementProgress>();
        record->key = ads.chest;
        ads.advertisement.advertisements.Set(ads.chest, record);
        (void)korv::ConfigType::Of<configs::DailyBonusData>();
        ads.world.configs->Reload({ads.world.home, ads.world.lagoon, ads.config, ads.coupon, ads.chest, data});
        bonus.rewardOrderIndexes = std::vector<std::int32_t>(kDays, 0);
        bonus.rewardDayNumber = rewardDay;
        bonus.totalRewardDayNumber = counted;
        // The last collect is placed relative to the module's own today, so the clock must be set
        // before this line.
        bonus.day = korv::ProfileDay(bonus.today() - daysSinceCollect);

        engine::core::ObjectTable& table = ads.world.table();
        SceneObject& events = table.Create("Events");
        events.Add<engine::ui::PointerEvents>();
        events.Add<InputModuleWithTutorial>();
        overlay = &table.Create("Overlay");
        ads.screens->overayCanvas = overlay;
        SceneObject& dropTemplate = table.Create("ItemDrop");
        // The template stays inactive so that it is not itself shown as a flying icon.
        dropTemplate.SetActive(false);
        content.itemDrop = &dropTemplate.Add<ItemDropView>();
        PresentationServices::Current().globalContent = [this]() -> const PresentationContent& { return content; };
        hudTargets.money = &table.Create("Coins").Add<ItemDropViewFlyTarget>();
        hudTargets.cash = &table.Create("Gems").Add<ItemDropViewFlyTarget>();
        PresentationServices::Current().flyTargets = [this]() -> IItemFlyTargets* { return &hudTargets; };

        // The home scene counts as open for the popup queue.
        worldSceneOpen = std::exchange(GuiServices::Current().worldSceneOpen, [] { return true; });
        hud = &LoadBareScreen<BannerHud>(table, "Main");
        rewardScreen = &LoadBareScreen<RewardScreen>(table, "RewardScreen");
        screen = &ReadScreen<DailyBonusScreen>(table, "DailyBonusScreen", [this](DailyBonusScreen& s, SceneObject& o) { Build(s, o); });
        (void)UIScreen<>::ShowRaw<BannerHud>();
        ads.Frames(3);
    }
    // Undoes the process-wide state set by the constructor; a hook left behind would capture a
    // destroyed stage and leak into the next test.
    ~DailyBonusStage() {
        PresentationServices::Reset();
        AutoScreens::ResetAll();
        ResourceFakeSystem::Instance()->Dispose();
        IEconomyBalance::SetCurrent(nullptr);
        GuiServices::Current().worldSceneOpen = worldSceneOpen;
    }
    DailyBonusStage(const DailyBonusStage&) = delete;
    DailyBonusStage& operator=(const DailyBonusStage&) = delete;

    // Opens the screen and lays the list's cards out in a row (110 apart from x = −500).
    void Open() {
        (void)DailyBonusScreen::Show();
        ads.Frames(3);
        ASSERT_EQ(Top(), screen);
        std::vector<DailyBonusItem*> cards = screen->bonusList.Elements();
        for (std::size_t i = 0; i < cards.size(); ++i) {
            cards[i]->Owner().name = "Day " + std::to_string(i);
            // Cards are 100 wide and 110 apart, which leaves a gap of 10, so a tap hits exactly
            // one. Day 2, for example, lands at -500 + 220 = -280.
            cards[i]->Owner().Get<engine::ui::UiRect>()->anchoredPosition = {-500.0f + 110.0f * static_cast<float>(i), 0};
        }
        ads.Frames(1);
    }
    // Taps the card of a day (the list's, or the last day's) as a player would.
    void TapDay(std::int32_t day) {
        engine::host::testing::InputScript script(ads.world.host());
        // The tap goes through the pointer system by object path, so it also proves that the card
        // can be hit, which calling its click handler directly would not.
        script.TapOn(day == kDays - 1 ? std::string("DailyBonusScreen/LastDay") : "DailyBonusScreen/Days/Day " + std::to_string(day));
        script.Run();
        ads.Frames(2);
    }
    DailyBonusItem* Card(std::int32_t day) const {
        return day == kDays - 1 ? screen->lastDayItem.Get() : screen->bonusList.GetElement(day);
    }
    // Plays every pending request by the shared rules, a frame after each.
    void PlayAll() {
        // The queue is tested again after each frame because an answer can make the screen send a
        // follow-up request. The weekly collect, for instance, is only sent once the daily one is
        // answered.
        while (!ads.world.sender->pending.empty()) {
            ads.world.PlayNextLocally();
            ads.Frames(1);
        }
    }
    // Refuses the oldest pending request.
    void RefuseNext() {
        // At least one request must be pending, since front() on an empty queue is undefined. The
        // request is removed before it fails, so a later PlayAll does not play it as well.
        auto refused = ads.world.sender->pending.front();
        ads.world.sender->pending.pop_front();
        refused->Failure(std::make_exception_ptr(std::runtime_error("refused")));
        ads.Frames(1);
    }
    // Runs the collect's presentation out (the open clip, the drop wait, the step clip).
    void Settle() { ads.Frames(150); }
    UIScreen<>* Top() const { return ads.screens->GetTopScreen(); }
    // Stays true while another screen covers this one; Opened also requires it to be on top.
    bool Showing() const { return screen->visible() && !screen->shouldClose; }
    bool Opened() const { return Showing() && Top() == screen; }
    template <class T>
    std::size_t SentCount() const {
        return ads.world.Sent<T>().size();
    }
    // The flying icons on the overlay.
    std::vector<ItemDropView*> Icons() const {
        std::vector<ItemDropView*> icons;
        for (SceneObject* icon : overlay->Children()) {
            // Disposed views and other children of the overlay are skipped, so only icons still in
            // use are returned.
            if (auto* view = icon->Get<ItemDropView>(); view != nullptr && !view->disposed()) icons.push_back(view);
        }
        return icons;
    }
    bool InterstitialAsked() const {
        // Searches the mediator's whole call log, so an interstitial asked for at any moment of
        // the stage's life counts.
        for (const std::string& call : ads.mediator->calls) {
            if (call == "interstitial chest") return true;
        }
        return false;
    }

    // Subtracting the remainder rounds the start down to midnight, then 20 days and 12 hours are
    // added. A start of 90000 would give 86400 + 1728000 + 43200 = 1857600, which is noon. Noon
    // keeps the frames a test advances well away from a day change.
    static constexpr std::int32_t kNoon = AdsWorld::kStart + 20 * 86400 + 12 * 3600 - (AdsWorld::kStart % 86400);

    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    AdsWorld ads;
    modules::DailyBonus bonus;
    RNG rng;
    std::shared_ptr<configs::DailyBonusData> data;
    PresentationContent content;
    DailyBonusHudTargets hudTargets;
    SceneObject* overlay = nullptr;
    BannerHud* hud = nullptr;
    RewardScreen* rewardScreen = nullptr;
    DailyBonusScreen* screen = nullptr;
    std::function<bool()> worldSceneOpen;
    // The sprites have no content to tell them apart; tests compare their addresses.
    std::vector<std::shared_ptr<engine::render::Sprite>> sprites{std::make_shared<engine::render::Sprite>(),
                                                                std::make_shared<engine::render::Sprite>(),
                                                                std::make_shared<engine::render::Sprite>()};

private:
    SceneObject& Object(std::string name, SceneObject& parent) { return ads.world.table().Create(std::move(name), &parent); }
    // A day card at x: a 100 × 100 tappable rect with its parts.
    DailyBonusItem& MakeCard(SceneObject& parent, std::string name, float x) {
        SceneObject& card = Object(std::move(name), parent);
        auto& rect = card.Add<engine::ui::UiRect>();
        rect.sizeDelta = {100, 100};
        rect.anchoredPosition = {x, 0};
        card.Add<engine::ui::UiGraphic>();
        auto& animations = card.Add<UIAnimations>();
        auto& item = AddRead<DailyBonusItem>(card);
        item.activeState = &Object("Active", card);
        item.collectedState = &Object("Collected", card);
        item.dayTitle = &Object("Title", card).Add<LText>();
        item.background = &Object("Background", card).Add<engine::ui::SpriteImage>();
        // The cards only borrow the sprites, which the stage owns and has to keep alive as long as
        // the cards.
        for (const auto& sprite : sprites) item.backgroundsSprites.push_back(BorrowedSprite(*sprite));
        item.openAnim = animations.AddClip(OneShotClip(0.25f));
        return item;
    }
    void Build(DailyBonusScreen& s, SceneObject& o) {
        auto& rect = o.Add<engine::ui::UiRect>();
        rect.sizeDelta = {1920, 1080};
        o.Add<engine::ui::Canvas>();
        // Taps find their target through this hit tester, together with the graphic each card
        // carries.
        o.Add<engine::ui::GraphicHitTester>();
        SceneObject& days = Object("Days", o);
        days.Add<engine::ui::UiRect>();
        // This card is the template from which the list makes one card for each of its days.
        s.bonusList.view = &MakeCard(days, "Day", -500);
        s.lastDayItem = &MakeCard(o, "LastDay", 300);
        s.timer = &Object("Timer", o).Add<LText>();
        s.daysProgressCount = &Object("DaysCount", o).Add<LText>();
        SceneObject& bar = Object("Steps", o);
        bar.Add<engine::ui::UiRect>();
        auto& view = bar.Add<ProgressView>();
        SceneObject& goals = Object("Goals", bar);
        goals.Add<engine::ui::UiRect>();
        SceneObject& goal = Object("Goal", goals);
        goal.Add<engine::ui::UiRect>();
        auto& goalAnimations = goal.Add<UIAnimations>();
        auto& element = AddRead<ProgressViewElement>(goal);
        element.openAnimation = goalAnimations.AddClip(OneShotClip(0.25f));
        // Likewise a template: the bar makes its step elements from this one goal, each with its
        // own open clip.
        view.goalList.view = &element;
        s.progress = &view;
        s.flyTarget = &Object("DayPoints", o).Add<ItemDropViewFlyTarget>();
    }
};

// Each case turns module state into the look of all seven cards. In the broken streak, day 2 was
// next but three days have passed, so day 0 becomes active and no card looks collected. In the
// already taken case the next day is 3, so days 0 to 2 look collected and none is active.
TEST(DailyBonusCards, TodaysCardAndTheCollectedLookFollowTheStreak) {
    struct Case {
        const char* name;
        std::int32_t rewardDay, daysSinceCollect;
        std::int32_t active;  // -1: none
        std::int32_t collectedBefore;
    };
    const Case cases[] = {
        {"the streak holds", 2, 1, 2, 2},
        {"a broken streak starts the series again", 2, 3, 0, 0},
        {"today's reward already taken", 3, 0, -1, 3},
        {"the last day is due", kDays - 1, 1, kDays - 1, kDays - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyBonusStage t(c.rewardDay, c.daysSinceCollect);
        t.Open();
        ASSERT_EQ(t.screen->bonusList.itemsCount(), kDays - 1) << "the last day's card is shown apart";
        for (std::int32_t day = 0; day < kDays; ++day) {
            DailyBonusItem* card = t.Card(day);
            SCOPED_TRACE(day);
            EXPECT_EQ(card->day, day);
            EXPECT_EQ(card->canCollect, day == c.active);
            EXPECT_EQ(card->activeState->ActiveSelf(), day == c.active);
            EXPECT_EQ(card->collectedState->ActiveSelf(), day < c.collectedBefore);
        }
    }
}

// With three sprites the index stops at 2: day 1 takes sprite 1, while days 2 to 6 all share
// sprite 2.
TEST(DailyBonusCards, ADayPastTheSpriteListTakesTheLastSprite) {
    DailyBonusStage t;
    t.Open();
    const std::vector<const engine::render::Sprite*> expected = {t.sprites[0].get(), t.sprites[1].get(), t.sprites[2].get(),
                                                                 t.sprites[2].get(), t.sprites[2].get(), t.sprites[2].get(),
                                                                 t.sprites[2].get()};
    for (std::int32_t day = 0; day < kDays; ++day) EXPECT_EQ(t.Card(day)->background->sprite, expected[static_cast<std::size_t>(day)]) << day;
}

TEST(DailyBonusCards, OnlyTodaysCardCollectsAndOnlyOnce) {
    DailyBonusStage t;
    t.Open();
    // Days 0 and 1 are already collected, days 3 and 6 are still to come; both kinds must ignore
    // the tap.
    for (std::int32_t day : {0, 1, 3, kDays - 1}) t.TapDay(day);
    EXPECT_EQ(t.SentCount<modules::DailyBonus::CollectDailyReward>(), 0u) << "a card that is not today's does nothing";
    EXPECT_TRUE(t.Opened());

    t.TapDay(2);
    t.PlayAll();
    t.Settle();
    EXPECT_EQ(t.SentCount<modules::DailyBonus::CollectDailyReward>(), 1u);
    EXPECT_EQ(t.SentCount<modules::DailyBonus::CollectWeeklyReward>(), 1u);
    EXPECT_FALSE(t.Showing()) << "the collect ends with the screen closed";

    // The stage is reused on purpose: the module now records today's collect, so the reopened
    // screen must show day 2 as no longer collectable.
    t.Open();
    EXPECT_FALSE(t.Card(2)->canCollect);
    t.TapDay(2);
    t.Settle();
    EXPECT_EQ(t.SentCount<modules::DailyBonus::CollectDailyReward>(), 1u) << "today's card after collecting does nothing";
    EXPECT_TRUE(t.Opened());
}

// The daily collect moves the module from day 6 back to day 0 before the clip starts. The screen
// therefore has to open the card that was due before the request; taking the day from the module
// afterwards would animate card 0.
TEST(DailyBonusCollect, TheLastDayOfTheSeriesOpensTheLastDaysCardAfterTheSeriesIsRenewed) {
    DailyBonusStage t(kDays - 1);
    t.Open();
    // Closing with a reward still due starts the collect instead of closing at once, so no tap is
    // needed.
    t.screen->Close();
    t.PlayAll();
    EXPECT_EQ(t.bonus.rewardDayNumber, 0) << "the module renewed the series";
    // PlayAll advances only one frame per request, so the 0.25 s clip is still running at this
    // point.
    EXPECT_TRUE(t.screen->lastDayItem->openAnim.IsPlaying());
    for (DailyBonusItem* card : t.screen->bonusList.Elements()) EXPECT_FALSE(card->openAnim.IsPlaying()) << card->day;
    t.Settle();
    EXPECT_FALSE(t.Showing());
}

TEST(DailyBonusCollect, TheDayPointFliesToItsTargetAndTheRewardToItsCounter) {
    DailyBonusStage t;
    t.Open();
    t.screen->Close();
    t.PlayAll();
    // Enough frames for the icons to appear, but far fewer than Settle runs, so they can be
    // inspected before the presentation is over.
    t.ads.Frames(20);
    std::vector<ItemDropViewFlyTarget*> money, points;
    for (ItemDropView* icon : t.Icons()) {
        // The day point travels as a Fake stack and the coins as Currency, which is how the two
        // flights are told apart.
        if (icon->stack.type == configs::StackType::Fake) points.push_back(icon->flyTarget.Get());
        if (icon->stack.type == configs::StackType::Currency) money.push_back(icon->flyTarget.Get());
    }
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points.front(), t.screen->flyTarget.Get());
    // The reward may be split over several icons, so only their presence and their target are
    // checked, not their number.
    ASSERT_FALSE(money.empty());
    for (ItemDropViewFlyTarget* target : money) EXPECT_EQ(target, t.hudTargets.money);
}

// The steps stand at 2 and 4 days. Going from 0 to 1 reaches none, from 1 to 2 reaches the first,
// and from 3 to 4 reaches the last, after which the counter reads 0. The reached step must
// therefore not be looked up from the wrapped counter, as 0 matches no score.
TEST(DailyBonusSteps, AReachedStepShowsItsRewardAndTheLastOneWrapsTheCounter) {
    struct Case {
        const char* name;
        std::int32_t countedBefore, countedAfter;
        std::vector<ItemStack> shown;  // empty: no reward screen
    };
    const Case cases[] = {
        {"no step reached", 0, 1, {}},
        {"the first step", 1, 2, {ItemStack::Cash(5)}},
        {"the last step wraps to 0 and is still found", 3, 0, {ItemStack::Cash(10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyBonusStage t(2, 1, c.countedBefore);
        t.Open();
        t.screen->Close();
        t.PlayAll();
        t.Settle();
        EXPECT_EQ(t.bonus.totalRewardDayNumber, c.countedAfter);
        if (c.shown.empty()) {
            EXPECT_NE(t.Top(), t.rewardScreen);
            continue;
        }
        ASSERT_EQ(t.Top(), t.rewardScreen);
        // A fatal check, because the next lines dereference the optional.
        ASSERT_TRUE(t.rewardScreen->rewards.has_value());
        EXPECT_EQ(*t.rewardScreen->rewards, c.shown);
        EXPECT_EQ(t.rewardScreen->rewards->front().amount, c.shown.front().amount);
        EXPECT_FALSE(t.Showing()) << "the reward screen is not awaited";
    }
}

TEST(DailyBonusSteps, ASecondCloseDuringTheCollectClosesAtOnceAndSendsNothingMore) {
    DailyBonusStage t(2, 1, 1);
    t.Open();
    t.screen->Close();
    // The first Close has started the collect and its request is still unanswered; the second one
    // gives up the presentation, not the request.
    t.screen->Close();
    t.ads.Frames(3);
    EXPECT_FALSE(t.Showing()) << "closed before any answer";
    // The answers arrive after the screen has closed, yet the daily answer must still lead to the
    // weekly request, taking the count from 1 to 2.
    t.PlayAll();
    t.Settle();
    EXPECT_EQ(t.SentCount<modules::DailyBonus::CollectDailyReward>(), 1u);
    EXPECT_EQ(t.SentCount<modules::DailyBonus::CollectWeeklyReward>(), 1u) << "the day is still counted";
    EXPECT_EQ(t.bonus.totalRewardDayNumber, 2);
    EXPECT_TRUE(t.Icons().empty()) << "nothing plays on the closed screen";
    // The flag has to be down again when everything is over, or the next opening would skip the
    // collect on its first Close.
    EXPECT_FALSE(t.screen->isClosing);
}

TEST(DailyBonusSteps, EveryCloseOffersTheInterstitialAtTheDailyBonusPlacement) {
    struct Case {
        const char* name;
        std::int32_t daysSinceCollect;
    };
    // With today's reward taken the first close request closes at once.
    const Case cases[] = {{"after a collect", 1}, {"with nothing to take", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyBonusStage t(2, c.daysSinceCollect);
        t.Open();
        t.screen->Close();
        t.PlayAll();
        t.Settle();
        // A reward screen left on top is closed first so that it cannot hold back the
        // interstitial.
        if (t.Top() == t.rewardScreen) t.rewardScreen->Close();
        t.ads.Frames(10);
        EXPECT_FALSE(t.Showing());
        EXPECT_TRUE(t.InterstitialAsked());
    }
}

TEST(DailyBonusHarden, AFailedCollectKeepsTheScreenUsableAndTheNextCloseClosesIt) {
    struct Case {
        const char* name;
        bool dailyAnswered;
        std::int32_t rewardDayAfter, countedAfter;
    };
    // A weekly collect that fails after the daily one leaves the day uncounted toward the steps.
    const Case cases[] = {{"the daily collect fails", false, 2, 1}, {"the weekly collect fails", true, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyBonusStage t(2, 1, 1);
        t.Open();
        t.screen->Close();
        // Answering the daily request and running a frame lets the screen send the weekly one, so
        // the refusal below hits that request instead.
        if (c.dailyAnswered) {
            t.ads.world.PlayNextLocally();
            t.ads.Frames(1);
        }
        t.RefuseNext();
        t.Settle();
        EXPECT_TRUE(t.Opened());
        EXPECT_FALSE(t.ads.screens->locked());
        // The flag stays up after a failure, and this is what makes the next Close really close
        // the screen instead of starting another collect.
        EXPECT_TRUE(t.screen->isClosing);
        EXPECT_EQ(t.bonus.rewardDayNumber, c.rewardDayAfter);
        EXPECT_EQ(t.bonus.totalRewardDayNumber, c.countedAfter);
        EXPECT_EQ(t.SentCount<modules::DailyBonus::CollectWeeklyReward>(), c.dailyAnswered ? 1u : 0u);
        t.screen->Close();
        t.ads.Frames(5);
        EXPECT_FALSE(t.Showing());
        EXPECT_TRUE(t.ads.world.sender->pending.empty()) << "no collect is sent again";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
