#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/await.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/offers_panel.h"
#include "client/screens/home/hud/side_bar_icon_view.h"
#include "client/world_objects/home/building_entity_behaviour.h"
#include "shared/configs/itemsmap/items_map.h"
#include "shared/modules/home/player_map.h"

namespace tamrows::client::testing {

// A building with recipes that takes its own taps; idle or busy as the test says.
class TestWorkshop final : public RecipeEntityBehaviour, public IEntityTapHandler {
public:
    bool idle = true;
    bool isEmpty() const override { return idle; }
    bool HasRecipe(const configs::GameItemComponent&) const override { return false; }
    void Tap(engine::ui::PointerData*) override {}
    std::int32_t tapPriority() const override { return 0; }

protected:
    korv::Subscription SubscribeToModule(std::function<void()>) override { return {}; }
};

// Takes the taps of the entity it is added to.
class TapTaker final : public EntityBehaviour, public IEntityTapHandler {
public:
    void Tap(engine::ui::PointerData*) override {}
    std::int32_t tapPriority() const override { return 0; }
};

// Records the scripted tutorials' UI steps into `steps` ("close all", "wait <type>", "wait
// loading", "click <object> at <angle>", "point <object> at <angle> for <seconds>", "text <text>")
// and keeps the objects pointed at. A click runs the action `clicks` holds for the object's name.
class StepRecorder {
public:
    explicit StepRecorder(std::vector<std::string>& stepList) : steps(stepList) {
        ExpeditionServices& services = ExpeditionServices::Current();
        services.closeAllScreens = [this] {
            steps.push_back("close all");
            return ExpeditionServices::Done();
        };
        services.waitForScreen = [this](std::type_index type) -> DelayedTask {
            steps.push_back(std::string("wait ") + type.name());
            if (!waitForScreens) return ExpeditionServices::Done();
            return WaitUntilOnTop(type);
        };
        services.forceClickUI = [this](engine::core::SceneObject& target, TutorialFocusMode, float angle,
                                       bool) {
            steps.push_back("click " + target.name + " at " + std::to_string(static_cast<int>(angle)));
            if (const auto click = clicks.find(target.name); click != clicks.end()) click->second();
            return ExpeditionServices::Done();
        };
        services.point = [this](engine::core::SceneObject& target, float angle, float seconds) {
            steps.push_back("point " + target.name + " at " + std::to_string(static_cast<int>(angle)) +
                            " for " + std::to_string(static_cast<int>(seconds)));
            pointed.push_back(&target);
            return ExpeditionServices::Done();
        };
        services.addText = [this](DelayedTask step, korv::localization::LStringPtr text) {
            steps.push_back("text " + HintWorld::TextOf(text));
            return step;
        };
        services.waitForLoadingScreen = [this] {
            steps.push_back("wait loading");
            return ExpeditionServices::Done();
        };
    }
    // Puts the default steps back.
    ~StepRecorder() {
        const ExpeditionServices defaults;
        ExpeditionServices& services = ExpeditionServices::Current();
        services.closeAllScreens = defaults.closeAllScreens;
        services.waitForScreen = defaults.waitForScreen;
        services.forceClickUI = defaults.forceClickUI;
        services.point = defaults.point;
        services.addText = defaults.addText;
        services.waitForLoadingScreen = defaults.waitForLoadingScreen;
    }
    StepRecorder(const StepRecorder&) = delete;
    StepRecorder& operator=(const StepRecorder&) = delete;

