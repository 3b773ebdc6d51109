/*
 * Turns uncovered scene objects into bits of one mask and that mask into completion requests.
 * UpdateProgress merges the server's record silently, while RefreshUncoveredObjects adds a single
 * target, may queue its cutscene and schedules SendUncoverRequest. That report reads the mask when
 * it runs, then either sends it or, when the set is full and a completion cutscene exists, leaves
 * the sending to ShowScreen. Bit positions follow the order of data->targets, which the hint, the
 * lookups and the requests all rely on.
 */
#include "client/features/expeditions/behaviours/expedition_uncover_object.h"

#include <algorithm>
#include <bit>
#include <string>

#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/map_objects/uncover_object_behaviour.h"
#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/kernel/frame_schedule.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

namespace {

// (1 << count) - 1 with the shift taken modulo 32, so no target count shifts out of range.
std::int32_t AllBits(std::size_t count) {
    // Three targets give 0b111; 31 targets give 0x7FFFFFFF, the largest set that leaves the sign
    // bit clear.
    return static_cast<std::int32_t>((std::uint32_t{1} << (count % 32)) - 1u);
}

}  // namespace

// The mask reads this->data because the parameter of the same name has been moved from by then; it
// works because data is declared before allObjectsBitmask and so is initialised first.
ExpeditionUncoverObject::ExpeditionUncoverObject(std::shared_ptr<configs::ENodeUncoverObject> data)
    : data(std::move(data)), allObjectsBitmask(AllBits(this->data->targets.size())) {}

// The scheduled report names this object: it goes with it.
ExpeditionUncoverObject::~ExpeditionUncoverObject() {
    if (FrameSchedule* schedule = FrameSchedule::Instance()) schedule->UnscheduleAllOf(this);
}

void ExpeditionUncoverObject::Stop() {
    ExpeditionBehaviour::Stop();
    if (ExpeditionSystem* system = ExpeditionSystem::Instance()) system->StartQuestAfterNextUpdate();
}

void ExpeditionUncoverObject::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    // Merged with OR, not assigned, so targets uncovered here but not yet in the server's record
    // survive: local 0b110 with a record of 0b010 stays 0b110. The record is read before it is
    // moved into the base call.
    if (nodeProgress != nullptr) uncoveredObjectsBitmask |= nodeProgress->p;
    ExpeditionBehaviour::UpdateProgress(std::move(nodeProgress));
}

std::shared_ptr<TutorialHint> ExpeditionUncoverObject::GetTutorial() {
    std::vector<configs::SceneIdRef> left;
    for (std::size_t i = 0; i < data->targets.size(); ++i) {
        // The index test comes first so that the shift never reaches the width of the type. With
        // three targets and a mask of 0b011, just targets[2] is left to point at.
        if (i >= 32 || (uncoveredObjectsBitmask & static_cast<std::int32_t>(std::uint32_t{1} << i)) == 0) left.push_back(data->targets[i]);
    }
    return std::make_shared<TutorialHintFixedObjects>(std::move(left), !data->hidePath, nullptr);
}

std::optional<std::vector<ClientCloud*>> ExpeditionUncoverObject::GetGhostPath() { return QuestGuidance::GetGhostPath(data->targets); }

void ExpeditionUncoverObject::SceneChanged(GameScene& scene) {
    ExpeditionBehaviour::SceneChanged(scene);
    const modules::Scenes* scenes = detail::ScenesModule();
    const configs::SceneProgress* sceneProgress = scenes != nullptr ? scenes->FindProgress(scene.attachedSceneData.Get().get()) : nullptr;
    for (const configs::SceneIdRef& target : data->targets) {
        EntityController* entity = TryAddBehaviour(target);
        // Runs on every scene change, which is harmless for targets already in the mask:
        // RefreshUncoveredObjects returns early for them, so no cutscene or report is repeated.
        if (entity != nullptr && sceneProgress != nullptr && sceneProgress->cleared[target.id]) RefreshUncoveredObjects(*entity);
    }
}

EntityBehaviour* ExpeditionUncoverObject::CreateEntityBehaviour(EntityController& controller) {
    return &UncoverObjectBehaviour::Base::Attach<UncoverObjectBehaviour>(controller, *this);
}

