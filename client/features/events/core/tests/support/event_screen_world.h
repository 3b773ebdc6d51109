#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/features/events/core/game_event_behaviour.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/resource_fake_system.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/modules/events/game_events.h"

namespace tamrows::client::testing {

// Event screens on the test world: a screen controller, a profile with the GameEvents module (and
// the Inventory) on a clock the test moves, the reservation system, and an event "Fair" (a
// built-in start-up of an hour) whose Active record ends `kEndsIn` seconds from now; the test adds
// components to the event before `Load` and builds its screens as their scene files do (Screen).
class EventScreenWorld {
public:
    static constexpr std::int32_t kNow = 1'704'067'200;
    static constexpr std::int32_t kEndsIn = 600;

    EventScreenWorld() {
        GUIProvider::Reset();
        GuiServices::Reset();
        IEconomyBalance::SetCurrent(balance);
        ResourceFakeSystem::CreateSystem();
        ResourceFakeSystem::Instance()->Init();
        controller = &world.table().Create("Screen controller").Add<ScreenController>();
        profile.Add(events);
        event = configs::testing::MakeItem<configs::GameEventData>(0x6301, "Fair");
        startup = configs::testing::MakeComponent<configs::BuiltinGameEventStartup>(1, "FairStart");
        startup->duration = korv::Duration::Hours(1);
        event->elements = {startup};
        record = std::make_shared<configs::GameEventProgress>();
        record->key = event;
        record->state = configs::GameEventProgressState::Active;
        record->startup = startup;
        EndsIn(kEndsIn);
    }
    ~EventScreenWorld() {
        // The flows still waiting for a screen end while the world is whole.
        world.Frames(2);
        GUIProvider::Reset();
        GuiServices::Reset();
        IEconomyBalance::SetCurrent(nullptr);
    }
    EventScreenWorld(const EventScreenWorld&) = delete;
    EventScreenWorld& operator=(const EventScreenWorld&) = delete;

    // Loads the configs (the event with what the test added, then `more`) and stores the record.
    void Load(std::vector<std::shared_ptr<korv::GameItemBase>> more = {}) {
        std::vector<std::shared_ptr<korv::GameItemBase>> items = {world.home, world.lagoon, event};
        items.insert(items.end(), more.begin(), more.end());
        world.configs->Reload(items);
        events.events.Set(event, record);
    }
    // The run ends `seconds` from now.
    void EndsIn(std::int32_t seconds) { record->timeStart = korv::Timestamp(clock.now + seconds - 3600); }
    // A behaviour of the event's record.
    std::shared_ptr<GameEventBehaviour> Behaviour() { return std::make_shared<GameEventBehaviour>(startup, record); }
    // Builds screen T as its scene file does (ReadScreen) in the world's table.
    template <class T>
    T& Screen(std::string name, const std::function<void(T&, engine::core::SceneObject&)>& parts) {
        return ReadScreen<T>(world.table(), std::move(name), parts);
    }
    // A child object of `parent`.
    engine::core::SceneObject& Object(std::string name, engine::core::SceneObject& parent) {
        return world.table().Create(std::move(name), &parent);
    }
    // Moves the clock on by `seconds` and runs a few frames.
    void Advance(std::int32_t seconds) {
        clock.Advance(seconds);
        world.Frames(3);
    }

    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    World world;
    WidgetProfile profile;
    TestGameClock clock{profile, kNow};
    modules::GameEvents events;
    ScreenController* controller = nullptr;
    std::shared_ptr<configs::GameEventData> event;
    std::shared_ptr<configs::BuiltinGameEventStartup> startup;
    std::shared_ptr<configs::GameEventProgress> record;
};

}  // namespace tamrows::client::testing
