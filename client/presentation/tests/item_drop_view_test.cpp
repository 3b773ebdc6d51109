/*
 * Tests the flying reward icon: its delay, scale, flight, release of the reservation and choice of
 * a landing target. The fixture installs a drop config, a screen centre and an economy balance in
 * process-wide services, and a helper builds icons in a simulated world that the tests advance
 * frame by frame. The target tests plug in fakes that create target objects on demand, so the
 * lookup's result can be compared by pointer. Elapsed times are counted as frames, at 60 frames
 * per second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/gui/core/tests/support/screen_world.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/item_drop_view_config.h"
#include "client/presentation/presentation_services.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "engine/core/object_table.h"
#include "engine/ui/sprite_image.h"
#include "shared/economy/economy_balance.h"

namespace tamrows::client {
namespace {

using configs::CurrencyType;
using configs::ItemStack;

// The main screen's counters, one target object each, made on first use.
class CounterTargets final : public IItemFlyTargets {
public:
    explicit CounterTargets(testing::GuiWorld& world) : world_(world) {}
    bool mainScreenOnStack() const override { return onStack; }
    ItemDropViewFlyTarget* CounterTarget(Counter counter) override {
        // operator[] inserts an empty reference for a new counter. Later calls return the same
        // object, which lets a test compare the lookup's answer with a fresh call by pointer.
        auto& target = targets_[counter];
        if (!target) target = &world_.Object("counter " + std::to_string(static_cast<int>(counter))).Add<ItemDropViewFlyTarget>();
        return target.Get();
    }
    bool onStack = true;

private:
    testing::GuiWorld& world_;
    std::map<Counter, engine::core::ObjectRef<ItemDropViewFlyTarget>> targets_;
};

// Icons, screens and services shared by the tests. The hooks are set in the constructor and put
// back in the destructor, because they outlive a single test.
class ItemDropViewTest : public ::testing::Test {
protected:
    ItemDropViewTest() {
        IEconomyBalance::SetCurrent(std::make_shared<testing::NoIconBalance>());
        // The lambda reads this fixture's config on every call, so a test may change config after
        // construction.
        PresentationServices::Current().dropConfig = [this]() -> const ItemDropViewConfig& { return config; };
        RewardSpawner::ScreenCentre() = [] { return engine::math::Vector2{960, 540}; };
    }
    ~ItemDropViewTest() override {
        IEconomyBalance::SetCurrent(nullptr);
        // Drops the lambda that captured this fixture before its config member is destroyed.
        PresentationServices::Reset();
        RewardSpawner::ScreenCentre() = [] { return engine::math::Vector2{}; };
    }
    // An icon at a point with its image and label, given the stack and the rest.
    ItemDropView& Icon(engine::math::Vector2 at, const ItemStack& stack, float delay, RewardSpawnAnimation animation,
                       ItemDropViewFlyTarget* target, std::shared_ptr<ResourceFake> fake = nullptr) {
        // No frame runs in here, so a caller can still attach callbacks to the view before its
        // first frame.
        auto& object = world.Object("icon");
        object.SetPosition({at.x, at.y, 0});
        auto& view = object.Add<ItemDropView>();
        view.icon = &world.Object("image", &object).Add<engine::ui::SpriteImage>();
        view.text = &world.Object("label", &object).Add<LText>();
        view.SetData(stack, std::move(fake), delay, animation, target, &category);
        return view;
    }

    testing::ScreenWorld screens;
    testing::GuiWorld& world = screens.gui;
    ItemDropViewConfig config;
    ItemCategoryParameters category;
};

TEST_F(ItemDropViewTest, AnIconWithADelayStaysHiddenUntilTheDelayHasPassed) {
    // A negative delay must behave like zero: the image is visible after one frame.
    for (const float delay : {0.0f, -1.0f}) {
        auto& view = Icon({100, 100}, ItemStack::Currency(CurrencyType::Money, 5), delay, RewardSpawnAnimation::Drop, nullptr);
        world.Frames(1);
        EXPECT_TRUE(view.icon->enabled()) << delay << ": shown at once";
    }
    auto& view = Icon({100, 100}, ItemStack::Currency(CurrencyType::Money, 5), 0.3f, RewardSpawnAnimation::Drop, nullptr);
    // At 60 frames per second 0.3 s is 18 frames. The bounds allow one frame either way, and 25
    // frames leave a few in which the icon must be visible.
    int hiddenFrames = 0;
    for (int frame = 0; frame < 25; ++frame) {
        world.Frames(1);
        hiddenFrames += !view.icon->enabled();
    }
    // Started in the first frame, it waits the frames whose durations add up to 0.3 s.
    EXPECT_GE(hiddenFrames, 17);
    EXPECT_LE(hiddenFrames, 19);
    EXPECT_TRUE(view.icon->enabled());
}

TEST_F(ItemDropViewTest, AppearIconsHaveScaleOneAndShowTheirAmountWhilePoppingUp) {
    // The category asks for at least 2, so a scale of exactly 1 below proves that an appearing
    // icon ignores it. The constant curve keeps the pop-up itself at 1, and 20 frames stay inside
    // the 30 that 0.5 s takes.
    category.scale = {2, 3};
    config.appear.appearScale = engine::math::Curve::Constant(1);
    config.appear.appearTime = 0.5f;
    auto& view = Icon({100, 100}, ItemStack::Currency(CurrencyType::Money, 25), 0, RewardSpawnAnimation::Appear, nullptr);
    for (int frame = 0; frame < 20; ++frame) {
        world.Frames(1);
        EXPECT_FLOAT_EQ(view.Owner().localScale.x, 1) << frame;
        EXPECT_TRUE(view.text->Owner().ActiveSelf()) << frame;
        EXPECT_EQ(view.text->RawText(), "25");
    }
    // A drop icon takes its scale from the category, and hides its amount.
    auto& drop = Icon({100, 100}, ItemStack::Currency(CurrencyType::Money, 25), 0, RewardSpawnAnimation::Drop, nullptr);
    world.Frames(3);
    EXPECT_GE(drop.Owner().localScale.x, 2);
    EXPECT_FALSE(drop.text->Owner().ActiveSelf());
}

TEST_F(ItemDropViewTest, WithoutATargetTheIconFliesStraightUpOffTheScreen) {
    config.collectTime = 0.5f;
    auto& view = Icon({300, 200}, ItemStack::Currency(CurrencyType::Money, 5), 0, RewardSpawnAnimation::Instant, nullptr);
    // The icon destroys itself on landing, so the loop watches this reference, which turns empty
    // then, and not the plain view.
    const engine::core::ObjectRef<ItemDropView> ref(&view);
    engine::math::Vector3 last{};
    // The position is read before each frame, so last holds the final place seen while the icon
    // existed. The 0.5 s flight takes about 30 frames; 60 is only a limit.
    for (int frame = 0; frame < 60 && ref; ++frame) {
        last = ref->Owner().Position();
        world.Frames(1);
    }
    EXPECT_FALSE(ref) << "it landed and destroyed itself";
    EXPECT_FLOAT_EQ(last.x, 300) << "its own x";
    // The last frame shown is the last one inside the flight: close to the screen height + 500.
    EXPECT_GT(last.y, 1500);
    EXPECT_LE(last.y, 1580);
}

TEST_F(ItemDropViewTest, ItReleasesItsReservationReferenceExactlyOnceOnLandingOrDestruction) {
    struct Case {
        const char* name;
        bool destroyEarly;
    };
    // Both ways to end must give the same result: one release and one arrival.
    for (const Case c : {Case{"landing", false}, Case{"destroyed in flight", true}}) {
        std::vector<std::int32_t> removals;
        const ItemStack stack = ItemStack::Currency(CurrencyType::Money, 5);
        auto fake = std::make_shared<ResourceFake>([&](std::int32_t count) { removals.push_back(count); },
                                                   std::span<const ItemStack>(&stack, 1));
        fake->AddRef();  // the spawner's own reference keeps the reservation alive
        auto& view = Icon({300, 200}, stack, 0, RewardSpawnAnimation::Instant, nullptr, fake);
        // One reference is the test's own and one was taken by the icon, so the icon's release
        // leaves 1 and the reservation stays.
        EXPECT_EQ(fake->GetRefCount(), 2) << c.name;
        int arrived = 0;
        // The arrival is observed through a task that must complete in both cases, also when the
        // icon never reaches its target.
        view.arrivedTcs.emplace();
        view.arrivedTcs->GetTask().OnCompleted([&] { ++arrived; });
        world.Frames(5);
        if (c.destroyEarly) engine::core::Destroy(&view.Owner());
        // Sixty more frames would expose a second release, from the flight or from the destruction
        // that follows landing.
        world.Frames(60);
        EXPECT_EQ(removals, (std::vector<std::int32_t>{1})) << c.name;
        EXPECT_EQ(arrived, 1) << c.name;
    }
}

TEST_F(ItemDropViewTest, ATargetDestroyedMidFlightIsNotPokedAndTheIconStillLands) {
    auto& target = world.Object("target").Add<ItemDropViewFlyTarget>();
    target.Owner().SetPosition({900, 900, 0});
    int pokes = 0;
    auto listener = target.OnItemStackCollected.AddListener([&] { ++pokes; });
    std::vector<std::int32_t> removals;
    const ItemStack stack = ItemStack::Currency(CurrencyType::Cash, 3);
    auto fake = std::make_shared<ResourceFake>([&](std::int32_t count) { removals.push_back(count); },
                                               std::span<const ItemStack>(&stack, 1));
    fake->AddRef();
    auto& view = Icon({100, 100}, stack, 0, RewardSpawnAnimation::Instant, &target, fake);
    const engine::core::ObjectRef<ItemDropView> ref(&view);
    world.Frames(5);
    // The icon is meant to be still in flight after five frames. Destroying the target's object
    // now must not stop the flight or reach the listener, and the reservation must still be
    // released once.
    engine::core::Destroy(&target.Owner());
    world.Frames(60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(pokes, 0);
    EXPECT_EQ(removals, (std::vector<std::int32_t>{1}));
}

TEST_F(ItemDropViewTest, TenLandingsWithinOnePulseStartOnePulseAndRaiseTenEvents) {
    auto& target = world.Object("target").Add<ItemDropViewFlyTarget>();
    int collected = 0;
    auto listener = target.OnItemStackCollected.AddListener([&] { ++collected; });
    const float pulse = config.targetScale.keys().back().time;
    // A pulse must outlast the ten frames of pokes; otherwise the first would end inside the loop
    // and a later poke would rightly start another.
    ASSERT_GT(pulse, 10.0f / 60);
    for (int i = 0; i < 10; ++i) {
        target.Poke(ItemStack::Currency(CurrencyType::Money, 1));
        EXPECT_TRUE(target.running());
        world.Frames(1);
    }
    EXPECT_EQ(collected, 10);
    EXPECT_EQ(target.collectedStack(), ItemStack::Currency(CurrencyType::Money, 1));
    // One pulse from the first landing: it is over once its duration has passed since then.
    world.Frames(static_cast<int>(std::ceil(pulse * 60)) - 10 + 2);
    // For a pulse of 0.5 s the wait is 30 - 10 + 2 = 22 frames, 32 since the first poke. Had each
    // poke restarted the pulse, the tenth would be only 23 frames old and this check would fail.
    EXPECT_FALSE(target.running());
    // Its last frame is the last one inside the curve, close to the curve's end.
    EXPECT_NEAR(target.Owner().localScale.x, config.targetScale.Evaluate(pulse), 0.05f);
}

TEST_F(ItemDropViewTest, CurrenciesFlyToTheirCounters) {
    CounterTargets targets(world);
    PresentationServices::Current().flyTargets = [&targets]() -> IItemFlyTargets* { return &targets; };
    using Counter = IItemFlyTargets::Counter;
    const std::pair<ItemStack, Counter> cases[] = {
        {ItemStack::Currency(CurrencyType::Cash, 5), Counter::Cash},
        {ItemStack::Currency(CurrencyType::WebTokens, 5), Counter::Cash},
        {ItemStack::Currency(CurrencyType::Money, 5), Counter::Money},
        {ItemStack::Experience(5), Counter::Experience},
        {ItemStack::Energy(configs::EnergyType::Secondary, 5), Counter::EnergyAlt},
        {ItemStack::TamrowerPoints(5), Counter::TamrowerPoints},
    };
    for (const auto& [stack, counter] : cases) {
        EXPECT_EQ(ItemDropView::GetFlyTarget(stack), targets.CounterTarget(counter)) << static_cast<int>(counter);
    }
    EXPECT_EQ(ItemDropView::GetFlyTarget(ItemStack::None), nullptr);
    targets.onStack = false;
    EXPECT_EQ(ItemDropView::GetFlyTarget(ItemStack::Currency(CurrencyType::Cash, 5)), nullptr) << "no main screen, no target";
}

// Every target a special reward may fly to, with a record of the clothing marks.
class FeatureTargets final : public IItemFlyTargets {
public:
    explicit FeatureTargets(testing::GuiWorld& world) : counters_(world), world_(world) {}
    bool mainScreenOnStack() const override { return true; }
    ItemDropViewFlyTarget* CounterTarget(Counter counter) override { return counters_.CounterTarget(counter); }
    ItemDropViewFlyTarget* GetCustomIconFlyTarget(const ItemStack&) override { return custom ? Named("custom") : nullptr; }
    ItemDropViewFlyTarget* OfferSideIconTarget(const ItemStack&) override { return offer ? Named("offer") : nullptr; }
    // found is reported apart from the pointer, so the caller learns whether the event screen
    // answered at all.
    ItemDropViewFlyTarget* GameEventScreenTarget(SpecialRewardType, const ISpecialReward*, bool& found) override {
        found = eventScreen;
        return eventScreen ? Named("event widget") : nullptr;
    }
    ItemDropViewFlyTarget* GetEventFlyTarget(const ISpecialReward*) override { return Named("event icon"); }
    void RemoveKnownClothing(const ISpecialReward*) override { ++clothingMarks; }
    ItemDropViewFlyTarget* SeasonPassTarget(const ISpecialReward*) override { return Named("season pass"); }
    ItemDropViewFlyTarget* Named(const std::string& name) {
        // One object per name, so the expected value and the lookup under test meet at the same
        // pointer whichever of them asks first.
        auto& target = named_[name];
        if (!target) target = &world_.Object(name).Add<ItemDropViewFlyTarget>();
        return target.Get();
    }
    bool custom = false, offer = false, eventScreen = false;
    int clothingMarks = 0;

private:
    CounterTargets counters_;
    testing::GuiWorld& world_;
    std::map<std::string, engine::core::ObjectRef<ItemDropViewFlyTarget>> named_;
};

TEST_F(ItemDropViewTest, SpecialRewardsFlyToTheirFeaturesTargets) {
    FeatureTargets targets(world);
    PresentationServices::Current().flyTargets = [&targets]() -> IItemFlyTargets* { return &targets; };
    using Counter = IItemFlyTargets::Counter;
    struct Case {
        const char* name;
        SpecialRewardType type;
        bool custom, offer, eventScreen;
        std::function<ItemDropViewFlyTarget*()> expected;
    };
    // The flags set up the order of preference. An open event screen beats a custom icon, an offer
    // side icon beats a custom icon too, and a relations reward gets no target even with all three
    // flags on.
    const Case cases[] = {
        {"collection", SpecialRewardType::Collection, false, false, false, [&] { return targets.CounterTarget(Counter::Collection); }},
        {"storage", SpecialRewardType::MapObjectStorage, false, false, false, [&] { return targets.CounterTarget(Counter::Construction); }},
        {"map object", SpecialRewardType::MapObject, false, false, false, [&] { return targets.CounterTarget(Counter::MapObjectAwards); }},
        {"event screen open", SpecialRewardType::GameEventScoring, true, false, true, [&] { return targets.Named("event widget"); }},
        {"event custom icon", SpecialRewardType::GameEventCurrency, true, false, false, [&] { return targets.Named("custom"); }},
        {"event icon", SpecialRewardType::GameEvent, false, false, false, [&] { return targets.Named("event icon"); }},
        {"offer side icon", SpecialRewardType::OfferCurrency, true, true, false, [&] { return targets.Named("offer"); }},
        {"offer custom icon", SpecialRewardType::OfferCurrency, true, false, false, [&] { return targets.Named("custom"); }},
        {"season pass", SpecialRewardType::SeasonPass, false, false, false, [&] { return targets.Named("season pass"); }},
        {"relations", SpecialRewardType::Relations, true, true, true, [] { return static_cast<ItemDropViewFlyTarget*>(nullptr); }},
    };
    for (const Case& c : cases) {
        targets.custom = c.custom;
        targets.offer = c.offer;
        targets.eventScreen = c.eventScreen;
        EXPECT_EQ(ItemDropView::GetSpecialFlyTarget(c.type, nullptr, ItemStack::None), c.expected()) << c.name;
    }
    // Kept out of the table because this lookup also has a side effect. The count of 1 covers the
    // ten cases above as well, so none of them may mark clothing.
    EXPECT_EQ(ItemDropView::GetSpecialFlyTarget(SpecialRewardType::Clothing, nullptr, ItemStack::None),
              targets.CounterTarget(Counter::Clothing));
    EXPECT_EQ(targets.clothingMarks, 1) << "the clothing is marked as not yet seen";
}

// A screen that offers its own target for every stack.
class TargetScreen final : public testing::StepScreen {
public:
    // An empty reference gives null, which means the screen offers nothing.
    ItemDropViewFlyTarget* GetItemStackFlyTarget(const ItemStack&) override { return own.Get(); }
    engine::core::ObjectRef<ItemDropViewFlyTarget> own;
};

TEST_F(ItemDropViewTest, ATopScreenThatOffersItsOwnTargetWins) {
    CounterTargets targets(world);
    PresentationServices::Current().flyTargets = [&targets]() -> IItemFlyTargets* { return &targets; };
    auto& screen = screens.LoadedScreen<TargetScreen>("Target screen");
    screen.own = &world.Object("own target").Add<ItemDropViewFlyTarget>();
    const ItemStack cash = ItemStack::Currency(CurrencyType::Cash, 5);
    // The screen is loaded but not yet shown, so it has no say and the counter is chosen.
    EXPECT_EQ(ItemDropView::GetFlyTarget(cash), targets.CounterTarget(IItemFlyTargets::Counter::Cash));
    (void)UIScreen<>::ShowRaw<TargetScreen>();
    // Showing takes some frames, and the next check stops the test if the screen is not on top by
    // then.
    screens.Frames(5);
    ASSERT_EQ(screens.controller->GetTopScreen(), &screen);
    EXPECT_EQ(ItemDropView::GetFlyTarget(cash), screen.own.Get());
    screen.own = nullptr;
    EXPECT_EQ(ItemDropView::GetFlyTarget(cash), targets.CounterTarget(IItemFlyTargets::Counter::Cash))
        << "a top screen without a target of its own leaves the main screen's";
}

}  // namespace
}  // namespace tamrows::client