    std::vector<std::string>& steps;
    std::vector<engine::core::SceneObject*> pointed;
    // What a forced click on an object of the name does (the real button's action).
    std::map<std::string, std::function<void()>> clicks;
    // Screen waits last until a screen of the type is on top (at most 300 frames), else they end
    // at once.
    bool waitForScreens = false;

private:
    static DelayedTask WaitUntilOnTop(std::type_index type) {
        for (int frame = 0; frame < 300; ++frame) {
            ScreenController* controller = ScreenController::Instance();
            UIScreen<>* top = controller != nullptr ? controller->GetTopScreen() : nullptr;
            if (top != nullptr && std::type_index(typeid(*top)) == type) co_return;
            co_await Await::GetAwaiter(0.0f);
        }
        throw std::runtime_error("no screen came up");
    }
};

// The main screen's template as its scene has it, with its HUD buttons as plain objects named
// "Map", "Avatar", "Shop", "Gifts", "Daily quests" and "Button".
inline MainScreen& LoadHud(ObstacleWorld& world) {
    engine::core::ObjectTable& table = world.entities.world.table();
    MainScreen& hud = world.LoadScreen<MainScreen>("Main screen");
    engine::core::SceneObject& root = hud.Owner();
    root.Add<engine::ui::UiRect>();
    const auto part = [&](const char* name, engine::core::SceneObject* parent) -> engine::core::SceneObject& {
        engine::core::SceneObject& made = table.Create(name, parent);
        made.Add<engine::ui::UiRect>();
        return made;
    };
    hud.offersList.view = &part("Side icon", &part("Right list", &root)).Add<SideBarIconView>();
    for (auto* carousel : {&hud.carousel1, &hud.carousel2}) {
        engine::core::SceneObject& object = part("Carousel", &root);
        auto& made = object.Add<OfferCarousel>();
        made.a = &part("A", &object).Add<SideBarIconView>();
        made.b = &part("B", &object).Add<SideBarIconView>();
        *carousel = &made;
    }
    hud.daily = &part("Daily", &root).Add<SideBarIconView>();
    hud.customWidgetOffersContainer = &part("Custom icons", &root);
    hud.dynaButton = &part("Dynamite", &root);
    hud.dynaCounter = &part("Count", hud.dynaButton.Get()).Add<LText>();
    hud.dynaBuyButton = &part("Buy", hud.dynaButton.Get());
    for (auto* button : {&hud.orderboardButton, &hud.relationsButton}) *button = &part("Button", &root);
    hud.mapButton = &part("Map", &root);
    hud.avatarButton = &part("Avatar", &root);
    hud.shopButton = &part("Shop", &root);
    hud.pendingGiftsButton = &part("Gifts", &root);
    hud.dailyQuestButton = &part("Daily quests", &root);
    for (auto* target : {&hud.flyTargetMoney, &hud.flyTargetCash, &hud.flyTargetEnergy,
                         &hud.flyTargetEnergyAlt, &hud.flyTargetInventory, &hud.flyTargetExperience}) {
        *target = &part("Target", &root).Add<ItemDropViewFlyTarget>();
    }
    return hud;
}

// The hint world with the scripted tutorials' UI steps recorded too and the items map's source
// cache at hand.
class GuidanceWorld : public HintWorld {
public:
    GuidanceWorld() {
        profile.Add(map);
        System<configs::ItemsMap>::CreateSystem();
        configs::ItemsMap::Instance()->Init();
    }
    // The source entry of the item in the cache in force.
    configs::ItemSourceCache& Sources(const configs::ItemData& item) {
        auto& cache = const_cast<configs::PrecomputedItemsCache&>(configs::ItemsMap::Instance()->Current());
        return cache.itemSourceCache[item.itemId];
    }
    // A placed building (a player map record) of `config` with a TestWorkshop, idle or busy, at the offset.
    TestWorkshop& Workshop(const std::string& name, std::int32_t id, engine::math::Vector2 offset, bool idle,
                           const std::shared_ptr<configs::PlayerEntityData>& config, bool tapsTaken = false) {
        TestWorkshop* workshop = nullptr;
        map.objects.Set(static_cast<SceneId>(id), std::make_shared<configs::PlayerMapObject>());
        Target(name, id, offset, true, [&](EntityController& entity) {
            workshop = &entity.AddBehaviour<TestWorkshop>([&](TestWorkshop& added) {
                added.idle = idle;
                added.data = config;
            });
            if (tapsTaken) entity.AddBehaviour<TapTaker>();
        });
        return *workshop;
    }

    modules::PlayerMap map;
    StepRecorder recorder{steps};
};

}  // namespace tamrows::client::testing
