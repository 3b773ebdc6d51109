/*
 * Runs the pinata tutorials in a simulated world and checks what the player would see: an open
 * tooltip, an arrow, a text, a camera move. One scripted object serves as event, behaviour and
 * object provider at once, and the world fixture fills its maps as a test places pinatas. A test
 * then starts a tutorial, steps frames so that its waits can pass, and reads the layer, the camera
 * and the task. Pinatas are placed first, because the scripted event can only hand out entities it
 * already holds.
 */
#include "client/features/tutorials/scenarios/events/pinata_tutorials.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/features/tutorials/scenarios/events/pinata_event_screens.h"
#include "client/features/tutorials/steps/tests/support/steps_world.h"
#include "client/gui/core/gui_provider.h"
#include "client/kernel/user_global.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world_objects/features/pinata_entity_behaviour.h"
#include "client/world_objects/features/pinata_game_event.h"
#include "client/world_objects/tooltips/pinata_obstacle_tooltip.h"
#include "engine/host/input_script.h"
#include "engine/physics/shapes.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using Result = TutorialSystem::Result;

// A pinata event of one kind of two stages, its spawned-pinata tutorial done, and the provider of
// the pinatas the test places: their keys list the objects on the scene, and each spawn yields the
// entity already placed under that key.
class ScriptedPinataEvent final : public IPinataGameEvent, public IPinataGameEventBehaviour, public PinataVirtualObjectsProvider {
public:
    ScriptedPinataEvent() {
        // The single kind lands at index 0 of `obstacles`, the index that Place passes on to
        // Setup.
        configs::PinataObstacleConfig kind;
        for (const char* name : {"s1", "s2"}) kind.stages.push_back({std::string(name), 10, {}});
        event->obstacles.push_back(kind);
    }
    std::shared_ptr<configs::PinataGameEventData> data() const override { return event; }
    // A key that was never placed gives nullopt here, while the at() lookups below throw for it.
    std::optional<configs::SpawnedPinataObject> FindPinata(std::int32_t key) const override {
        if (const auto found = records.find(key); found != records.end()) return found->second;
        return std::nullopt;
    }
    // The same answer for each id, together with the empty StartSpawnedObjectTutorial, means this
    // event starts no tutorial by itself; a test starts the one it wants to watch.
    bool IsTutorialCompleted(std::int32_t) const override { return true; }
    void StartSpawnedObjectTutorial(PinataEntityBehaviour&) override {}

    const configs::PinataEventProgress* eventProgress() const override { return &progress; }
    PinataVirtualObjectsProvider& virtualObjectsProvider() override { return *this; }

    // Walks `placed` and reads `records` under the same key with at(), so the two maps have to be
    // filled together. The scene argument is ignored. The map order makes the listing ascend by
    // key: 31 comes before 32, whatever their distance from the camera.
    std::vector<std::pair<CloudId, configs::SpawnedPinataObject>> GetVirtualObjectsOnScene(
        const std::shared_ptr<configs::SceneData>&) override {
        std::vector<std::pair<CloudId, configs::SpawnedPinataObject>> listed;
        for (const auto& [key, entity] : placed) listed.emplace_back(static_cast<CloudId>(key), records.at(key));
        return listed;
    }
    // Creates nothing: the task is already complete and carries the entity stored by Place. The
    // cast back to 32 bits loses nothing for the ids listed above, as they were made from such
    // keys.
    korv::Task<EntityController*> SpawnObject(GameScene&, const CloudId& key, const configs::SpawnedPinataObject&) override {
        return korv::Task<EntityController*>::FromResult(placed.at(static_cast<std::int32_t>(key)));
    }
    // Leaves the entity in the world and in `placed`, so it would be listed again afterwards.
    void DestroyObject(EntityController&, const CloudId&, const configs::SpawnedPinataObject&) override {}

    std::shared_ptr<configs::PinataGameEventData> event = std::make_shared<configs::PinataGameEventData>();
    std::map<std::int32_t, configs::SpawnedPinataObject> records;
    std::map<std::int32_t, EntityController*> placed;
    // Place does not write here; it stays empty unless a test fills it.
    configs::PinataEventProgress progress;
};

