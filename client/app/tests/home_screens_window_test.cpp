// The roulette and the resources-needed screens of expedition objects, opened in the client's
// window from the packed sample over the home's roulette (the fakes stand in for the expedition
// map objects that would open them).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/app/client_app.h"
#include "client/app/tests/support/screen_window_run.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/common/expedition_need_resources.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/screens/home/production/need_resources_craft_screen.h"
#include "client/screens/home/production/need_resources_screen.h"
#include "client/screens/home/production/roulette_screen.h"
#include "client/screens/home/production/upgrade_building_screen.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world_objects/clearing/chest_like_behaviours.h"
#include "engine/host/host.h"
#include "engine/render/texture.h"
#include "engine/window/window_platform.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/economy/global_keys.h"
#include "shared/runtime/shared_logic_base.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;
using configs::ItemStack;

// A need-resources node at its first step, delivering nothing.
class SampleNeedResourcesNode final : public ExpeditionNeedResources {
public:
    // Gives the node an empty progress record at construction. The step shown doesn't depend on
    // it, since currentStep() is fixed at 0.
    SampleNeedResourcesNode() { setProgress(std::make_shared<configs::ExpeditionNodeProgress>()); }
    std::shared_ptr<configs::ExpeditionNode> node() const override { return config; }
    std::int32_t currentStep() const override { return 0; }
    // Hands back a finished task without touching the inventory or the progress, so a delivery
    // leaves the node as it was.
    korv::Task<void> Allocate(EntityController*, std::int32_t) override { return korv::Task<void>::Completed(); }
    std::shared_ptr<configs::ENodeNeedResources> config = std::make_shared<configs::ENodeNeedResources>();
};

// A key of the sample locale.
korv::localization::Lkey<> SampleKey(const char* key) {
    // Only the key is set and no source text is given, so a readable text has to come from the
    // loaded locale.
    korv::localization::Lkey<> named;
    named.SetKey(key);
    return named;
}

// An expedition workshop of two slots and two recipes, nothing queued.
class SampleWorkshopNode final : public ExpeditionBehaviour {
public:
    std::shared_ptr<configs::ExpeditionNode> node() const override { return config; }
    // Held through the base pointer, but the object is an ENodeMultiCraft, so a downcast to the
    // crafting node type succeeds.
    std::shared_ptr<configs::ExpeditionNode> config = std::make_shared<configs::ENodeMultiCraft>();
};
// Plays two parts: a component that can be added to the roulette's scene object, and the craft
// target whose recipes, slots and queue the crafting screen asks for.
class SampleWorkshop final : public EntityBehaviour, public ICraftScreenTarget {
public:
    // A bare pointer into the node this component owns, valid only as long as the workshop itself
    // lives.
    ExpeditionBehaviour* expedition() const override { return node.get(); }
    std::int32_t craftSlotCount() const override { return 2; }
    korv::localization::LStringPtr entityName() const override { return std::make_shared<korv::localization::Lkey<>>(SampleKey("Sample.NeedResources.Workshop")); }
    std::vector<configs::MultiCraftRecipe> GetProducts() const override { return products; }
    // The empty queue and the null start time below belong together: with nothing queued there is
    // no moment at which crafting began. A fake with a queued recipe would need a real start time
    // as well.
    std::vector<std::int32_t> GetQueue() const override { return {}; }
    korv::Timestamp GetStartTime() const override { return korv::Timestamp::Null; }
    korv::Task<void> Collect(engine::core::SceneObject*, std::int32_t) override { return korv::Task<void>::Completed(); }
    korv::Task<void> StartProduction(std::int32_t, engine::core::SceneObject*) override { return korv::Task<void>::Completed(); }
    // True for any index, whatever the player holds, so the stock of the sample profile can't
    // block a recipe.
    bool CanProduce(std::int32_t) const override { return true; }
    std::unique_ptr<SampleWorkshopNode> node = std::make_unique<SampleWorkshopNode>();
    // Empty until the craft case fills it, which has to happen before the screen is shown.
    // GetProducts() returns a copy, so a list fetched earlier doesn't follow later changes.
    std::vector<configs::MultiCraftRecipe> products;
};

// An upgrade of the roulette to level 4 that waits for wood and bricks and pays coins.
class SampleUpgrade final : public UpgradeBuildingBehaviour {
public:
    explicit SampleUpgrade(EntityBehaviour& building) : building_(&building) {}
    std::shared_ptr<configs::ENodeUpgradeBuilding> upgradeNode() const override { return config; }
    EntityBehaviour* upgradeEntity() const override { return building_.Get(); }
    korv::Task<void> DoComplete() override { return korv::Task<void>::Completed(); }
    // Starts with default values; the upgrade case fills in the name, level, resources and rewards
    // before showing the screen.
    std::shared_ptr<configs::ENodeUpgradeBuilding> config = std::make_shared<configs::ENodeUpgradeBuilding>();

private:
    // The building is a component of the scene's roulette object; the upgrade refers to it and
    // doesn't own it.
    engine::core::ObjectRef<EntityBehaviour> building_;
};

