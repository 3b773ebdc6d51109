#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/features/expeditions/minigames/kit_controller.h"
#include "client/world/tests/support/world.h"
#include "engine/host/input_script.h"
#include "engine/physics/shapes.h"

namespace tamrows::client::testing {

using engine::math::Vector2;
using engine::math::Vector3;

// The game's side of a level: boosters in an "inventory", what the level consumed, the icons it
// asked to fly (their amount arrives at once) and the end it reported.
class FakeBridge final : public IMinigameBridge {
public:
    std::int32_t inventoryBoosters = 0;
    std::int32_t consumed = 0;
    std::vector<engine::core::SceneObject*> flyTargets;
    std::vector<MinigameResourceCounts> ends;
    int pops = 0;

    void PlaySoundUi(const std::shared_ptr<const AudioClip>&, bool) override {}
    void PlaySoundWorld(const std::shared_ptr<const AudioClip>&, Vector3, bool) override {}
    void VibratePop() override { ++pops; }
    void VibratePeek() override {}
    void VibrateNope() override {}
    void EndMinigame(std::int32_t, const MinigameResourceCounts& collected) override { ends.push_back(collected); }
    void DropRewardIcon(engine::core::SceneObject*, const MinigameItemStack& stack, engine::core::SceneObject* flyTarget,
                        RewardSpawnAnimation, float&, std::function<void(std::int32_t)> partialArrival) override {
        flyTargets.push_back(flyTarget);
        if (partialArrival) partialArrival(stack.amount);
    }
    void SetMusic(const AssetReference<AudioClip>&) override {}
    engine::loop::RoutineTask TutorialStep(const MinigamesTutorialStep&) override { co_return; }
    std::int32_t GetBoosterCount(const MinigameResource& resource) override {
        return resource.isBooster ? inventoryBoosters - consumed : 0;
    }
    bool ConsumeBooster(const MinigameResource&, std::int32_t amount) override {
        if (amount < 1 || amount > inventoryBoosters - consumed) return false;
        consumed += amount;
        return true;
    }
    void SendAnalyticsEvent(const std::string&, const MinigameAnalyticsDetail&) override {}
    void SetSavedVariable(const std::string&, const std::string&) override {}
    bool TryGetSavedVariable(const std::string&, std::string&) override { return false; }
};

class TestLevel final : public minigame_kit::MinigameController {
public:
    BOOST_DESCRIBE_CLASS(TestLevel, (minigame_kit::MinigameController), (), (), ())
};

// A tappable object of the level: a flat box of 2 × 2 at its position, recording what it was told.
class TapTarget final : public engine::core::Component, public ITapHandler {
public:
    int priority = 0;
    bool keepTap = true;
    std::vector<std::string> events;

    bool OnTapStart(const engine::math::Ray&) override {
        events.push_back("start");
        return true;
    }
    bool OnTapUpdate(const engine::math::Ray&, bool isHitting) override {
        events.push_back(isHitting ? "update hit" : "update miss");
        // A handler that lets a tap go steps back behind every other one.
        if (!keepTap) priority = -100;
        return keepTap;
    }
    void OnTap(const engine::math::Ray&) override { events.push_back("tap"); }
    void OnTapCanceled() override { events.push_back("cancel"); }
    int tapPriority() const override { return priority; }
};

inline std::shared_ptr<MinigameResource> Resource(bool booster) {
    auto resource = std::make_shared<MinigameResource>();
    resource->isBooster = booster;
    return resource;
}

// A level over the test world: its camera looks along +z from z = -10 (orthographic, 5 units up
// from the centre), its controller started with a fake bridge; tap targets lie in the plane z = 0.
class KitLevel : public ::testing::Test {
protected:
    KitLevel() {
        engine::core::SceneObject& cameraObject = world.table().Create("LevelCamera");
        cameraObject.localPosition = {0, 0, -10};
        camera = &cameraObject.Add<engine::view::Camera>();
        camera->orthographic = true;
        camera->depth = -10;
        level = &world.table().Create("Level").Add<TestLevel>();
        level->mainCamera = camera;
        (void)level->StartInternal(bridge, "A");
        world.Frames(1);
    }
    ~KitLevel() override { engine::core::Destroy(&level->Owner()); }

    TapTarget& Target(const char* name, Vector3 at, int priority = 0) {
        engine::core::SceneObject& object = world.table().Create(name);
        object.localPosition = at;
        object.Add<engine::physics::FlatBox>().size = {2, 2};
        TapTarget& target = object.Add<TapTarget>();
        target.priority = priority;
        return target;
    }
    Vector2 ScreenOf(Vector3 point) const {
        const Vector3 screen = camera->WorldToScreen(point);
        return {screen.x, screen.y};
    }
    // A mouse press at `from`, `heldFrames` frames held at `to`, then a release there.
    void Tap(Vector3 from, Vector3 to, int heldFrames = 1) {
        engine::host::testing::InputScript script(world.host());
        script.mouse = true;
        script.Press(ScreenOf(from)).Then();
        for (int i = 0; i < heldFrames; ++i) script.Move(ScreenOf(to)).Then();
        script.Release(ScreenOf(to)).Then();
        script.Run();
        world.Frames(1);
    }

    World world;
    engine::view::Camera* camera = nullptr;
    TestLevel* level = nullptr;
    std::shared_ptr<FakeBridge> bridge = std::make_shared<FakeBridge>();
};

}  // namespace tamrows::client::testing