// The tutorial world with the pinata tooltip's template (two boxes' element, a price and a hit
// button) and pinatas placed along screen points.
class PinataStepsWorld : public StepsWorld {
public:
    PinataStepsWorld() {
        engine::core::ObjectTable& table = entities.world.table();
        engine::core::SceneObject& templ = table.Create("Pinata tooltip");
        templ.SetActive(false);
        templ.Add<engine::ui::UiRect>().sizeDelta = {200, 200};
        engine::core::SceneObject& box = table.Create("Box", &templ);
        box.SetActive(false);
        CheckBoxProgressBarElement& element = AddRead<CheckBoxProgressBarElement>(box);
        element.stateOn = &table.Create("On", &box);
        element.stateOff = &table.Create("Off", &box);
        // The spawned-object test recognises the arrow's target by this name.
        engine::core::SceneObject& button = table.Create("Hit", &templ);
        button.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
        button.Add<engine::ui::UiGraphic>();
        button.Add<engine::ui::Button>();
        PinataObstacleTooltip& tooltip = AddRead<PinataObstacleTooltip>(templ);
        tooltip.elements = SimpleList<CheckBoxProgressBarElement>(&element, nullptr);
        tooltip.clearPrice = &table.Create("Price", &templ).Add<LText>();
        // The table is reached through a static call and holds a plain pointer to the template, so
        // the entry has to be erased before this world's objects go.
        GUIProvider::LoadedUIElements()[typeid(PinataObstacleTooltip)] = &tooltip;
    }
    ~PinataStepsWorld() {
        // Tutorials end first, while the tooltip they may be showing is still registered.
        EndTutorials();
        GUIProvider::LoadedUIElements().erase(typeid(PinataObstacleTooltip));
    }

    // A pinata of key `key` placed at the screen point, set up as the event does, its appear over.
    PinataEntityBehaviour& Place(const char* name, std::int32_t key, engine::math::Vector2 at) {
        EntityController& entity = entities.Entity(name, SceneId{key});
        entity.radius = 1;
        // The point lies 100 along the ray through `at`, so the pinata projects back onto that
        // screen point.
        entity.Owner().localPosition = AlongRay(at, 100);
        entity.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 2};
        auto& pinata = entity.Owner().Add<PinataEntityBehaviour>();
        entities.Attach(entity);
        entity.Owner().SetActive(true);
        configs::SpawnedPinataObject record;
        // 3600 past the world's clock keeps the record unexpired while the frames of a test run;
        // the last test uses 10 before the clock for the opposite.
        record.expire = korv::Timestamp(clock.now + 3600);
        // Both maps are filled before Setup, which receives the event and can look the key up in
        // it.
        event.records[key] = record;
        event.placed[key] = &entity;
        pinata.Setup(event, record, event.event->obstacles[0], key);
        Frames(10);
        return pinata;
    }

    ScriptedPinataEvent event;
};

