#pragma once

#include <memory>
#include <string>
#include <functional>
#include <map>
#include <stdexcept>
#include <typeindex>

#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/await.h"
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

// The hint world with the scripted tutorials' UI steps recorded too ("close all", "wait <type>",
// "wait loading", "ui click", "ui point <angle>") and the items map's source cache at hand.
class GuidanceWorld : public HintWorld {
public:
    GuidanceWorld() {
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
        services.forceClickUI = [this](engine::core::SceneObject& target, TutorialFocusMode, float angle, bool) {
            steps.push_back("click " + target.name + " at " + std::to_string(static_cast<int>(angle)));
            if (const auto click = clicks.find(&target); click != clicks.end()) click->second();
            return ExpeditionServices::Done();
        };
        services.point = [this](engine::core::SceneObject& target, float angle, float seconds) {
            steps.push_back("point " + target.name + " at " + std::to_string(static_cast<int>(angle)) + " for " +
                            std::to_string(static_cast<int>(seconds)));
            return ExpeditionServices::Done();
        };
        services.addText = [this](DelayedTask step, korv::localization::LStringPtr text) {
            steps.push_back("text " + TextOf(text));
            return step;
        };
        services.waitForLoadingScreen = [this] {
            steps.push_back("wait loading");
            return ExpeditionServices::Done();
        };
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
    // What a forced click on an object does (the real button's action).
    std::map<engine::core::SceneObject*, std::function<void()>> clicks;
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

}  // namespace tamrows::client::testing
