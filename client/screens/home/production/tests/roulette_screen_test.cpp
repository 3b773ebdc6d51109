#include "client/screens/home/production/roulette_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/kernel/shortage_screens.h"
#include "client/kernel/user_global.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "client/screens/home/production/tests/support/production_world.h"
#include "client/world/world_controller.h"
#include "engine/math/global_random.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// A roulette as a world object gives it: its sectors, price, points and a roll request that the
// test answers (or none).
class FakeRoulette final : public EntityBehaviour, public IRouletteBehaviour {
public:
    configs::ENodeRoulette::Skin skin() const override { return configs::ENodeRoulette::Skin::RouletteScreen; }
    std::vector<std::int32_t> scoreVariants() const override { return sectors; }
    ItemStack cost() const override { return price; }
    std::int32_t health() const override { return points; }
    std::int32_t total() const override { return 200; }
    std::shared_ptr<configs::ExpeditionNode> node() const override { return nullptr; }
    std::shared_ptr<korv::RequestBase<Inventory::RewardsResponse>> Roll() override {
        ++rolls;
        return giveRequest ? std::make_shared<modules::Scenes::Clear>() : nullptr;
    }
    EntityBehaviour& entity() override { return *this; }
    float zoom() const override { return customZoom; }

    std::vector<std::int32_t> sectors{5, 10, 20, 50, 100};
    ItemStack price = ItemStack::None;
    std::int32_t points = 200;
    bool giveRequest = true;
    float customZoom = 0;
    int rolls = 0;
};

// The sector of a roll: the one showing the points removed, else (or when the roulette is
// exhausted) a seeded random one among those showing at least that many, else 0.
TEST(RouletteSectorTest, TheSectorShowsThePointsRemovedOrOneAboveThem) {
    const std::vector<std::int32_t> sectors{5, 10, 20, 50, 100};
    EXPECT_EQ(RouletteScreen::ChooseSector(sectors, 20, false), 2);
    EXPECT_EQ(RouletteScreen::ChooseSector(sectors, 500, false), 0) << "no sector reaches it";
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        engine::math::GlobalRandom::Seed(seed);
        const std::int32_t last = RouletteScreen::ChooseSector(sectors, 7, true);
        EXPECT_GE(sectors.at(static_cast<std::size_t>(last)), 7);
        engine::math::GlobalRandom::Seed(seed);
        EXPECT_EQ(RouletteScreen::ChooseSector(sectors, 7, true), last) << "the seed decides";
        const std::int32_t exhausted = RouletteScreen::ChooseSector(sectors, 10, true);
        EXPECT_GE(sectors.at(static_cast<std::size_t>(exhausted)), 10) << "an exhausted roulette picks at random";
    }
}

// The wheel stops at (sector + 2) x 72 degrees plus whole turns, at least one turn beyond where it
// stands.
TEST(RouletteSectorTest, TheTargetLiesAtLeastOneTurnBeyondTheWheel) {
    struct Case {
        std::int32_t sector;
        float current;
        float target;
    };
    for (const Case& c : {Case{2, 0, 648}, Case{0, 300, 864}, Case{4, 0, 432}, Case{3, 359, 720}}) {
        SCOPED_TRACE(c.sector);
        const float target = RouletteScreen::TargetAngle(c.sector, c.current);
        EXPECT_FLOAT_EQ(target, c.target);
        EXPECT_GE(target, c.current + 360);
        EXPECT_FLOAT_EQ(std::fmod(target, 360.0f), std::fmod(static_cast<float>(c.sector + 2) * 72.0f, 360.0f));
    }
}

// The roulette screen with five sector views, the go button and the health bar over a roulette.
class RouletteScreenTest : public ::testing::Test {
protected:
    RouletteScreenTest() {
        IEconomyBalance::SetCurrent(w.balance);
        w.world.configs->Reload({w.world.home, w.world.lagoon, token});
        screen = &w.Screen<RouletteScreen>("RouletteScreen", [this](RouletteScreen& s, engine::core::SceneObject& o) {
            s.fade = &w.Fade(o);
            s.goButton = &w.Part(o, "Go");
            s.goButton->Add<engine::ui::Button>();
            s.rouletteValues = &w.Part(o, "Wheel");
            for (int i = 0; i < 6; ++i) {
                engine::core::SceneObject& sector = w.Part(*s.rouletteValues, "Sector");
                auto& item = sector.Add<RouletteItem>();
                item.text = &w.Label(sector, "Text");
            }
            s.selector = &w.Part(o, "Pointer").Add<engine::ui::SpriteImage>();
            s.healthBar.bar = w.Part(o, "Bar").Get<engine::ui::UiRect>();
        });
        roulette = &w.Entity("Roulette", 7).Owner().Add<FakeRoulette>();
        w.Attach(*roulette->controller());
    }
    ~RouletteScreenTest() override {
        if (screen->visible()) screen->Close();
        w.Pass();
        UserGlobal::Screens() = ShortageScreens();
        IEconomyBalance::SetCurrent(nullptr);
    }
    void Open() {
        (void)RouletteScreen::Show(*roulette);
        w.Pass();
        ASSERT_TRUE(screen->visible());
    }