// A roulette of five sectors (5 to 100 points), 80 of 100 points left, a spin costing one energy.
class SampleRoulette final : public EntityBehaviour, public IRouletteBehaviour {
public:
    configs::ENodeRoulette::Skin skin() const override { return configs::ENodeRoulette::Skin::RouletteScreen; }
    std::vector<std::int32_t> scoreVariants() const override { return {5, 10, 20, 50, 100}; }
    ItemStack cost() const override { return ItemStack::Energy(configs::EnergyType::Normal, 1); }
    std::int32_t health() const override { return 80; }
    std::int32_t total() const override { return 100; }
    std::shared_ptr<configs::ExpeditionNode> node() const override { return nullptr; }
    // There is no request behind a spin, so this fake serves for drawing the wheel and not for
    // playing it.
    std::shared_ptr<korv::RequestBase<Inventory::RewardsResponse>> Roll() override { return nullptr; }
    EntityBehaviour& entity() override { return *this; }
    float zoom() const override { return 0; }
};

// A stack of a sample item.
ItemStack SampleItem(std::int32_t id, std::int32_t amount) {
    // Reads the running client's configs, so it may be called only once the shared logic exists;
    // the cases therefore call it inside their open callbacks. The cast yields null when the id
    // names something other than an ItemData.
    const auto item = korv::SharedLogicBase::Instance()->configs.GetGameItem(static_cast<korv::ItemId>(id));
    return ItemStack::Item(dynamic_cast<const configs::ItemData*>(item.get()), amount);
}

// The resources-needed record over the roulette: wood and bricks, a step text, ten minutes.
std::shared_ptr<NeedResourcesData> SampleNeed(EntityController& roulette) {
    auto data = std::make_shared<NeedResourcesData>();
    data->list = {SampleItem(4097, 2), SampleItem(4098, 30)};
    // The button text is taken from the key table entry for the Build logic. It falls back to an
    // empty string both when the entry is null and when the key has no text.
    const auto* build = configs::ENodeNeedResources::buildKeys[configs::NeedResourcesLogic::Build];
    data->buttonText = build != nullptr ? build->Text().value_or("") : std::string();
    data->stepText = GlobalKeys::Step(1, 3);
    // A bare pointer to the scene's entity: the record doesn't keep the roulette alive.
    data->entity = &roulette;
    data->duration = korv::Duration::Minutes(10);
    return data;
}

// One screen to open over the sample roulette, the object its texts are under once it is open
// (null until then) and texts it must show.
struct Case {
    // Serves as the test's name suffix and as the picture's file name, so it must be unique among
    // the cases and hold only letters, digits and underscores.
    std::string name;
    // Runs inside the client, once the roulette is found, with its controller and its chest
    // component.
    std::function<void(EntityController&, RouletteChestBehaviour&)> open;
    std::function<engine::core::SceneObject*()> shown;
    std::vector<std::string> texts;
};

using testing::TopScreen;

