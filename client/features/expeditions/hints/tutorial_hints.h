#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "client/kernel/delayed_task.h"
#include "client/widgets/quest_tutorials.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_id_ref.h"

namespace tamrows::client {

// How good the target a point-on-entity hint found is; higher is better.
enum class HintPriority : std::int32_t {
    // No target entity found.
    Fallback = 0,
    // A target exists but is not spawned (still under clouds, say).
    Locked = 1,
    // The target is spawned but came from the hint's fallback set.
    Secondary = 2,
    // The target is spawned and comes from the hint's main set.
    Primary = 3,
};

// Picks the best hint of several for the loaded world scene: among the point-on-entity hints of
// that scene the one whose target has the highest priority (capped by the hint's maxPriority),
// the nearest target among equals (earlier hints on ties); without such a candidate the first
// hint of the list, whatever its scene or kind (none for an empty list). Main thread.
std::shared_ptr<TutorialHint> SelectHint(const std::vector<std::shared_ptr<TutorialHint>>& hints);

// A message with an optional button and action. Running it invokes the action and starts nothing
// (the displays show the message instead).
class TutorialHintSimpleMessage : public TutorialHint {
public:
    TutorialHintSimpleMessage(korv::localization::LStringPtr text, korv::localization::LStringPtr button = nullptr,
                              std::function<void()> click = {}, std::shared_ptr<configs::SceneData> onScene = nullptr);
    using TutorialHint::Run;
    HintRun Run(GameScene* scene) override;

    const std::function<void()> buttonClick;
};

// A ready-made scripted tutorial, started through the expeditions' tutorial slot each run (the
// same cold task every time).
class TutorialHintHardTutorial : public TutorialHint {
public:
    // `onHomeScene`: the hint lies on the active home scene; otherwise on the current one.
    TutorialHintHardTutorial(DelayedTask tutorial, bool onHomeScene);
    using TutorialHint::Run;
    HintRun Run(GameScene* scene) override;

    const DelayedTask tutorial;
};

// The best of several hints: the one scoring highest (64 on the current scene; 8 without a
// message, else 2 with a button text), the earlier on ties; its scene, message and button text are
// copied. On the current scene running re-selects with SelectHint. An empty list selects and
// starts nothing.
class TutorialHintMultiple : public TutorialHint {
public:
    explicit TutorialHintMultiple(std::vector<std::shared_ptr<TutorialHint>> list);
    using TutorialHint::Run;
    HintRun Run(GameScene* scene) override;
    // The score that chooses the selected hint.
    static std::int32_t Score(const TutorialHint& hint);

    const std::vector<std::shared_ptr<TutorialHint>> hints;
    std::shared_ptr<TutorialHint> selectedHint;
};

// A hint that points at the best of its candidate map entities on the loaded scene: a forced tap
// with a continuation, a ghost path through the clouds to a hidden one, or an arrow.
class TutorialHintPointOnEntity : public TutorialHint {
public:
    explicit TutorialHintPointOnEntity(bool useGhostPath);

    // Runs when no target resolves.
    std::function<void()> OnNotFound;
    // The continuation after the player tapped the target (a cold tutorial).
    std::function<DelayedTask(EntityController&)> AfterEntityClick;
    // The cap on the priority of every resolution.
    HintPriority maxPriority = HintPriority::Primary;
    // Refilled on every resolution with the clouds before a hidden target; none without ghost
    // paths.
    std::optional<std::vector<ClientCloud*>> ghostPath_;

    using TutorialHint::Run;
    // Resolves the target; none: OnNotFound and nothing started. The continuation at once when the
    // target's entity screen is open; a forced tap on a spawned target with a continuation; else
    // the ghost path or the arrow.
    HintRun Run(GameScene* scene) override;
    // The entity to point at (none), the candidates it was chosen from and the quality.
    virtual EntityController* ResolveEntity(GameScene& scene, std::vector<EntityController*>& fullList, HintPriority& priority) = 0;