std::int32_t ExpeditionUncoverObject::TargetIndex(const configs::SceneIdRef& reference) const {
    const auto found = std::find(data->targets.begin(), data->targets.end(), reference);
    return found == data->targets.end() ? -1 : static_cast<std::int32_t>(found - data->targets.begin());
}

bool ExpeditionUncoverObject::NeedsUncovering(const EntityBehaviour& entity) const {
    const EntityController* controller = entity.controller();
    if (controller == nullptr) return false;
    const std::int32_t index = TargetIndex(static_cast<configs::SceneIdRef>(*controller));
    if (index < 0) return false;
    return index >= 32 || (uncoveredObjectsBitmask & static_cast<std::int32_t>(std::uint32_t{1} << index)) == 0;
}

void ExpeditionUncoverObject::RefreshUncoveredObjects(EntityController& clicked) {
    const std::int32_t index = TargetIndex(static_cast<configs::SceneIdRef>(clicked));
    // A target past the 32 bits of the set cannot be recorded (the config allows 31).
    if (index < 0 || index >= 32) return;
    const auto bit = static_cast<std::int32_t>(std::uint32_t{1} << index);
    if ((uncoveredObjectsBitmask & bit) != 0) return;
    uncovered = &clicked;
    if (data->progressCutscenes.has_value() && !data->progressCutscenes->empty()) {
        // ByObject ties a cutscene to the target's position; otherwise cutscenes play in order of
        // uncovering. With targets 0 and 2 done (0b101), uncovering target 1 picks cutscene 1 by
        // object, but cutscene 2 by count.
        const std::int32_t cutsceneIndex =
            data->cutsceneSelectionStrategy == configs::ENodeFindObjects::CutsceneSelectionStrategy::ByObject
                ? index
                : std::popcount(static_cast<std::uint32_t>(uncoveredObjectsBitmask & allObjectsBitmask));
        const std::vector<configs::Cutscene>& cutscenes = *data->progressCutscenes;
        // A list shorter than the targets, or an unset entry, just means no cutscene; the
        // uncovering is still recorded and reported below.
        if (cutsceneIndex < static_cast<std::int32_t>(cutscenes.size()) && cutscenes[static_cast<std::size_t>(cutsceneIndex)].IsSet()) {
            AutoScreens::ShowLater(std::make_shared<ShowCutsceneLater>(cutscenes[static_cast<std::size_t>(cutsceneIndex)], &clicked), true,
                                   false);
        }
    }
    // Set after the cutscene is chosen, since the count above must cover only the targets
    // uncovered earlier; set sooner, the first uncovering would pick cutscene 1 instead of 0.
    uncoveredObjectsBitmask |= bit;
    FrameSchedule::Get().ScheduleNextFrameUnique(Action::Of<&ExpeditionUncoverObject::SendUncoverRequest>(this));
}

bool ExpeditionUncoverObject::TooManyTargets() const {
    if (data->targets.size() <= MaxTargets) return false;
    korv::Logger::Current().LogError("ENodeUncoverObject " + data->displayName() + " has " + std::to_string(data->targets.size()) +
                                     " targets, more than " + std::to_string(MaxTargets) + ": nothing is sent");
    return true;
}

void ExpeditionUncoverObject::SendUncoverRequest() {
    if (TooManyTargets()) return;
    // Masking ignores bits beyond the target count that a server record might carry. With three
    // targets, 0b011 is sent at once and 0b111 waits for the popup.
    if (data->completeCutscene.IsSet() && (uncoveredObjectsBitmask & allObjectsBitmask) == allObjectsBitmask) {
        AutoScreens::ShowLater(SharedAs<ExpeditionUncoverObject>(), true, false);
        return;
    }
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    SendCompleteRequest(request, uncoveredObjectsBitmask, 0);
}

korv::Task<void> ExpeditionUncoverObject::ShowScreen() {
    // The request goes out before the playback task is created and its answer is not awaited, so
    // the completion does not depend on the cutscene being watched to its end.
    if (!TooManyTargets()) {
        std::shared_ptr<modules::Expedition::CompleteNode> request;
        SendCompleteRequest(request, uncoveredObjectsBitmask, 0);
    }
    return CutsceneScreen::Show(data->completeCutscene, uncovered.Get(), true);
}

}  // namespace tamrows::client
