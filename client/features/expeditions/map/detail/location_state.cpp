/*
 * Turns a location's access token and start-up into what the map displays: lock mark,
 * prerequisite, timers and locked texts. LocationView and TimepressingLocationIconView call
 * ShowLockMark, ShowPrerequisite and ShowTimers in that order from SetData, then decide from the
 * returned TimersShown whether to hide themselves. A tap on a location view uses CloserOf,
 * LockedText and ScreenLockHold instead. ShowLockMark reads and changes LocationView's shared set
 * of formerly locked scenes, so its result depends on earlier calls.
 */
#include "client/features/expeditions/map/detail/location_state.h"

#include "client/features/expeditions/map/location_views.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/ltime_left.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/requirement.h"

namespace tamrows::client::world_map::detail {

const modules::Scenes* CurrentScenes() {
    if (korv::Profile::current() == nullptr) return nullptr;
    return &modules::Scenes::InstanceReadonly();
}

korv::localization::LStringPtr SceneCaption(const configs::ISceneAccessToken* token) {
    const std::shared_ptr<configs::SceneData> scene = token != nullptr ? token->scene() : nullptr;
    if (scene == nullptr) return korv::localization::LString::FromText(std::string());
    return std::make_shared<korv::localization::Lkey<>>(scene->caption);
}

configs::ExpeditionState StateOf(const configs::ISceneAccessToken* token) {
    return token != nullptr ? token->GetState() : configs::ExpeditionState::None;
}

// Without a profile the experience counts as not running, so an NpeOnly location still gives true.
// A null node, or one without an owning expedition, gives false.
bool IsNpeOnlyOutsideNpe(const configs::GameItemComponent* node) {
    const auto* location = dynamic_cast<const configs::ENodeSceneAccess*>(node);
    if (location == nullptr || location->owner() == nullptr) return false;
    const modules::Scenes* scenes = CurrentScenes();
    if (scenes != nullptr && scenes->npeActive) return false;
    return location->owner()->accessibility == configs::ExpeditionAccessibility::NpeOnly;
}

// The result depends on the calls before it: a scene shown locked, then open, then open again gets
// the mark, then the mark with its animation, then no mark. The set is shared, so when an icon and
// a page stand for the same scene, the first one refreshed after the unlock uses up the effect.
void ShowLockMark(const engine::core::ObjectRef<engine::core::SceneObject>& locked, bool isLocked,
                  const std::shared_ptr<configs::SceneData>& scene) {
    auto& formerlyLocked = LocationView::formerlyLockedScenes();
    if (isLocked) {
        ShowPart(locked, true);
        if (scene != nullptr) formerlyLocked.Add(scene);
        return;
    }
    if (scene == nullptr || !formerlyLocked.Contains(scene)) {
        ShowPart(locked, false);
        return;
    }
    ShowPart(locked, true);
    // The scene leaves the set even when the mark has no animation to play, so the next unlocked
    // refresh hides the mark.
    formerlyLocked.Remove(scene);
    engine::core::SceneObject* mark = locked.Get();
    UIAnimations* animations = mark != nullptr ? mark->Get<UIAnimations>() : nullptr;
    if (animations != nullptr && !animations->animations.empty()) animations->Play(animations->animations.front());
}

void ShowPrerequisite(const engine::core::ObjectRef<LText>& prerequisite, bool isLocked, const configs::GameEventStartup* startup) {
    LText* text = prerequisite.Get();
    if (text == nullptr) return;
    // Requirement types are told apart by address, so each type must be one shared object.
    // Timestamp requirements are left out here because ShowTimers counts them down.
    const bool shown = isLocked && startup != nullptr && &startup->requirement().type() != &RequirementType::Timestamp;
    text->Owner().SetActive(shown);
    if (shown) text->SetText(startup->requirement().ToLString());
}

TimersShown ShowTimers(const TimerParts& parts, const configs::ISceneAccessToken* token, const configs::GameEventStartup* startup,
                       const std::function<void()>& runOut, const korv::localization::DurationFormat* teaserFormat) {
    auto show = [&](bool group, bool before) {
        if (parts.group != nullptr) parts.group->SetActive(group);
        if (parts.beforeText != nullptr) parts.beforeText->SetActive(before);
    };
    auto count = [&](std::shared_ptr<LTimeLeft> left) {
        if (parts.timer != nullptr) parts.timer->SetText(std::move(left));
    };
    // Views are refreshed repeatedly, so what an earlier call showed is cleared before the cases
    // below choose.
    show(false, false);
    TimersShown shown;
    if (token != nullptr) {
        shown.close = token->GetCloseTimer();
        // A passed close time starts no countdown but is still returned in shown.close, and the
        // callers hide a time-limited view on it.
        if (!shown.close.Passed()) {
            show(true, false);
            count(std::make_shared<LTimeLeft>(shown.close, runOut));
            shown.closeTimer = true;
        }
    }
    if (startup == nullptr) return shown;
    const Requirement requirement = startup->requirement();
    if (&requirement.type() == &RequirementType::Timestamp) {
        show(true, true);
        count(std::make_shared<LTimeLeft>(requirement.timestamp(), runOut));
        // Replaces the token's close time, so the caller's Passed check now looks at the
        // requirement's timestamp; closeTimer false keeps the location name visible.
        return {requirement.timestamp(), false};
    }
    if (const auto* chain = dynamic_cast<const configs::ChainGameEventStartup*>(startup)) {
        const korv::Duration teaser = chain->timeLeftTeaser();
        if (teaser == korv::Duration::Zero) {
            // A zero teaser also takes down the close timer started above and drops its time from
            // the result.
            show(false, false);
            return {};
        }
        show(true, true);
        count(std::make_shared<LTimeLeft>(teaser, runOut, teaserFormat));
        // The teaser is a duration, so it is turned into a point in time: 90 seconds left gives a
        // close time 90 seconds from now, which has not passed when the caller checks it.
        return {korv::Timestamp::Now() + teaser, false};
    }
    return shown;
}

ActiveExpedition* CloserOf(const configs::ENodeSceneAccess& location) {
    // Relies on the order of NodeState: from Completed upwards a node closes nothing.
    if (location.state() >= configs::NodeState::Completed) return nullptr;
    const ExpeditionSystem* system = ExpeditionSystem::Instance();
    return system != nullptr ? system->GetExpeditionCloser(location) : nullptr;
}

korv::localization::LStringPtr LockedWithoutStartupText(const configs::GameItemComponent* node, const korv::localization::Lkey<>& generic) {
    const modules::Scenes* scenes = CurrentScenes();
    const auto* location = dynamic_cast<const configs::ENodeSceneAccess*>(node);
    const configs::ExpeditionData* expedition = location != nullptr ? location->owner() : nullptr;
    const configs::NewPlayerExperienceGlobalConfig* global = configs::NewPlayerExperienceGlobalConfig::Instance();
    if (scenes != nullptr && scenes->currentNpe != nullptr && expedition != nullptr && global != nullptr) {
        std::shared_ptr<configs::ExpeditionNode> allowedAfter;
        // The level is named only when the activating node is already completed; while that node
        // is still open, or when there is none, the generic text is given. The allowedAfter result
        // is not used.
        if (!scenes->currentNpe->IsValidExpedition(*expedition, allowedAfter) && expedition->activatesAfter != nullptr &&
            expedition->activatesAfter->completed()) {
            // The configured level selects the text, so a level of 7 gives the Level text for 7.
            return GlobalKeys::Level[global->level];
        }
    }
    return std::make_shared<korv::localization::Lkey<>>(generic);
}

korv::localization::LStringPtr LockedText(const configs::GameEventStartup* startup, const configs::GameItemComponent* node,
                                          const korv::localization::Lkey<>& generic) {
    if (startup == nullptr) return LockedWithoutStartupText(node, generic);
    const Requirement requirement = startup->requirement();
    if (&requirement.type() == &RequirementType::Timestamp) {
        // No expiry callback is passed, unlike in the view's own timers, so this countdown does
        // not lead to TimerRunOut.
        return std::make_shared<LTimeLeft>(requirement.timestamp(), nullptr, &korv::localization::DurationFormat::Long());
    }
    if (const auto* chain = dynamic_cast<const configs::ChainGameEventStartup*>(startup)) {
        // A zero teaser falls through to the requirement's text instead of giving a countdown with
        // nothing left.
        if (const korv::Duration teaser = chain->timeLeftTeaser(); teaser != korv::Duration::Zero) return std::make_shared<LTimeLeft>(teaser);
    }
    return requirement.ToLString();
}

ScreenLockHold::ScreenLockHold() : lock_(ScreenController::LockScreen()) {}

// Clearing the pointer makes a second call do nothing, which matters because Tap may release early
// and the destructor then calls this again.
void ScreenLockHold::Release() {
    if (lock_ == nullptr) return;
    lock_->Dispose();
    lock_.reset();
}

}  // namespace tamrows::client::world_map::detail