// "Spawned-object tutorial with no normal energy: the tooltip opens, the forced click on its
// button is left out, and only the second text is shown." With energy the forced click on the
// tooltip's button comes first.
TEST(PinataWorldTutorials, TheSpawnedObjectTutorialForcesTheTooltipsButtonOnlyWithNormalEnergy) {
    // Each energy value gets a fresh world, so the tooltip and the camera size left by the pass
    // with 0 cannot satisfy the checks of the pass with 50.
    for (const std::int32_t energy : {0, 50}) {
        SCOPED_TRACE(energy);
        PinataStepsWorld w;
        w.SetEnergy(energy);
        PinataEntityBehaviour& pinata = w.Place("Pinata", 21, {600, 300});
        const korv::Task<Result> run = w.Start(PinataTutorials::SpawnedObjectTutorial(pinata));
        w.Frames(120);
        EXPECT_NEAR(w.entities.world.controller->cameraController.size(), PinataTutorials::kSpawnedCameraSize, 0.01);
        ASSERT_NE(pinata.activeTooltip.Get(), nullptr) << "the tooltip opens";
        EXPECT_TRUE(w.layer->textActive());
        // In both cases the tutorial still waits for the player here: for the click on the button
        // with energy 50, for a tap with energy 0.
        ASSERT_FALSE(run.IsCompleted());
        if (energy > 0) {
            engine::core::SceneObject* arrowAt = w.layer->arrowTarget();
            ASSERT_NE(arrowAt, nullptr);
            EXPECT_EQ(arrowAt->name, "Hit") << "the forced click on the tooltip's button";
            // The click is not made, so the run is still open; the world's destructor ends it
            // through EndTutorials.
            continue;
        }
        EXPECT_EQ(w.layer->arrowTarget(), nullptr) << "no forced click: the second text at once";
        engine::host::testing::InputScript script(w.entities.world.host());
        // A press and release at (100, 100), away from the pinata at (600, 300), is enough to
        // finish the text step.
        script.Press({100, 100}).Then().Release({100, 100}).Then();
        script.Run();
        w.Frames(3);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
    }
}

// "Find button with spawned objects on the current scene: the camera moves to the nearest and its
// tooltip opens; no arrow or text is shown."
TEST(PinataWorldTutorials, TheFindButtonWithSpawnedPinatasMovesToTheNearestAndOpensItsTooltip) {
    PinataStepsWorld w;
    (void)SceneVirtualObjectsSystem::CreateSystem();
    SceneVirtualObjectsSystem::Instance()->Init();
    // Seen from x 960, the middle used by the last check, Far is 840 to the side and Near 340. Far
    // also has the lower key and is listed first, so a tutorial that took the first entry would
    // open the wrong tooltip.
    PinataEntityBehaviour& far = w.Place("Far", 31, {1800, 1000});
    PinataEntityBehaviour& near = w.Place("Near", 32, {1300, 700});
    // Registered once both pinatas are in the maps, so a listing made from here on holds both.
    SceneVirtualObjectsSystem::Instance()->AddVirtualObjectsProvider(w.event.virtualObjectsProvider());
    w.Frames(2);

    std::optional<DelayedTask> find = PinataTutorials::FindActivePinatasTutorial(w.event);
    ASSERT_TRUE(find.has_value());
    const korv::Task<Result> run = w.Start(std::move(*find));
    w.Frames(5);
    EXPECT_EQ(w.layer->arrowTarget(), nullptr);
    EXPECT_FALSE(w.layer->textActive());
    w.Frames(120);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    EXPECT_NE(near.activeTooltip.Get(), nullptr) << "the nearest pinata's tooltip is open";
    EXPECT_EQ(far.activeTooltip.Get(), nullptr);
    // Near was placed at x 1300, so finding it within 60 of 960 shows that the camera moved. Only
    // x is compared, because the aim point above the pinata shifts it vertically.
    const engine::math::Vector2 shown = w.ScreenOf(*near.controller());
    EXPECT_NEAR(shown.x, 960, 60) << "the camera moved to it (2 units above its centre)";
    // The provider is a member of `w`, so it is taken out of the system before `w` is destroyed.
    SceneVirtualObjectsSystem::Instance()->RemoveVirtualObjectsProvider(w.event.virtualObjectsProvider());
}

// Find button with nothing spawned and no unexpired record: no tutorial.
TEST(PinataWorldTutorials, TheFindButtonWithNothingToFindGivesNoTutorial) {
    PinataStepsWorld w;
    configs::SpawnedPinataObject expired;
    expired.sceneId = w.entities.world.lagoon->itemId;
    expired.expire = korv::Timestamp(w.clock.now - 10);
    // Stored in the progress only: the pinata is known to the event but not listed on the scene,
    // and its expiry, 10 before the clock, rules it out.
    w.event.progress.objects.Set(static_cast<CloudId>(5), expired);
    EXPECT_FALSE(PinataTutorials::FindActivePinatasTutorial(w.event).has_value());
}

}  // namespace
}  // namespace tamrows::client::testing
