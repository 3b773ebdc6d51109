/*
 * Builds the hints that lead a player to something to do and starts the matching tutorial when one
 * is run. Running a hint reports back a HintRun: an action with nothing started, or a tutorial
 * begun through StartHintTutorial. Hints that point at a map entity share one Run, which asks the
 * subclass's ResolveEntity for a target and then picks a continuation, a forced tap, a ghost path
 * or an arrow. ResolveEntity gathers candidates and passes them to SelectBestEntity, which also
 * refills the hint's ghost path. SelectHint compares several hints by resolving them against the
 * loaded scene, so it refreshes their ghost paths too.
 */
#include "client/features/expeditions/hints/tutorial_hints.h"

#include <algorithm>
#include <climits>

#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/production/entity_screen.h"

namespace tamrows::client {

// The task is taken by value so that the coroutine keeps its own copy while it is suspended. The
// result of startTutorial is discarded, so callers learn only that the tutorial has ended.
korv::Task<void> StartHintTutorial(DelayedTask tutorial) {
    (void)co_await ExpeditionServices::Current().startTutorial(std::move(tutorial), nullptr);
}

// ---- Simple message ----

TutorialHintSimpleMessage::TutorialHintSimpleMessage(korv::localization::LStringPtr text, korv::localization::LStringPtr button,
                                                     std::function<void()> click, std::shared_ptr<configs::SceneData> onScene)
    : buttonClick(std::move(click)) {
    message = std::move(text);
    buttonText = std::move(button);
    setScene(std::move(onScene));
}

HintRun TutorialHintSimpleMessage::Run(GameScene*) {
    // Calling an empty std::function throws, so a message without an action needs this check.
    if (buttonClick) buttonClick();
    return HintRun::Nothing();
}

// ---- Hard tutorial ----

TutorialHintHardTutorial::TutorialHintHardTutorial(DelayedTask cold, bool onHomeScene) : tutorial(std::move(cold)) {
    if (onHomeScene) setScene(configs::HomeSceneData::GetActiveHomeScene());
}

// The member is const, so each run hands over a copy and the hint can be run again.
HintRun TutorialHintHardTutorial::Run(GameScene*) { return HintRun::Of(StartHintTutorial(tutorial)); }

// ---- Multiple ----

std::int32_t TutorialHintMultiple::Score(const TutorialHint& hint) {
    // The scene outweighs the rest: a hint on the current scene with a message and no button
    // scores 64, while one elsewhere without a message scores only 8. On the current scene, no
    // message gives 72 and a message with a button 66.
    std::int32_t score = hint.isCurrentScene() ? 64 : 0;
    if (hint.message == nullptr) return score + 8;
    return hint.buttonText != nullptr ? score + 2 : score;
}

TutorialHintMultiple::TutorialHintMultiple(std::vector<std::shared_ptr<TutorialHint>> list) : hints(std::move(list)) {
    // Starting below every possible score lets a hint that scores 0 still be selected.
    std::int32_t best = INT_MIN;
    for (const std::shared_ptr<TutorialHint>& hint : hints) {
        if (hint == nullptr) continue;
        const std::int32_t score = Score(*hint);
        // The strict comparison keeps the earlier hint on ties: scores 2, 64, 64 select the second
        // hint.
        if (score > best) {
            best = score;
            selectedHint = hint;
        }
    }
    // Reached with an empty list or one holding only null hints; scene, message and button text
    // then stay as they were.
    if (selectedHint == nullptr) return;
    setScene(selectedHint->scene());
    message = selectedHint->message;
    buttonText = selectedHint->buttonText;
}

HintRun TutorialHintMultiple::Run(GameScene* scene) {
    if (selectedHint == nullptr) return HintRun::Nothing();
    // SelectHint considers only targets on the loaded scene, so a selection that lies elsewhere is
    // run directly.
    if (!selectedHint->isCurrentScene()) return selectedHint->Run(scene);
    const std::shared_ptr<TutorialHint> pick = SelectHint(hints);
    // The list is not empty here, but SelectHint falls back to its first element, which may be
    // null.
    if (pick == nullptr) return HintRun::Untracked();
    if (pick->isCurrentScene()) return pick->Run(scene);
    (void)pick->Run(false);
    return HintRun::Untracked();
}

// ---- Point on entity ----

TutorialHintPointOnEntity::TutorialHintPointOnEntity(bool useGhostPath) {
    if (useGhostPath) ghostPath_.emplace();
}

EntityController* TutorialHintPointOnEntity::SelectBestEntity(const std::vector<EntityController*>& entities,
                                                              std::vector<ClientCloud*>* path, HintPriority& priority,
                                                              const std::vector<EntityController*>* fallbackEntities) {
    // A null path means the caller wants no ghost path; otherwise the clouds on the way are
    // written there.
    EntityController* nearest = QuestGuidance::FindNearestEntity(entities, path, fallbackEntities);
    if (nearest == nullptr) {
        // The order of the cases matters: an unspawned entity is Locked even when it is in the
        // fallback set, and a spawned one found in both sets counts as Secondary.
        priority = HintPriority::Fallback;
    } else if (!nearest->spawned()) {
        priority = HintPriority::Locked;
    } else if (fallbackEntities != nullptr &&
               std::find(fallbackEntities->begin(), fallbackEntities->end(), nearest) != fallbackEntities->end()) {
        priority = HintPriority::Secondary;
    } else {
        priority = HintPriority::Primary;
    }
    // With maxPriority at Secondary, a spawned main target drops from 3 to 2, while a Locked one
    // stays at 1.
    priority = std::min(priority, maxPriority);
    return nearest;
}

HintRun TutorialHintPointOnEntity::Run(GameScene* scene) {
    std::vector<EntityController*> fullList;
    HintPriority priority = HintPriority::Fallback;
    // Without a scene nothing is resolved and the run ends as if no target had been found.
    // Resolving must come before the ghost path check below, because it refills ghostPath_.
    EntityController* entity = scene != nullptr ? ResolveEntity(*scene, fullList, priority) : nullptr;
    if (entity == nullptr) {
        if (OnNotFound) OnNotFound();
        return HintRun::Nothing();
    }
    ExpeditionServices& services = ExpeditionServices::Current();
    if (AfterEntityClick) {
        ScreenController* screens = ScreenController::Instance();
        const auto* open = screens != nullptr ? dynamic_cast<IEntityScreen*>(screens->GetTopScreen()) : nullptr;
        const EntityBehaviour* target = open != nullptr ? open->target() : nullptr;
        // The player is already looking at this target's screen, so the tap is skipped and the
        // continuation starts straight away.
        if (target != nullptr && target->controller() == entity) return HintRun::Of(StartHintTutorial(AfterEntityClick(*entity)));
        // An unspawned target cannot take this branch; it falls through to the ghost path or the
        // arrow, and the continuation is not used.
        if (entity->spawned()) return HintRun::Of(StartHintTutorial(services.forceClickEntity(*entity, AfterEntityClick)));
    }
    if (ghostPath_ && !ghostPath_->empty()) {
        return HintRun::Of(StartHintTutorial(services.ghostPathTutorial(*entity, *ghostPath_, fullList)));
    }
    return HintRun::Of(StartHintTutorial(services.pointOnEntity(*entity)));
}

// ---- Fixed objects ----

namespace {

std::vector<std::shared_ptr<configs::SceneData>> ScenesOf(const std::vector<configs::SceneIdRef>& objects) {
    std::vector<std::shared_ptr<configs::SceneData>> scenes;
    scenes.reserve(objects.size());
    for (const configs::SceneIdRef& object : objects) scenes.push_back(object.scene);
    return scenes;
}

}  // namespace

TutorialHintFixedObjects::TutorialHintFixedObjects(std::vector<configs::SceneIdRef> list, bool useGhostPath,
                                                   std::shared_ptr<configs::SceneData> onScene)
    : TutorialHintPointOnEntity(useGhostPath), objects(std::move(list)) {
    // The scenes are read from the member, since the parameter has already been moved into it.
    setScene(onScene != nullptr ? std::move(onScene) : QuestGuidance::SelectBestScene(ScenesOf(objects)));
}

TutorialHintFixedObjects::TutorialHintFixedObjects(configs::SceneIdRef object)
    : TutorialHintPointOnEntity(true), objects{std::move(object)} {
    setScene(objects.front().scene);
}

EntityController* TutorialHintFixedObjects::ResolveEntity(GameScene&, std::vector<EntityController*>& fullList,
                                                          HintPriority& priority) {
    fullList.clear();
    for (const configs::SceneIdRef& object : objects) {
        // Objects that do not resolve to an entity are left out, so the list can end up empty and
        // the result null.
        if (EntityController* entity = SceneUtils::TryResolve(object)) fullList.push_back(entity);
    }
    return SelectBestEntity(fullList, ghostPath_ ? &*ghostPath_ : nullptr, priority, nullptr);
}

// ---- Dynamic objects ----

TutorialHintDynamicObjects::TutorialHintDynamicObjects(Entities list, std::shared_ptr<configs::SceneData> onScene, Fallback fallbackList)
    : TutorialHintPointOnEntity(true), entities(std::move(list)), fallback(std::move(fallbackList)) {
    setScene(std::move(onScene));
}

EntityController* TutorialHintDynamicObjects::ResolveEntity(GameScene& scene, std::vector<EntityController*>& fullList,
                                                            HintPriority& priority) {
    fullList.clear();
    if (entities) {
        for (EntityBehaviour* behaviour : entities(scene)) {
            if (EntityController* controller = behaviour != nullptr ? behaviour->controller() : nullptr) fullList.push_back(controller);
        }
    }
    // Kept in a local because SelectBestEntity receives a pointer into it. No function, or one
    // returning nullopt, means no fallback set.
    std::optional<std::vector<EntityController*>> fallbackSet = fallback ? fallback(scene) : std::nullopt;
    return SelectBestEntity(fullList, ghostPath_ ? &*ghostPath_ : nullptr, priority, fallbackSet ? &*fallbackSet : nullptr);
}

std::vector<EntityController*> HighestTier(const std::vector<std::pair<EntityController*, std::int32_t>>& rated) {
    std::vector<EntityController*> kept;
    // One below INT_MIN in 64 bits, so that even a tier of INT_MIN beats it and is kept. Tiers 1,
    // 3, 3, 2 keep the two entities rated 3, in their input order.
    std::int64_t best = std::int64_t{INT_MIN} - 1;
    for (const auto& [entity, tier] : rated) {
        if (tier < best) continue;
        if (tier > best) {
            kept.clear();
            best = tier;
        }
        kept.push_back(entity);
    }
    return kept;
}

// ---- Choosing among hints ----

std::shared_ptr<TutorialHint> SelectHint(const std::vector<std::shared_ptr<TutorialHint>>& hints) {
    const std::shared_ptr<TutorialHint> fallbackResult = hints.empty() ? nullptr : hints.front();
    GameScene* scene = TutorialHint::CurrentWorldScene();
    // Below Fallback, so the first hint with a target is accepted whatever its priority.
    std::int32_t bestPriority = -1;
    std::vector<EntityController*> entities;
    std::vector<std::shared_ptr<TutorialHint>> candidates;
    for (const std::shared_ptr<TutorialHint>& hint : hints) {
        if (hint == nullptr || !hint->isCurrentScene() || scene == nullptr) continue;
        auto* pointing = dynamic_cast<TutorialHintPointOnEntity*>(hint.get());
        if (pointing == nullptr) continue;
        std::vector<EntityController*> fullList;
        HintPriority resolved = HintPriority::Fallback;
        EntityController* entity = pointing->ResolveEntity(*scene, fullList, resolved);
        // ResolveEntity is virtual and an override need not apply the cap, so it is applied again
        // here.
        const auto priority = static_cast<std::int32_t>(std::min(resolved, pointing->maxPriority));
        // Hints without a target are skipped before the lists can be cleared, so they never
        // displace a candidate.
        if (priority < bestPriority || entity == nullptr) continue;
        if (priority > bestPriority) {
            entities.clear();
            candidates.clear();
        }
        // Both lists grow and are cleared together; the index lookup at the end relies on
        // entities[i] being the target of candidates[i].
        entities.push_back(entity);
        candidates.push_back(hint);
        bestPriority = priority;
    }
    if (candidates.empty()) return fallbackResult;
    if (candidates.size() == 1) return candidates.front();
    // No path is passed, so this comparison leaves the hints' own ghost paths as their resolution
    // filled them.
    EntityController* nearest = QuestGuidance::FindNearestEntity(entities, nullptr, nullptr);
    for (std::size_t i = 0; i < entities.size(); ++i) {
        // When two hints point at the same entity, the earlier one wins.
        if (entities[i] == nearest) return candidates[i];
    }
    return candidates.front();
}

}  // namespace tamrows::client
