#include "client/world_objects/features/scene_object_notification_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/gui/core/gui_services.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/scene_data.h"

namespace tamrows::client::testing {
namespace {

// The obstacle world with a fresh notification system and scripted guidance: the best scene is
// `best` (the first listed scene when unset), the nearest entity the one nearest the origin, the
// map tutorial answers `mapResult` (and, as a running tutorial, keeps the popup queue busy); every
// call is logged. The popup queue is busy (a tutorial runs) until RunPopup frees it.
struct NotificationWorld {
    NotificationWorld() {
        AutoScreens::ResetAll();
        GuiServices::Current().tutorialRunning = [this] { return busy; };
        SceneObjectNotificationSystem::CreateSystem();
        SceneObjectNotificationSystem::Instance()->Init();
        WorldObjectServices& services = WorldObjectServices::Current();
        services.selectBestScene = [this](const std::vector<std::shared_ptr<configs::SceneData>>& scenes) {
            log.push_back("best of " + std::to_string(scenes.size()));
            return best != nullptr ? best : scenes.front();
        };
        services.findNearestEntity = [this](const std::vector<EntityController*>& entities) {
            log.push_back("nearest of " + std::to_string(entities.size()));
            return *std::min_element(entities.begin(), entities.end(), [](EntityController* a, EntityController* b) {
                return engine::math::SquaredLength(a->Owner().Position()) < engine::math::SquaredLength(b->Owner().Position());
            });
        };
        services.openMapTutorial = [this](const std::shared_ptr<configs::SceneData>& scene) {
            log.push_back("map to " + std::to_string(static_cast<int>(scene->itemId)));
            busy = true;
            return korv::Task<TutorialResult>::FromResult(mapResult);
        };
        services.pointOnEntityTutorial = [this](EntityController& entity) {
            log.push_back("point at " + entity.Owner().name);
            return korv::Task<TutorialResult>::FromResult(TutorialResult::Finished);
        };
    }
    ~NotificationWorld() {
        AutoScreens::ResetAll();
        GuiServices::Reset();
    }

    SceneObjectNotificationSystem& system() { return *SceneObjectNotificationSystem::Instance(); }
    configs::SceneIdRef Ref(std::int32_t id) const { return {w.entities.world.lagoon, id}; }
    // How often the system waits in the popup queue.
    long Queued() const {
        const auto& queue = AutoScreens::ShowLaterQueue;
        return std::count(queue.begin(), queue.end(), SceneObjectNotificationSystem::SharedInstance());
    }
    // Frees the popup queue for its turns (the pointing's last half second included); a tutorial
    // started meanwhile makes it busy again.
    void RunPopup() {
        busy = false;
        AutoScreens::CheckShowScreens();
        w.Frames(45);
        busy = true;
    }

    ObstacleWorld w;
    std::shared_ptr<configs::SceneData> best;
    TutorialResult mapResult = TutorialResult::Finished;
    bool busy = true;
    std::vector<std::string> log;
};

TEST(SceneObjectNotificationSystem, TheSameObjectTwiceIsListedAndQueuedOnce) {
    NotificationWorld n;
    n.w.Obstacle("Rock", 1, 5, {}, {3, 0, 0});
    n.system().AddTargetableObject(n.Ref(1));
    n.system().AddTargetableObject(n.Ref(1));
    EXPECT_EQ(n.system().activeObjects().size(), 1u);
    EXPECT_EQ(n.Queued(), 1);
    n.RunPopup();
    EXPECT_EQ(n.log, (std::vector<std::string>{"best of 1", "nearest of 1", "point at Rock"}));
    EXPECT_TRUE(n.system().activeObjects().empty());
}

TEST(SceneObjectNotificationSystem, ASecondObjectWhileTheFirstWaitsJoinsItAndThePopupPointsAtTheNearer) {
    NotificationWorld n;
    n.w.Obstacle("Far rock", 1, 5, {}, {30, 0, 0});
    n.w.Obstacle("Near rock", 2, 5, {}, {3, 0, 0});
    n.system().AddTargetableObject(n.Ref(1));
    n.system().AddTargetableObject(n.Ref(2));
    EXPECT_EQ(n.Queued(), 1);
    n.RunPopup();
    EXPECT_EQ(n.log, (std::vector<std::string>{"best of 1", "nearest of 2", "point at Near rock"}));
    // An object announced after the run queues the popup again.
    n.system().AddTargetableObject(n.Ref(1));
    EXPECT_EQ(n.Queued(), 1);
}

TEST(SceneObjectNotificationSystem, ObjectsOfAnotherSceneSendThePlayerThereAndAreForgottenOffThatScene) {
    struct Case {
        const char* name;
        TutorialResult map;
        long queuedAgain;
        std::size_t listedAfterMap;
    };
    for (const Case c : {Case{"the map tutorial finished", TutorialResult::Finished, 1, 1},
                         Case{"the map tutorial was skipped", TutorialResult::Skipped, 0, 0},
                         Case{"the map tutorial failed", TutorialResult::Failed, 0, 0}}) {
        SCOPED_TRACE(c.name);
        NotificationWorld n;
        n.w.Obstacle("Rock", 1, 5, {}, {3, 0, 0});
        n.best = n.w.entities.world.home;
        n.mapResult = c.map;
        n.system().AddTargetableObject(n.Ref(1));
        n.RunPopup();
        EXPECT_EQ(n.log, (std::vector<std::string>{"best of 1", "map to " + std::to_string(static_cast<int>(n.best->itemId))}));
        EXPECT_EQ(n.Queued(), c.queuedAgain);
        EXPECT_EQ(n.system().activeObjects().size(), c.listedAfterMap);
        if (c.queuedAgain == 0) continue;
        // The player is still in the lagoon at the second run: the list goes, nothing is pointed at.
        n.RunPopup();
        EXPECT_EQ(n.log.size(), 2u);
        EXPECT_TRUE(n.system().activeObjects().empty());
        EXPECT_EQ(n.system().movedToScene(), nullptr);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
