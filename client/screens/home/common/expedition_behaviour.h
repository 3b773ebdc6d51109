#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "client/widgets/quest_tutorials.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/expedition_node_progress.h"
#include "shared/localization/lstring.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/runtime/any_object_wrapper.h"

namespace tamrows::configs {
class IExpeditionTargetSceneObjects;
}

namespace tamrows::client {

class ClientCloud;
class EntityBehaviour;
class EntityController;
class GameScene;

// The client behaviour of one live expedition node: it mirrors the node's progress record, sends
// the node's start request (at most once) and its completion requests (one in flight at a time),
// attaches entity behaviours to the node's world objects, registers the node's scene highlights
// and character attractors, offers a guidance hint and releases the node's completion waiters when
// it stops. The expeditions' runtime (tamrows_expeditions) creates one per live node, feeds it
// progress and stops it; the node kinds are subclasses. What the behaviour needs of floors above
// the home screens (the characters' attractor registry, the expedition system's waiters) it
// reaches through `Runtime`, which the expeditions install. Main thread.
// Owned through std::shared_ptr (the runtime's factory makes them so): the map objects it attaches
// hold it that way, so a stopped behaviour stays readable until its objects are gone.
class ExpeditionBehaviour : public std::enable_shared_from_this<ExpeditionBehaviour> {
public:
    // Where the behaviour stands; it only moves forward.
    enum class State : std::int32_t {
        // Created; the node has no progress and no request was sent.
        NotOnServer = 0,
        // Progress exists, or a start or completion request was sent.
        Normal = 1,
        // Stopped.
        Finished = 2,
    };

    // What Stop and SceneChanged reach above this floor, each neutral until the expeditions fill
    // it (InstallExpeditionRuntime): the scene's character attractor registry and the expedition
    // system's completion waiters of a node.
    struct Runtime {
        std::function<void(GameScene&, const configs::IExpeditionTargetSceneObjects&)> registerExcavate =
            [](GameScene&, const configs::IExpeditionTargetSceneObjects&) {};
        std::function<void(GameScene&, const configs::IExpeditionTargetSceneObjects&)> unregisterExcavate =
            [](GameScene&, const configs::IExpeditionTargetSceneObjects&) {};
        std::function<void(const configs::ExpeditionNode&)> notifyCompletion = [](const configs::ExpeditionNode&) {};
    };
    // The installed runtime (one per process).
    static Runtime& runtime();

    ExpeditionBehaviour() = default;
    virtual ~ExpeditionBehaviour() = default;
    ExpeditionBehaviour(const ExpeditionBehaviour&) = delete;
    ExpeditionBehaviour& operator=(const ExpeditionBehaviour&) = delete;

    // Virtual operations, in slot order.
    // 1. The node config this behaviour runs.
    virtual std::shared_ptr<configs::ExpeditionNode> node() const = 0;
    // 2. Finished; the record dropped unless the node keeps it after completion; the attached
    // entity behaviours destroyed (their entities asked to queue their popups again); the node
    // unregistered from the scene's attractors and highlights; its completion waiters released.
    virtual void Stop();
    // 3. Stores the record; a record moves NotOnServer to Normal (none never lowers the state).
    virtual void UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress);
    // 4. The node's guidance hint; none in the base.
    virtual std::shared_ptr<TutorialHint> GetTutorial() { return nullptr; }
    // 5. The ghost path of the hint GetTutorial gives when it points at entities; none otherwise.
    virtual std::optional<std::vector<ClientCloud*>> GetGhostPath();
    // 6. The caption of the quest screens' complete button; null: no button.
    virtual korv::localization::LStringPtr CompleteButtonText() const { return nullptr; }
    // 7. The complete button's action; nothing in the base.
    virtual void CompleteButtonClick() {}
    // 8. The expedition started closing; nothing in the base.
    virtual void ExpeditionClosed() {}
    // 9. The world scene changed (also right after creation over a loaded scene): drops the attached
    // behaviours that died with the old scene, registers the node's attractors and highlights.
    virtual void SceneChanged(GameScene& scene);
    // 10. The entity behaviour this node attaches to one entity; none in the base.
    virtual EntityBehaviour* CreateEntityBehaviour(EntityController& controller) {
        (void)controller;
        return nullptr;
    }
    // The node asks for resources (the quest views' hint may offer to cover them).
    virtual bool isNeedResources() const { return false; }

    bool IsCompleted() const { return state_ == State::Finished; }
    bool IsActivated() const { return state_ == State::Normal; }
    State state() const { return state_; }
    const std::shared_ptr<configs::ExpeditionNodeProgress>& progress() const { return progress_; }
    void setProgress(std::shared_ptr<configs::ExpeditionNodeProgress> value) { progress_ = std::move(value); }

    // Builds, unsent, the node's completion: none after Stop or while the previous one is
    // unanswered; else the state becomes Normal, "Node completion initiated for node <name>" is
    // logged and the request (this node, p, cash, the target's scene token, extra) is kept as the
    // one in flight.
    std::shared_ptr<modules::Expedition::CompleteNode> GetCompleteRequest(std::int32_t p, std::int32_t cash,
                                                                          EntityController* target = nullptr,
                                                                          korv::AnyObjectWrapper extra = {});
    // GetCompleteRequest, then, when built, "Completing behaviour <name>" logged and the request run
    // (not awaited); whether it was sent.
    bool SendCompleteRequest(std::shared_ptr<modules::Expedition::CompleteNode>& request, std::int32_t p, std::int32_t cash,
                             EntityController* target = nullptr, korv::AnyObjectWrapper extra = {});
    // Sends the node's start once, while NotOnServer (the state becomes Normal first, so a failed
    // start is not repeated); whether it was sent.
    bool SendStartRequest(std::shared_ptr<modules::Expedition::StartNode>& request);
    // This behaviour as a T (it must be one) shared with its owner; held without ownership when no
    // std::shared_ptr owns it (a test's local behaviour).
    template <class T>
    std::shared_ptr<T> SharedAs() {
        if (std::shared_ptr<ExpeditionBehaviour> owned = weak_from_this().lock()) return std::static_pointer_cast<T>(owned);
        return std::shared_ptr<T>(std::shared_ptr<T>(), static_cast<T*>(this));
    }
    // Re-applies the current record through UpdateProgress.
    void Refresh() { UpdateProgress(progress_); }

    // Resolves the reference on the current world scene and attaches this node's entity behaviour
    // to the entity found; the entity, or null.
    EntityController* TryAddBehaviour(const configs::SceneIdRef& idRef);
    // Attaches CreateEntityBehaviour's result (none: nothing) and remembers it.
    void AddBehaviour(EntityController& controller);
    // The attached behaviours that still exist and are of type T, in the order attached.
    template <class T>
    std::vector<T*> ActiveBehaviours() const {
        std::vector<T*> found;
        if (!behaviours_) return found;
        for (const engine::core::ObjectRef<EntityBehaviour>& entry : *behaviours_) {
            if (T* typed = dynamic_cast<T*>(Alive(entry))) found.push_back(typed);
        }
        return found;
    }

protected:
    State state_ = State::NotOnServer;

    // The attached behaviour when it still exists (not destroyed nor marked for it).
    static EntityBehaviour* Alive(const engine::core::ObjectRef<EntityBehaviour>& entry);

private:
    std::shared_ptr<configs::ExpeditionNodeProgress> progress_;
    std::shared_ptr<modules::Expedition::CompleteNode> activeRequest_;
    std::optional<std::vector<engine::core::ObjectRef<EntityBehaviour>>> behaviours_;
};

}  // namespace tamrows::client
