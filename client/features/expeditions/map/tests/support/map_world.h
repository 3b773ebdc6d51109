#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/features/expeditions/map/chapter_view.h"
#include "client/features/expeditions/map/location_views.h"
#include "client/screens/home/hud/map_screen.h"
#include "client/widgets/tests/support/recording_text_tooltip.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/profile/requirement.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::testing {

// A location node whose state, close time and access the test sets.
class TestLocation final : public configs::ENodeSceneAccess {
public:
    configs::ExpeditionState expeditionState = configs::ExpeditionState::Active;
    korv::Timestamp closeTime;
    bool accessible = true;
    bool CanAccessScene() const override { return accessible; }
    configs::ExpeditionState GetState() const override { return expeditionState; }
    korv::Timestamp GetCloseTimer() const override { return closeTime; }
};

// A start-up whose requirement the test gives.
class RequirementStartup final : public configs::GameEventStartup {
public:
    explicit RequirementStartup(Requirement required) : required(std::move(required)) {}
    std::int32_t GetLaunchId(const configs::GameEventProgress*) const override { return 1; }
    korv::Timestamp GetEndDate(const configs::GameEventProgress&) const override { return {}; }
    Requirement GetStartupSpecificRequirement() const override { return required; }
    void StartGameEvent(configs::GameEventProgress&, const configs::GameEventStartParameters*) const override {}
    Requirement required;
};

// The hint world (the lagoon, local play, the recorded tutorial steps) with a world map screen
// that is not opened (the views' owner), the text tooltip recorded, and an asset loader whose
// chapter pictures the test answers: each GUID is pending until Answer (or Fail) is called.
class MapWorld : public HintWorld {
public:
    MapWorld();
    ~MapWorld();

    // A location of its own expedition, in the given state.
    std::shared_ptr<TestLocation> Location(configs::ExpeditionState state, std::int32_t sceneId = 9100);
    // A location view under the map (its parts: the lock, done, you-are-here marks, the timer
    // group with its before-text and timer, the name plates and the name), not yet bound.
    world_map::LocationView& View(const std::string& name = "Location", bool tempLocation = false);
    // A chapter page under the map.
    world_map::ChapterView& Chapter();
    // A chapter picture template holding one location view per token, under GUID `guid`, and a
    // chapter gift (with its exclamation mark) when asked.
    engine::core::SceneObject& Picture(const std::string& guid, const std::vector<std::shared_ptr<configs::ENodeSceneAccess>>& tokens,
                                       bool gift = false);
    // Completes (or fails) the pending loads of the GUID.
    void Answer(const std::string& guid);
    void Fail(const std::string& guid);
    // Whether the screens are locked now.
    static bool ScreensLocked();
    static bool Shown(const engine::core::ObjectRef<engine::core::SceneObject>& object) {
        return object.Get() != nullptr && object->ActiveSelf();
    }
    // Selects the object in the event system, as a tap on it does (tooltips stay open while the
    // selection is on them or their target).
    static void Select(engine::core::SceneObject& object);
    // The texts the text tooltip showed since it was last cleared, as HintWorld::TextOf writes them.
    static std::vector<std::string> ShownTexts() { return RecordingTextTooltip::Texts(HintWorld::TextOf); }
    // Closes the last text tooltip and runs frames.
    void CloseTooltip();

    MapScreen* map = nullptr;
    std::map<std::string, engine::core::SceneObject*> pictures;
    std::map<std::string, std::vector<korv::TaskCompletionSource<std::shared_ptr<void>>>> pending;
    std::vector<std::shared_ptr<configs::ExpeditionData>> owners;

private:
    engine::core::SceneObject* templates_ = nullptr;
};

}  // namespace tamrows::client::testing