    bool pointsOnEntity() const override { return true; }
    std::optional<std::vector<ClientCloud*>> ghostPath() const override { return ghostPath_; }

protected:
    // The nearest of the entities (QuestGuidance::FindNearestEntity, which refills `path`) and its
    // priority: Fallback for none, Locked unspawned, Secondary from the fallback set, else Primary;
    // capped by maxPriority.
    EntityController* SelectBestEntity(const std::vector<EntityController*>& entities, std::vector<ClientCloud*>* path,
                                       HintPriority& priority, const std::vector<EntityController*>* fallbackEntities);
};

// Points at fixed scene objects.
class TutorialHintFixedObjects : public TutorialHintPointOnEntity {
public:
    // `onScene` none: the best scene of the objects' scenes (QuestGuidance::SelectBestScene).
    TutorialHintFixedObjects(std::vector<configs::SceneIdRef> objects, bool useGhostPath, std::shared_ptr<configs::SceneData> onScene);
    // One object, with a ghost path, on its scene.
    explicit TutorialHintFixedObjects(configs::SceneIdRef object);
    EntityController* ResolveEntity(GameScene& scene, std::vector<EntityController*>& fullList, HintPriority& priority) override;

    const std::vector<configs::SceneIdRef> objects;
};

// Points at the entities of behaviours a function lists, with an optional fallback set.
class TutorialHintDynamicObjects : public TutorialHintPointOnEntity {
public:
    using Entities = std::function<std::vector<EntityBehaviour*>(GameScene&)>;
    using Fallback = std::function<std::optional<std::vector<EntityController*>>(GameScene&)>;
    TutorialHintDynamicObjects(Entities list, std::shared_ptr<configs::SceneData> onScene, Fallback fallbackList = {});
    EntityController* ResolveEntity(GameScene& scene, std::vector<EntityController*>& fullList, HintPriority& priority) override;

    const Entities entities;
    const Fallback fallback;
};

// Keeps only the entities of the highest tier a function rates.
std::vector<EntityController*> HighestTier(const std::vector<std::pair<EntityController*, std::int32_t>>& rated);

// Points at the best-tiered entities a function rates for the user data.
template <class T>
class TutorialHintDynamicObjectsTiered : public TutorialHintPointOnEntity {
public:
    using Entities = std::function<std::vector<std::pair<EntityController*, std::int32_t>>(GameScene&, const T&)>;
    TutorialHintDynamicObjectsTiered(Entities list, std::shared_ptr<configs::SceneData> onScene, T data)
        : TutorialHintPointOnEntity(true), entities(std::move(list)), userdata(std::move(data)) {
        setScene(std::move(onScene));
    }
    EntityController* ResolveEntity(GameScene& scene, std::vector<EntityController*>& fullList, HintPriority& priority) override {
        fullList = entities ? HighestTier(entities(scene, userdata)) : std::vector<EntityController*>();
        return SelectBestEntity(fullList, ghostPath_ ? &*ghostPath_ : nullptr, priority, nullptr);
    }

    const Entities entities;
    const T userdata;
};

// The controllers of every T under the scene, inactive ones included.
template <class T>
std::vector<EntityController*> ControllersOf(GameScene& scene) {
    std::vector<EntityController*> found;
    for (T* behaviour : scene.GetEntitiesRaw<T>(true)) {
        if (EntityController* controller = behaviour->controller()) found.push_back(controller);
    }
    return found;
}

// Points at an entity behaviour of type T on the active home scene.
template <class T>
class TutorialHintHomeSceneObject : public TutorialHintPointOnEntity {
public:
    TutorialHintHomeSceneObject() : TutorialHintPointOnEntity(true) { setScene(configs::HomeSceneData::GetActiveHomeScene()); }
    EntityController* ResolveEntity(GameScene& scene, std::vector<EntityController*>& fullList, HintPriority& priority) override {
        fullList = ControllersOf<T>(scene);
        return SelectBestEntity(fullList, ghostPath_ ? &*ghostPath_ : nullptr, priority, nullptr);
    }
};

// Starts a cold tutorial through the expeditions' tutorial slot (no scenario); the task ends with
// the tutorial.
korv::Task<void> StartHintTutorial(DelayedTask tutorial);

}  // namespace tamrows::client
