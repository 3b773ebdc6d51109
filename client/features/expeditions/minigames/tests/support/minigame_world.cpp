/*
 * Sets up a world in which a mini-game level can be loaded and its requests played by hand. The
 * constructor prepares scenes, component types, profile, configs, catalogue, screens and services,
 * and creates the mini-game system that uses them at the end. Much of this is process-wide state,
 * which the destructor takes down again. In between, Load drives the system, and requests wait in
 * the sender's queue until PlayNext or PlayAll plays them.
 */
#include "client/features/expeditions/minigames/tests/support/minigame_world.h"

#include "client/bundles/bundler_catalog.h"
#include "client/kernel/resource_fake_system.h"
#include "client/features/expeditions/minigames/external_minigame_screen.h"
#include "client/features/expeditions/minigames/sample_coins_level.h"
#include "client/features/expeditions/runtime/expedition_client_types.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_provider.h"
#include "client/presentation/item_drop_view.h"
#include "client/screens/home/common/home_services.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client::testing {

namespace {

// The path comes from the GUID that the catalogue gives for "Coins", and the component's type name
// has to match the one the constructor registers.
std::vector<engine::assets::BundleContents::Scene> LevelScenes(std::vector<engine::assets::BundleContents::Scene> extra) {
    extra.push_back({"Scenes/" + World::GuidText(MinigameWorld::kLevelGuid) + ".scene",
             R"({"objects":[{"id":1,"name":"Coins","active":true,"components":[{"type":"TestLevelController","id":2}]}]})"});
    return extra;
}

}  // namespace

MinigameWorld::MinigameWorld(std::vector<engine::assets::BundleContents::Scene> extraScenes, std::vector<std::string> extraGuids)
    : world(LevelScenes(std::move(extraScenes))) {
    world.host().Types().Component<TestLevelController>("TestLevelController");
    RegisterSampleMinigameTypes(world.host().Types());
    world.provider->guids.push_back(kLevelGuid);
    for (std::string& guid : extraGuids) world.provider->guids.push_back(std::move(guid));
    // These are static and outlive a world: a failStart left true by one test would make the next
    // world's level throw.
    TestLevelController::starts = 0;
    TestLevelController::startedVariant.clear();
    TestLevelController::failStart = false;
    IEconomyBalance::SetCurrent(balance);
    profile.Add(scenes);
    profile.Add(status);
    profile.Add(extra);
    ResourceFakeSystem::CreateSystem();
    ResourceFakeSystem::Instance()->Init();

    booster = configs::testing::MakeItem<configs::ItemData>(4720, "booster");
    prize = configs::testing::MakeItem<configs::ItemData>(4721, "prize");
    gem = configs::testing::MakeItem<configs::ItemData>(4722, "gem");
    game = configs::testing::MakeItem<configs::MinigameData>(4723, "game");
    // Variant appends to game->elements and points the variant back at game, so game has to exist
    // by now.
    main = Variant(1, "Main", "Coins");
    main->completionAwards = {configs::ItemStack::Money(5)};
    main->optionalCompletionAwards = {configs::ItemStack::Item(prize.get(), 20), configs::ItemStack::Item(gem.get(), 2)};
    world.configs->Reload({world.home, world.lagoon, booster, prize, gem, game});
    profile.inventory.RawAdd(booster, 3);
    extra.minigame = main;
    scenes.scene = world.lagoon;

    auto levels = quarnel::bundler::BundlerMinigamesCatalog::FromJson(
        std::string(R"({"type":"BundlerMinigamesCatalog","name":"Minigames","references":[)") + R"({"name":"Coins","guid":")" +
        kLevelGuid + R"("},)" + R"({"name":"Plain","guid":")" + World::kPlainGuid + R"("},)" + R"({"name":"Gone","guid":")" +
        World::kMissingGuid + R"("}]})");
    levels->Initialize();
    MinigameSystem::catalogue = [levels] { return levels; };
    engine::core::SceneObject& screensObject = world.table().Create("Screen controller");
    screens = &screensObject.Add<ScreenController>();
    overlay = &world.table().Create("Overlay", &screensObject);
    screens->overayCanvas = overlay;
    engine::core::SceneObject& drop = world.table().Create("ItemDrop");
    drop.SetActive(false);
    content.itemDrop = &drop.Add<ItemDropView>();
    // Hands out a reference into this object, so the destructor has to reset the services before
    // content goes.
    PresentationServices::Current().globalContent = [this]() -> const PresentationContent& { return content; };
    // The host screen, as the GUI loads screen templates: in a scene of its own.
    engine::core::ObjectTable& table = world.table();
    const engine::core::SceneHandle screenScene = table.CreateScene();
    // Objects created without a parent go to the root scene, so it is switched for this one Create
    // and put back; otherwise later objects would land in the screen's scene.
    const engine::core::SceneHandle previous = table.RootScene();
    table.SetRootScene(screenScene);
    table.Create("ExternalMinigameScreen").Add<ExternalMinigameScreen>();
    table.SetRootScene(previous);
    GUIProvider::HandleLoadedScene<ExternalMinigameScreen>(screenScene);
    InstallExpeditionServices();
    world.Frames(1);

    // The cast is unchecked and relies on CreateSystem returning a MinigameSystem.
    system = std::static_pointer_cast<MinigameSystem>(MinigameSystem::CreateSystem());
    system->Init();
}

