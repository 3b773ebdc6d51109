#pragma once

#include <functional>
#include <memory>

#include "client/gui/text/ltext.h"
#include "client/kernel/lock_instance.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/duration_format.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"

namespace tamrows::modules {
class Scenes;
}

namespace tamrows::client {
class ActiveExpedition;
}

// What the world map's location views and widgets share: the state they read from a location's
// access token, its lock mark, prerequisite and timers, the texts of a locked location and the
// screen lock of their tap flows. Main thread.
namespace tamrows::client::world_map::detail {

// The current profile's Scenes module, or null without a profile.
const modules::Scenes* CurrentScenes();
// The caption of the token's scene; an empty text without a token or a scene.
korv::localization::LStringPtr SceneCaption(const configs::ISceneAccessToken* token);
// The token's state; None without a token.
configs::ExpeditionState StateOf(const configs::ISceneAccessToken* token);
// The node is a location of an expedition meant for the new-player experience only, while that
// experience does not run.
bool IsNpeOnlyOutsideNpe(const configs::GameItemComponent* node);
// The lock mark: shown while locked (the scene joins the formerly-locked set); on the first
// showing unlocked of a scene of that set, shown once more with its own animation (the unlock
// effect) and the scene leaves the set; hidden otherwise.
void ShowLockMark(const engine::core::ObjectRef<engine::core::SceneObject>& locked, bool isLocked,
                  const std::shared_ptr<configs::SceneData>& scene);
// The prerequisite text (when there is one): shown only while locked by a start-up whose
// requirement is no timestamp, with the requirement's text.
void ShowPrerequisite(const engine::core::ObjectRef<LText>& prerequisite, bool isLocked, const configs::GameEventStartup* startup);

// The timer parts of a location view or icon.
struct TimerParts {
    engine::core::SceneObject* group = nullptr;
    engine::core::SceneObject* beforeText = nullptr;
    LText* timer = nullptr;
};
// What the timers show.
struct TimersShown {
    // The time that hides a time-limited view once passed; null when none.
    korv::Timestamp close;
    // The token's close timer is the one counting down.
    bool closeTimer = false;
};
// The close timer of the token (while its close time has not passed), then the start-up's: the
// countdown to a timestamp requirement, or a chain start-up's teaser time in `teaserFormat`
// (shown only when it is not zero); a start-up's timer takes the close timer's place. `runOut`
// is the countdowns' expiry callback.
TimersShown ShowTimers(const TimerParts& parts, const configs::ISceneAccessToken* token, const configs::GameEventStartup* startup,
                       const std::function<void()>& runOut, const korv::localization::DurationFormat* teaserFormat);

// The expedition a move to the location would close, while the node is not yet completed; none
// otherwise.
ActiveExpedition* CloserOf(const configs::ENodeSceneAccess& location);
// The text of a location locked without a start-up: the level that ends the new-player experience
// ("Level" of the experience's global config) for an expedition the running experience does not
// allow whose activating node is completed; `generic` otherwise.
korv::localization::LStringPtr LockedWithoutStartupText(const configs::GameItemComponent* node, const korv::localization::Lkey<>& generic);
// The tooltip text of a locked location view: with a start-up, the time left to its timestamp
// requirement (long format), else its chain teaser countdown when not zero, else the
// requirement's text; without one, LockedWithoutStartupText.
korv::localization::LStringPtr LockedText(const configs::GameEventStartup* startup, const configs::GameItemComponent* node,
                                          const korv::localization::Lkey<>& generic);

// The screen lock of a tap flow, released when the flow leaves its scope on any path (or earlier
// by Release).
class ScreenLockHold {
public:
    ScreenLockHold();
    ~ScreenLockHold() { Release(); }
    ScreenLockHold(const ScreenLockHold&) = delete;
    ScreenLockHold& operator=(const ScreenLockHold&) = delete;
    void Release();

private:
    std::shared_ptr<LockInstance> lock_;
};

}  // namespace tamrows::client::world_map::detail
