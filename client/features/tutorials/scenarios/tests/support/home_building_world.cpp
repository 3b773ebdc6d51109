/*
 * Sets up the home scene with its main screen, shop and placement tools under a tutorial layer,
 * for tutorials about building. The constructor installs the services and the input module before
 * it loads the screens, then runs frames to let them settle. Tests start a tutorial body, ask
 * whether the layer lets an event pass, and fill the shop or place entities as needed. The started
 * tasks are shared state: Start adds to them, and EndTutorials skips them until they are done.
 */
#include "client/features/tutorials/scenarios/tests/support/home_building_world.h"

#include <algorithm>

#include "client/features/tutorials/scenarios/home_building_scenario_bodies.h"
#include "client/features/tutorials/tutorial_types.h"
#include "client/gui/core/gui_services.h"
#include "client/kernel/local_storage.h"
#include "client/screens/home/common/home_services.h"
#include "client/widgets/energy_widget.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {

using engine::core::ObjectTable;
using engine::core::SceneObject;

namespace {

// A part of a screen: an object with a rectangle under `parent`.
SceneObject& Part(ObjectTable& table, const char* name, SceneObject& parent) {
    SceneObject& made = table.Create(name, &parent);
    made.Add<engine::ui::UiRect>();
    return made;
}

}  // namespace

HomeBuildingWorld::HomeBuildingWorld() {
    // Stored values outlive a world, so they are cleared before anything here can read them.
    LocalStorage::Clear();
    profile.inventory.level = 5;
    InstallTutorialServices();
    InstallHomeBuildingScenarios();
    ObjectTable& table = world.table();
    module = &screens->Owner().Add<InputModuleWithTutorial>();
    screens->inputModule = module;
    // Assigns only the TutorialLayerParts base of this object, which fills its inherited members,
    // layer among them, in one step.
    static_cast<TutorialLayerParts&>(*this) = BuildTutorialLayer(table);
    layer->Owner().SetActive(true);

    main = &LoadTool<MainScreen>("Main screen", [&](MainScreen& s, SceneObject& o) {
        o.Add<engine::ui::UiRect>();
        // Each part is kept twice: in the world for tests to click, and in the screen's own field
        // for the code under test.
        shopButton = &Part(table, "Shop", o);
        dynaButton = &Part(table, "Dynamite", o);
        energyAlt = &Part(table, "Energy alt", o);
        s.shopButton = shopButton;
        s.dynaButton = dynaButton;
        s.energyAlt = &energyAlt->Add<EnergyWidget>();
    });
    (void)MainScreen::Show();

    shopTemplate = &LoadShop();
    shop = configs::testing::MakeItem<configs::ShopContent>(0x6650, "Shop");

    (void)LoadEditor();
    (void)LoadTool<MapPositionToolScreen>("Map position", [this](MapPositionToolScreen& tool, SceneObject& object) {
        tool.confirmButton = &Button(object, "Confirm");
        tool.cancelButton = &Button(object, "Cancel");
    });
    Frames(30);
}

HomeBuildingWorld::~HomeBuildingWorld() {
    EndTutorials();
    // Closes what a test left open above the main screen, giving each screen 30 frames to go. The
    // limit of four keeps a screen that stays on top from holding up the teardown forever.
    for (int i = 0; i < 4; ++i) {
        UIScreen<>* top = Top();
        if (top == nullptr || top == main || top == mainScreen) break;
        top->Close();
        Frames(30);
    }
    HomeServices::Reset();
    // The tutorial slots would reach this world's layer after it has gone.
    GuiServices::Reset();
    LocalStorage::Unload();
}

korv::Task<TutorialSystem::Result> HomeBuildingWorld::Start(DelayedTask body) {
    started.push_back(TutorialSystem::StartTutorial(std::move(body)));
    return started.back();
}

bool HomeBuildingWorld::Passes(SceneObject& target, InputEvent event) const {
    // The filter is asked about the object's first component, so the target must have at least
    // one. Objects made by Part have their rectangle.
    return module->PassFilter(target.Components().front(), event);
}

bool HomeBuildingWorld::Click(SceneObject& target) {
    const bool down = Passes(target, InputEvent::Down);
    // Click is sent even when Down was blocked. With the operands swapped, a blocked Down would
    // short-circuit the call, and a forced click's step would not see its Click.
    return Passes(target, InputEvent::Click) && down;
}

void HomeBuildingWorld::Sell(std::vector<std::shared_ptr<configs::GameItem>> entities) {
    auto page = std::make_shared<configs::ShopPage>();
    page->content = entities;
    // Replaces the pages, so a second call drops what the first one sold.
    shop->pages = {page};
    std::vector<std::shared_ptr<korv::GameItemBase>> items(entities.begin(), entities.end());
    items.push_back(world.home);
    items.push_back(shop);
    world.configs->Reload(items);
}

std::shared_ptr<configs::TileableData> HomeBuildingWorld::Tileable(std::int32_t id, std::int32_t minLevel) {
    // The name carries the id: id 12 gives "tileable12".
    auto tileable = configs::testing::MakeItem<configs::TileableData>(id, "tileable" + std::to_string(id));
    tileable->minLevel = minLevel;
    return tileable;
}

EntityController& HomeBuildingWorld::Spot(const std::string& name, std::int32_t id, engine::math::Vector3 at) {
    EntityController& entity = Entity(name, id);
    entity.Owner().localPosition = at;
    Attach(entity);
    return entity;
}

// Pairs the id with the home scene's data without checking that such an entity exists, so a
// reference can be made before its Spot.
configs::SceneIdRef HomeBuildingWorld::Ref(std::int32_t id) const { return configs::SceneIdRef(home->attachedSceneData.Get(), id); }

void HomeBuildingWorld::EndTutorials() {
    // Skips again on each frame, because Skip acts on the one live tutorial while several may have
    // been started. The wait ends after 600 frames, 10 seconds at 1/60 s each. With nothing
    // started it returns without running a frame.
    for (int i = 0; i < 600; ++i) {
        const bool running = std::any_of(started.begin(), started.end(), [](const auto& t) { return !t.IsCompleted(); });
        if (!running) break;
        if (TutorialSystem* live = TutorialSystem::Instance()) live->Skip();
        Frames(1);
    }
    started.clear();
}

}  // namespace tamrows::client::testing
