#pragma once

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "client/features/events/core/game_event_system.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_services.h"
#include "client/kernel/local_storage.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"

namespace tamrows::client::testing {

// The game event system on the test world over local play: a profile with the GameEvents, Status,
// extra and Offers modules on a clock the test moves (a player at level 20, the global build), the
// world scene open for the automatic popups, and the popup queue, the local storage and the side
// list fresh. Requests are recorded; Play plays them on the modules as the local server plays
// them. The test loads its events' configs and starts the system (StartSystem).
class GameEventSystemWorld {
public:
    explicit GameEventSystemWorld(std::int32_t now) : clock{profile, now} {
        AutoScreens::ResetAll();
        LocalStorage::Clear();
        TemporaryEventSystem::Reset();
        GuiServices::Current().worldSceneOpen = [] { return true; };
        IEconomyBalance::SetCurrent(balance);
        profile.Add(events);
        profile.Add(status);
        profile.Add(extra);
        profile.Add(offers);
        profile.inventory.level = 20;
        status.currentBuild = korv::BuildVersion::Build::Global;
    }
    ~GameEventSystemWorld() {
        if (GameEventSystem* system = GameEventSystem::Instance()) system->Dispose();
        TemporaryEventSystem::Reset();
        AutoScreens::ResetAll();
        GuiServices::Reset();
        IEconomyBalance::SetCurrent(nullptr);
        LocalStorage::Unload();
    }
    GameEventSystemWorld(const GameEventSystemWorld&) = delete;
    GameEventSystemWorld& operator=(const GameEventSystemWorld&) = delete;

    // A fresh system, as an initialisation makes it.
    GameEventSystem& StartSystem() {
        if (GameEventSystem* old = GameEventSystem::Instance()) old->Dispose();
        GameEventSystem::CreateSystem();
        GameEventSystem::Instance()->Init();
        return *GameEventSystem::Instance();
    }
    // Plays every pending request on the modules.
    void PlayRequests() {
        while (!world.sender->pending.empty()) world.PlayNextLocally();
    }
    // Runs the task to its end, playing every request it sends on the modules.
    void Play(korv::Task<void> task) {
        ASSERT_TRUE(task.IsValid());
        for (int frame = 0; frame < 200 && !task.IsCompleted(); ++frame) {
            PlayRequests();
            world.Frames(1);
        }
        ASSERT_TRUE(task.IsCompleted());
        task.GetResult();
    }

    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    World world;
    WidgetProfile profile;
    TestGameClock clock;
    modules::GameEvents events;
    Status status;
    ProfileExtra extra;
    modules::Offers offers;
};

}  // namespace tamrows::client::testing
