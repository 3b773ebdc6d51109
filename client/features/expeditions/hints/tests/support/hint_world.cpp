/*
 * Gives hint tests a world whose tutorial steps are written down instead of played. The
 * constructor replaces services in the shared ExpeditionServices::Current() with lambdas that
 * append a line to `steps`, so a test can run a hint and then compare that list. Target and Row
 * shape what the hints find: entities around the camera focus, and clouds that hold objects by
 * scene id. Both end by running one frame.
 */
#include "client/features/expeditions/hints/tests/support/hint_world.h"

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/world/world_controller.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/events/event_crawler.h"
#include "client/world/clouds/tests/support/cloud_world.h"

namespace tamrows::client::testing {

HintWorld::HintWorld() {
    // The targets' spawn state is the test's (local play leaves it to the scene's own clouds).
    EntityClouds::Install(*scene, &entities.clouds);
    ExpeditionServices& services = ExpeditionServices::Current();
    // The entry is added before the tutorial runs, so what its body records follows "started",
    // while steps recorded as the tutorial is being built come earlier. The answer is ready at
    // once and does not depend on how the tutorial went.
    services.startTutorial = [this](DelayedTask tutorial, std::shared_ptr<configs::TutorialScenarioRef>) {
        steps.push_back("started");
        tutorial.Run();
        return korv::Task<TutorialResult>::FromResult(tutorialResult);
    };
    // The continuation is dropped without being run; only the tap is recorded.
    services.forceClickEntity = [this](EntityController& entity, std::function<DelayedTask(EntityController&)>) {
        steps.push_back("force click " + NameOf(&entity));
        return ExpeditionServices::Done();
    };
    services.ghostPathTutorial = [this](EntityController& entity, std::vector<ClientCloud*> path, std::vector<EntityController*>) {
        steps.push_back("ghost path " + NameOf(&entity) + " through " + std::to_string(path.size()));
        return ExpeditionServices::Done();
    };
    services.pointOnEntity = [this](EntityController& entity) {
        steps.push_back("point " + NameOf(&entity));
        return ExpeditionServices::Done();
    };
    services.openMapScreen = [this](std::shared_ptr<configs::SceneData> scene, bool, bool) {
        steps.push_back("open map " + (scene != nullptr ? scene->assetName : std::string("home")));
        return ExpeditionServices::Done();
    };
}

EntityController& HintWorld::Target(const std::string& name, std::int32_t id, engine::math::Vector2 offset, bool spawned,
                                   const std::function<void(EntityController&)>& setup) {
    const engine::math::Vector2 focus = entities.world.controller->cameraController.worldFocus();
    // Set before the entity is made, so creating and attaching it already meet the wanted spawn
    // state.
    entities.clouds.visibility[SceneId{id}] = spawned ? 2 : 0;
    EntityController& entity = entities.Entity(name, SceneId{id});
    entity.radius = 1;
    // The offset's y goes to z: focus (10, 5) with offset (2, 1) gives (12, 0, 6).
    entity.Owner().localPosition = {focus.x + offset.x, 0, focus.y + offset.y};
    if (setup) setup(entity);
    entities.Attach(entity);
    entity.Owner().SetActive(true);
    Frames(1);
    return entity;
}

void HintWorld::Row(std::int32_t count, const std::vector<std::pair<std::int32_t, std::int32_t>>& objects) {
    const std::shared_ptr<configs::RegularSceneData>& lagoon = entities.world.lagoon;
    lagoon->fixedClouds = ConnectedGrid(count, 1);
    scene->squareCloudTopology = false;
    std::int32_t size = static_cast<std::int32_t>(lagoon->entities.size());
    for (const auto& [id, cloud] : objects) {
        // A cloud number outside the row throws here, a negative one too, since the cast makes it
        // huge.
        lagoon->fixedClouds.clouds.at(static_cast<std::size_t>(cloud)).objects.push_back(SceneId{id});
        // The entity list must reach the highest id, so id 5 needs 6 slots. Starting from the
        // present size keeps the list from shrinking.
        size = std::max(size, id + 1);
    }
    lagoon->entities.resize(static_cast<std::size_t>(size));
    // A fresh map keeps groups that were opened earlier from staying open.
    record->groups = decltype(record->groups)();
    record->groups.Set(CloudId{0}, true);
    scene->InitGrid();
    scenes.NotifyChanges();
    EntityClouds::Install(*scene, &entities.clouds);
    Frames(1);
}

std::shared_ptr<configs::RegularSceneData> HintWorld::Location(std::int32_t id, const std::string& caption, bool open) {
    auto location = configs::testing::MakeItem<configs::RegularSceneData>(id, caption);
    location->caption = korv::localization::Lkey<>(caption + ".caption", caption);
    // A closed location gets no progress entry at all.
    if (open) {
        auto grant = std::make_shared<configs::EventCrawlerComponent>();
        grant->sceneData = location;
        auto progress = std::make_shared<configs::SceneProgress>();
        progress->config = location;
        progress->access = grant;
        scenes.scenes.Set(location, progress);
    }
    return location;
}

std::string HintWorld::TextOf(const korv::localization::LStringPtr& text) {
    if (text == nullptr) return "none";
    if (const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(text.get())) return key->placeholder();
    using Bound = korv::localization::LParamString<korv::localization::LStringPtr>;
    if (const auto* bound = dynamic_cast<const Bound*>(text.get())) {
        std::string made = bound->source().placeholder();
        const std::size_t at = made.find("[name]");
        // 6 is the length of "[name]", and only its first occurrence is replaced. The argument
        // goes through TextOf too, so "To [name]" bound to a key with placeholder "Mine" reads "To
        // Mine".
        if (at != std::string::npos) made.replace(at, 6, TextOf(bound->data()));
        return made;
    }
    return text->ToString();
}

std::string HintWorld::NameOf(const EntityController* entity) { return entity != nullptr ? entity->Owner().name : "none"; }

}  // namespace tamrows::client::testing