    ProductionWorld w;
    std::shared_ptr<configs::ItemData> token = configs::testing::MakeItem<configs::ItemData>(0x7401, "token");
    RouletteScreen* screen = nullptr;
    FakeRoulette* roulette = nullptr;
};

// The sectors show the roulette's numbers, the sixth view hides; zoom 0 keeps the default size 4.
TEST_F(RouletteScreenTest, TheSectorsShowTheNumbersAndZoomZeroKeepsTheDefault) {
    Open();
    std::vector<std::string> shown;
    for (engine::core::SceneObject* child : screen->rouletteValues->Children()) {
        if (child->ActiveSelf()) shown.push_back(child->Get<RouletteItem>()->text->text()->Text().value_or(""));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "10", "20", "50", "100"}));
    EXPECT_FLOAT_EQ(screen->zoom(), 4);
    roulette->customZoom = 6;
    EXPECT_FLOAT_EQ(screen->zoom(), 6);
}

// A roll that removes 20 points turns the wheel to sector 2 (288 degrees plus whole turns) and
// refreshes; a roll without a request releases the lock.
TEST_F(RouletteScreenTest, ARollTurnsTheWheelToTheSectorOfThePointsRemoved) {
    roulette->price = ItemStack::Item(token.get(), 1);
    w.profile.inventory.items.Set(token, 5);
    w.profile.inventory.NotifyChanges();
    Open();
    screen->RouletteRoll();
    w.Frames(2);
    ASSERT_EQ(w.Sent<modules::Scenes::Clear>().size(), 1u) << "the roulette's request, sent";
    EXPECT_TRUE(w.screens->locked());
    roulette->points = 180;
    w.AnswerNext();
    for (int i = 0; i < 4; ++i) w.Pass();
    EXPECT_FALSE(w.screens->locked());
    EXPECT_NEAR(std::fmod(screen->WheelAngle(), 360.0f), 288, 0.5f);
    EXPECT_TRUE(screen->visible());

    roulette->giveRequest = false;
    screen->RouletteRoll();
    w.Frames(2);
    EXPECT_EQ(roulette->rolls, 2);
    EXPECT_FALSE(w.screens->locked()) << "no request, no lock";
}

// A roll plays the photo sound as it starts; the payout of an exhausted roulette drops the
// response's rewards from the wheel, and an empty response drops nothing.
TEST_F(RouletteScreenTest, ARollPlaysThePhotoSoundAndThePayoutDropsTheRewards) {
    ClipLibrary library;
    (void)AddMainAudio(w.world.table());
    RewardIconStage rewardIcons(w.world.table(), *w.screens);

    screen->photoSound = library.Clip("photo", 0.2).guid();
    Open();
    screen->RouletteRoll();
    w.Frames(2);
    EXPECT_EQ(library.loads, 1) << "the photo sound";
    w.AnswerNext();
    for (int i = 0; i < 4; ++i) w.Pass();

    Inventory::RewardsResponse none;
    screen->PayOut(&none, *roulette);
    screen->PayOut(nullptr, *roulette);
    w.Frames(1);
    EXPECT_EQ(rewardIcons.Icons(), 0u);
    Inventory::RewardsResponse paid;
    paid.rewards = {ItemStack::Money(6)};
    screen->PayOut(&paid, *roulette);
    w.Frames(1);
    EXPECT_GT(rewardIcons.Icons(), 0u);
}

// Without the energy a roll opens the energy bank and rolls nothing.
TEST_F(RouletteScreenTest, NotEnoughEnergyOpensTheEnergyBankAndRollsNothing) {
    int banks = 0;
    UserGlobal::Screens().showEnergyBank = [&banks](configs::EnergyType, const ISourceTag* source) {
        ++banks;
        EXPECT_EQ(source->sourceType(), std::optional<std::string>("RouletteScreen"));
        return korv::Task<void>::Completed();
    };
    roulette->price = ItemStack::Energy(configs::EnergyType::Normal, 1000000);
    Open();
    screen->RouletteRoll();
    w.Frames(2);
    EXPECT_EQ(banks, 1);
    EXPECT_EQ(roulette->rolls, 0);
    EXPECT_FALSE(w.screens->locked());
}

}  // namespace
}  // namespace tamrows::client::testing