// Builds a new list on each call. It is also called to name the tests, when no client runs, so
// anything that needs configs or a scene stays inside the callbacks. The order matters: a test's
// parameter is an index here, 0 for "roulette" up to 4 for "upgrade_building".
std::vector<Case> Cases() {
    return {
        {"roulette",
         [](EntityController& entity, RouletteChestBehaviour&) {
             // Reuses the fake if the object already carries one, so opening again doesn't add a
             // second component.
             auto* roulette = entity.Owner().Get<SampleRoulette>();
             (void)RouletteScreen::Show(roulette != nullptr ? *roulette : entity.Owner().Add<SampleRoulette>());
         },
         TopScreen<RouletteScreen>, {"Wheel of fortune", "Spin", "5", "10", "20", "50", "100", "Points left"}},
        {"need_resources",
         [](EntityController& entity, RouletteChestBehaviour&) { (void)NeedResourcesScreen::Show(SampleNeed(entity)); },
         TopScreen<NeedResourcesScreen>, {"You need:", "Build", "Step", "Takes:"}},
        {"need_resources_build",
         [](EntityController& entity, RouletteChestBehaviour&) {
             auto data = SampleNeed(entity);
             // The record gets only a bare pointer to the node, and the screen outlives this
             // callback. The static owner keeps the node alive after the return; a plain local
             // would leave the pointer dangling.
             static std::shared_ptr<SampleNeedResourcesNode> node;
             node = std::make_shared<SampleNeedResourcesNode>();
             data->node = node.get();
             (void)NeedResourcesBuildScreen::Show(data);
         },
         TopScreen<NeedResourcesBuildScreen>, {"Wood", "Bricks", "Step", "Takes:", "78"}},
        {"need_resources_craft",
         [](EntityController& entity, RouletteChestBehaviour&) {
             // The screen is given a reference to the workshop, so the fake lives on the scene
             // object instead of in this callback.
             auto* workshop = entity.Owner().Get<SampleWorkshop>();
             if (workshop == nullptr) workshop = &entity.Owner().Add<SampleWorkshop>();
             configs::MultiCraftRecipe bricks;
             bricks.price = {SampleItem(4097, 3)};
             bricks.product = SampleItem(4098, 2);
             bricks.count = 5;
             // The two recipes differ in time, 10 minutes against 5, so the expected "10m"
             // together with "Bricks" points to this first recipe's details.
             bricks.duration = korv::Duration::Minutes(10);
             configs::MultiCraftRecipe paint;
             paint.price = {SampleItem(4097, 1)};
             paint.product = SampleItem(4099, 1);
             paint.count = 5;
             paint.duration = korv::Duration::Minutes(5);
             // Replaces the list rather than appending to it, so a reused workshop still offers
             // exactly two recipes.
             workshop->products = {bricks, paint};
             (void)NeedResourcesCraftScreen::Show(*workshop);
         },
         TopScreen<NeedResourcesCraftScreen>, {"Camp workshop", "Start", "Crafting", "Bricks", "10m"}},
        {"upgrade_building",
         [](EntityController&, RouletteChestBehaviour& chest) {
             auto upgrade = std::make_shared<SampleUpgrade>(chest);
             // The expected "Lighthouse" isn't written anywhere in this case, so finding it on
             // screen shows that the key was resolved through the locale.
             upgrade->config->entityName = SampleKey("Sample.Upgrade.Name");
             upgrade->config->level = 4;
             upgrade->config->resources = {SampleItem(4097, 2), SampleItem(4098, 30)};
             upgrade->config->rewards = {ItemStack::Money(25)};
             (void)UpgradeBuildingScreen::Show(upgrade);
         },
         TopScreen<UpgradeBuildingScreen>, {"Lighthouse", "Upgrade to level", "Level", "Wood", "Bricks", "Upgrade"}},
    };
}

// The parameter is an index into Cases() and not a Case, so each test looks its case up again when
// it runs.
class HomeScreensWindowTest : public testing::ScreenWindowTest {
protected:
    HomeScreensWindowTest() : ScreenWindowTest("home-screens-window") {}
};

// The screen opens from the packed sample over the roulette once the main screen is free (the
// short trip's conversion screen closed, or never come), stays a second, and every text it draws
// is resolved: none reads "???" or says a localization is missing.
TEST_P(HomeScreensWindowTest, TheScreenOpensOverTheSampleRouletteWithItsTextsResolved) {
    // A machine without a display skips the test, with the reason in the message, instead of
    // failing it.
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    // Must be a copy: Cases() returns a temporary list, and a reference into it would dangle after
    // this statement. The callbacks below use it throughout the run.
    const Case c = Cases().at(GetParam());
    const fs::path shot = folder / (c.name + ".png");
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot,
        [&] {
            // During the start there may be no world or scene yet. Returning false then reports
            // that nothing was opened, which is not an error.
            WorldController* world = WorldController::Instance();
            GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
            if (scene == nullptr) return false;
            for (EntityController* entity : scene->GetEntitiesRaw<EntityController>(true)) {
                auto* chest = entity->Owner().Get<RouletteChestBehaviour>();
                // All three conditions count: the sample's object name, the chest component that
                // is dereferenced below, and an object active in the scene.
                if (entity->Owner().name != "Roulette 59" || chest == nullptr || !entity->Owner().ActiveInHierarchy()) continue;
                c.open(*entity, *chest);
                // Stops at the first match, so the screen is opened for one roulette only.
                return true;
            }
            return false;
        },
        c.shown);
    // The checks go from cause to effect: a failed run first, then a roulette that wasn't found,
    // then a screen that was asked for but never appeared. The first to fail names the stage that
    // broke.
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_TRUE(run.opened) << "the sample roulette was never found";
    ASSERT_NE(run.shownAt, 0u) << "the screen never came";
    // TAMROWS_HOME_SCREENS_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
    testing::ExpectScreenDrawn(run, c.texts, shot, "TAMROWS_HOME_SCREENS_SCREENSHOTS");
}

// The end of the range is exclusive, so 0 to 5 runs indices 0 to 4, one for each case. A sixth
// case would not run until the 5 is raised, and a range longer than the list makes at() throw.
INSTANTIATE_TEST_SUITE_P(Screens, HomeScreensWindowTest, ::testing::Range<std::size_t>(0, 5),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return Cases().at(info.param).name; });

}  // namespace
}  // namespace tamrows::client