// The body runs before the members are destroyed, so callbacks and registries let go of this world
// while content, screens and profile still exist.
MinigameWorld::~MinigameWorld() {
    MinigameSystem::catalogue = nullptr;
    if (system) system->Dispose();
    ResourceFakeSystem::Instance()->Dispose();
    PresentationServices::Reset();
    AutoScreens::ShowLaterQueue.clear();
    GUIProvider::LoadedUIElements().erase(typeid(ExternalMinigameScreen));
    ExternalMinigameScreen::forceFinishCurrentMinigame = [](int) {};
    ExpeditionServices::Reset();
    ExpeditionBehaviour::runtime() = ExpeditionBehaviour::Runtime();
    HomeServices::Reset();
    WorldObjectServices::Reset();
}

std::size_t MinigameWorld::Icons() const {
    std::size_t icons = 0;
    for (ItemDropView* view : overlay->FindAllInChildren<ItemDropView>(true)) {
        if (view != content.itemDrop.Get() && !view->disposed()) ++icons;
    }
    return icons;
}

// Each call adds an entry, even for a name or file id already there. The mini-game shares
// ownership of the variant, which gets only a bare pointer back, so the two do not keep each other
// alive.
std::shared_ptr<configs::MinigameVariant> MinigameWorld::Variant(std::int32_t fileId, const std::string& name,
                                                                 const std::string& scene,
                                                                 std::shared_ptr<configs::MinigameVariant> replacement) {
    auto variant = configs::testing::MakeComponent<configs::MinigameVariant>(fileId, name);
    variant->variantName = name;
    variant->sceneName = scene;
    variant->replacement = std::move(replacement);
    game->elements.push_back(variant);
    variant->owner = game.get();
    return variant;
}

std::shared_ptr<MinigameResource> MinigameWorld::Resource(const std::string& conversion, bool isBooster) {
    auto resource = std::make_shared<MinigameResource>();
    resource->mainGameConversion = conversion;
    resource->isBooster = isBooster;
    return resource;
}

std::shared_ptr<MinigameInstance> MinigameWorld::Load(std::shared_ptr<configs::MinigameVariant> variant, bool returnHome) {
    return world.Run(system->LoadMinigameLevel(std::move(variant), std::nullopt, returnHome));
}

void MinigameWorld::PlayNext() {
    world.PlayNextLocally();
    // Announced after the request has run, so listeners see the inventory it left behind.
    profile.inventory.NotifyChanges();
}

// The queue is checked again after each request, so one sent while another plays is played too.
// The frames run even when nothing was pending.
void MinigameWorld::PlayAll(int frames) {
    while (!world.sender->pending.empty()) PlayNext();
    Frames(frames);
}

}  // namespace tamrows::client::testing
