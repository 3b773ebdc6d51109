/*
 * Drives one expedition node on the client through its state, its requests and the entity
 * behaviours it attached. Progress records and requests move the state forward, and Stop ends it,
 * after which no request is built. SceneChanged registers the node's targets with the attractor
 * runtime and the scene's highlights, and Stop takes them out again. Attached behaviours are kept
 * as object references that may go dead at any time, so the code reads them through Alive.
 */
#include "client/screens/home/common/expedition_behaviour.h"

#include <string>
#include <utility>

#include "client/scene/scene_utils.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/game_scene.h"
#include "client/world/guidance/quest_highlight_registry.h"
#include "client/world/world_controller.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {
GameScene* CurrentScene() {
    WorldController* world = WorldController::Instance();
    // Null both before a world controller exists and while it has no scene; callers must handle
    // either.
    return world != nullptr ? world->currentScene() : nullptr;
}

std::string NodeName(const configs::ExpeditionNode* node) { return node != nullptr ? node->name() : std::string("null"); }
}  // namespace

ExpeditionBehaviour::Runtime& ExpeditionBehaviour::runtime() {
    // Built on first use and returned by reference, so a function assigned to one of its members
    // stays in force for later calls.
    static Runtime installed;
    return installed;
}

EntityBehaviour* ExpeditionBehaviour::Alive(const engine::core::ObjectRef<EntityBehaviour>& entry) {
    EntityBehaviour* behaviour = entry.Get();
    // An object already marked for destruction counts as dead although its reference still
    // resolves, which keeps Stop from destroying it a second time.
    return behaviour != nullptr && !behaviour->IsMarkedForDestroy() ? behaviour : nullptr;
}

void ExpeditionBehaviour::Stop() {
    state_ = State::Finished;
    const std::shared_ptr<configs::ExpeditionNode> config = node();
    // With no config there is no flag that asks to keep the record, so it is dropped.
    if (config == nullptr || !config->preserveStateAfterCompletion()) progress_ = nullptr;
    if (behaviours_) {
        for (const engine::core::ObjectRef<EntityBehaviour>& entry : *behaviours_) {
            EntityBehaviour* behaviour = Alive(entry);
            if (behaviour == nullptr) continue;
            // The controller is fetched before Destroy because the behaviour should not be read
            // afterwards. AutoAction comes last, when the behaviour is already destroyed or marked
            // for it.
            EntityController* controller = behaviour->controller();
            behaviour->Table().Destroy(behaviour);
            if (controller != nullptr) controller->AutoAction();
        }
    }
    if (const auto* targets = dynamic_cast<const configs::IExpeditionTargetSceneObjects*>(config.get())) {
        if (GameScene* scene = CurrentScene()) {
            // Called even when SceneChanged registered nothing because the attractor list was
            // empty, so an installed function must accept targets it does not know.
            runtime().unregisterExcavate(*scene, *targets);
            if (targets->HighlightsTargets()) scene->highlightRegistry().RemoveHighlight(*targets);
        }
    }
    if (config != nullptr) runtime().notifyCompletion(*config);
}

void ExpeditionBehaviour::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    progress_ = std::move(nodeProgress);
    // Only NotOnServer is raised: a record arriving after Stop is stored, but the state stays
    // Finished.
    if (progress_ != nullptr && state_ == State::NotOnServer) state_ = State::Normal;
}

std::optional<std::vector<ClientCloud*>> ExpeditionBehaviour::GetGhostPath() {
    const std::shared_ptr<TutorialHint> hint = GetTutorial();
    if (hint == nullptr || !hint->pointsOnEntity()) return std::nullopt;
    return hint->ghostPath();
}

void ExpeditionBehaviour::SceneChanged(GameScene& scene) {
    // Entries that survived the change are kept in their order; only dead ones are erased.
    if (behaviours_) std::erase_if(*behaviours_, [](const auto& entry) { return Alive(entry) == nullptr; });
    const std::shared_ptr<configs::ExpeditionNode> config = node();
    if (const auto* targets = dynamic_cast<const configs::IExpeditionTargetSceneObjects*>(config.get())) {
        // Attractors and highlights are independent: a node may have either, both or neither.
        if (!targets->attractsCharacters().empty()) runtime().registerExcavate(scene, *targets);
        if (targets->HighlightsTargets()) scene.highlightRegistry().AddHighlight(*targets);
    }
}

std::shared_ptr<modules::Expedition::CompleteNode> ExpeditionBehaviour::GetCompleteRequest(std::int32_t p, std::int32_t cash,
                                                                                          EntityController* target,
                                                                                          korv::AnyObjectWrapper extra) {
    if (state_ == State::Finished) return nullptr;
    // A request nobody holds any more that was never sent is not in flight: it would never
    // complete and so would block the node for good.
    const bool droppedUnsent = activeRequest_ != nullptr && activeRequest_.use_count() == 1 &&
                               activeRequest_->state == modules::Expedition::CompleteNode::RequestState::None;
    // While the caller holds an unsent request its use count is 2, so a second call returns null.
    // Once the caller lets go the count falls to 1 and the next call builds a replacement. A
    // request whose state has left None blocks until it is completed, whoever holds it.
    if (activeRequest_ != nullptr && !activeRequest_->IsCompleted() && !droppedUnsent) return nullptr;
    // Set even though the request is not sent yet, so from here on SendStartRequest refuses.
    state_ = State::Normal;
    const std::shared_ptr<configs::ExpeditionNode> config = node();
    korv::Logger::Current().Log("Node completion initiated for node " + NodeName(config.get()));
    auto request = std::make_shared<modules::Expedition::CompleteNode>();
    request->node = config;
    request->p = p;
    request->cash = cash;
    if (target != nullptr) request->sceneObject = target->sceneToken();
    request->extra = std::move(extra);
    activeRequest_ = request;
    return request;
}

bool ExpeditionBehaviour::SendCompleteRequest(std::shared_ptr<modules::Expedition::CompleteNode>& request, std::int32_t p,
                                              std::int32_t cash, EntityController* target, korv::AnyObjectWrapper extra) {
    // The out parameter is overwritten in either case and is null when nothing was built.
    request = GetCompleteRequest(p, cash, target, std::move(extra));
    if (request == nullptr) return false;
    korv::Logger::Current().Log("Completing behaviour " + NodeName(request->node.get()));
    korv::RequestClientExtensions::Run(*request);
    return true;
}

bool ExpeditionBehaviour::SendStartRequest(std::shared_ptr<modules::Expedition::StartNode>& request) {
    request = nullptr;
    // A progress record or a completion request also leaves NotOnServer, so either one rules out a
    // later start.
    if (state_ != State::NotOnServer) return false;
    state_ = State::Normal;
    request = std::make_shared<modules::Expedition::StartNode>();
    request->node = node();
    korv::RequestClientExtensions::Run(*request);
    return true;
}

EntityController* ExpeditionBehaviour::TryAddBehaviour(const configs::SceneIdRef& idRef) {
    EntityController* entity = SceneUtils::TryResolve(idRef);
    if (entity != nullptr) AddBehaviour(*entity);
    // Non-null means the entity was resolved, not that a behaviour was attached:
    // CreateEntityBehaviour may have returned none.
    return entity;
}

void ExpeditionBehaviour::AddBehaviour(EntityController& controller) {
    EntityBehaviour* created = CreateEntityBehaviour(controller);
    if (created == nullptr) return;
    if (!behaviours_) behaviours_.emplace();
    // There is no duplicate check, so adding the same controller twice records whatever is created
    // each time.
    behaviours_->emplace_back(created);
}

}  // namespace tamrows::client
