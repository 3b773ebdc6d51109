/*
 * Gives behaviours their link to the controller above them and builds the shared helpers on that
 * link. Most helpers call controller(), which searches the parents once and then reuses the stored
 * reference; without a controller they return a neutral value or do nothing. The scene is separate
 * state, set by OnAttach. The free functions below send expedition node requests and refresh the
 * controller once a request succeeds.
 */
#include "client/world/entity/entity_behaviour.h"

#include <functional>

#include "client/presentation/audio_utils.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/entity_part.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

EntityController* EntityBehaviour::controller() const {
    // The reference is held as a plain Component, so each read casts it back. An empty reference
    // fails the cast and falls through to a new search.
    if (auto* cached = dynamic_cast<EntityController*>(controller_.Get())) return cached;
    EntityController* found = FindInParents<EntityController>(true);
    if (found == nullptr) {
        // A failed search is not cached, so every later call searches and logs again.
        korv::Logger::Current().LogError("Behaviour does not have controller (" + Owner().Path() + ")");
        return nullptr;
    }
    controller_ = found;
    return found;
}

void EntityBehaviour::OnCreated() {
    // Searches directly instead of through controller(), so a behaviour created without a
    // controller above it logs no error here.
    if (EntityController* found = FindInParents<EntityController>(true)) controller_ = found;
}

void EntityBehaviour::OnDestroying() {
    // Only the cached controller is told; no search runs during teardown. A controller that is
    // itself being destroyed is skipped.
    if (auto* cached = dynamic_cast<EntityController*>(controller_.Get()); cached != nullptr && !cached->IsBeingDestroyed()) {
        cached->BehaviourDestroyed(*this);
    }
}

engine::math::Vector3 EntityBehaviour::centerInWorldSpace() const {
    EntityController* owner = controller();
    return owner != nullptr ? owner->centerInWorldSpace() : position();
}

// Null until OnAttach has stored a scene.
GameScene* EntityBehaviour::scene() const { return dynamic_cast<GameScene*>(scene_.Get()); }

SceneId EntityBehaviour::id() const {
    EntityController* owner = controller();
    return owner != nullptr ? owner->id : SceneId::None;
}

void EntityBehaviour::OnAttach(GameScene& attached) { scene_ = &attached; }

AssetReference<AudioClip> EntityBehaviour::ObjectClickSound() {
    AssetReference<AudioClip> sound;
    if (const std::shared_ptr<GlobalContent> content = GlobalContent::Instance()) {
        // Text that does not parse as a GUID leaves the reference unset, and Tap then plays
        // nothing.
        if (auto guid = korv::Guid::TryParse(content->sounds.objectClick)) sound.assetGuid = *guid;
    }
    return sound;
}

void EntityBehaviour::Tap(engine::ui::PointerData*) { Tap(ObjectClickSound(), true); }

void EntityBehaviour::Tap(bool centrify) { Tap(ObjectClickSound(), centrify); }

void EntityBehaviour::Tap(const AssetReference<AudioClip>& sound, bool centrify) {
    if (sound.IsSet()) AudioUtils::PlayUi(sound);
    if (centrify) {
        if (EntityController* owner = controller()) owner->CentrifyCamera();
    }
    // Runs even when no controller was found, so a tap still closes open tooltips.
    if (WorldController* world = WorldController::Instance()) world->CloseTooltips();
}

RendererGroup* EntityBehaviour::rendererGroup() const {
    EntityController* owner = controller();
    return owner != nullptr ? owner->rendererGroup() : nullptr;
}

bool EntityBehaviour::spawned() const {
    EntityController* owner = controller();
    return owner != nullptr && owner->spawned();
}

WorldUIRoot* EntityBehaviour::Container(bool bringToFront) const {
    EntityController* owner = controller();
    return owner != nullptr ? owner->ui().GetContainer(bringToFront) : nullptr;
}

WorldUIRoot* EntityBehaviour::GetTooltipContainer() const { return Container(true); }

void EntityBehaviour::TryUpdateEntityView() {
    if (IsBeingDestroyed()) return;
    // Reads the cached reference rather than controller(), so a missing controller means no
    // refresh, without a search or an error.
    if (auto* owner = dynamic_cast<EntityController*>(controller_.Get())) owner->UpdateState(UpdateViewMode::Instant);
}

std::unique_ptr<EntityPart> EntityBehaviour::CreatePart(engine::math::Vector3 offset) {
    return std::make_unique<EntityPart>(Owner(), nullptr, offset);
}

void EntityBehaviour::ShowMessage(const korv::localization::LString& message, bool typing) {
    // Checked before the controller lookup, so an empty message cannot trigger the
    // missing-controller error.
    if (message.empty()) return;
    if (EntityController* owner = controller()) WorldServices::Current().floatingText(*owner, message, typing, "Talk", true);
}

void EntityBehaviour::ShowIcon(const std::shared_ptr<engine::render::Sprite>& icon) {
    if (EntityController* owner = controller()) WorldServices::Current().floatingIcon(*owner, icon, "Talk");
}

namespace {

// The parameters are taken by value because the coroutine uses them across a suspension, when the
// caller's own variables may be gone.
korv::Task<void> RunNodeRequest(engine::core::ObjectRef<EntityBehaviour> behaviour, std::shared_ptr<configs::ExpeditionNode> node,
                                std::function<korv::Task<bool>(const configs::ExpeditionNode&)> request) {
    if (!node) co_return;
    const bool sent = co_await request(*node);
    if (!sent) co_return;
    // The behaviour may have been destroyed during the await, so it is looked up again through the
    // reference.
    if (EntityBehaviour* alive = behaviour.Get()) {
        if (EntityController* owner = alive->controller()) owner->UpdateState();
    }
}

}  // namespace

std::shared_ptr<configs::ExpeditionNode> FindAttachedNode(const std::string& nodeId,
                                                          bool (*isType)(const configs::ExpeditionNode&)) {
    auto found = configs::GameData::Get<configs::ExpeditionNode>(nodeId, false);
    // EntityBehaviourWithAttachedNode casts the result statically to its node type, so this check
    // must stay ahead of the return.
    if (found && isType(*found)) return found;
    korv::Logger::Current().LogWarning("No expedition node " + nodeId + (found ? " of the behaviour's type" : "") +
                                       " in the configs; the behaviour stays unbound");
    return nullptr;
}

korv::Task<void> StartAttachedNode(EntityBehaviour& behaviour, std::shared_ptr<configs::ExpeditionNode> node) {
    return RunNodeRequest(engine::core::ObjectRef<EntityBehaviour>(&behaviour), std::move(node),
                          WorldServices::Current().startExpeditionNode);
}

korv::Task<void> CompleteAttachedNode(EntityBehaviour& behaviour, std::shared_ptr<configs::ExpeditionNode> node) {
    return RunNodeRequest(engine::core::ObjectRef<EntityBehaviour>(&behaviour), std::move(node),
                          WorldServices::Current().completeExpeditionNode);
}

// The cutscene wins when both are set; with neither, only the tooltips close.
void RunPrerequisiteAction(EntityBehaviour& behaviour, const configs::Cutscene& cutscene, const std::string& blockedText) {
    if (WorldController* world = WorldController::Instance()) world->CloseTooltips();
    if (cutscene.IsSet()) {
        WorldServices::Current().showCutscene(cutscene, behaviour.controller(), true);
    } else if (!blockedText.empty()) {
        behaviour.ShowMessage(korv::localization::Lkey<>(blockedText, blockedText), false);
    }
}

std::size_t AiState::GetHashCode() const {
    const std::size_t nsHash = ns ? std::hash<std::string>{}(*ns) : 0;
    const std::size_t nameHash = name ? std::hash<std::string>{}(*name) : 0;
    // Multiplying one side makes order count: hashes 2 and 5 give 794 xor 5 = 799, while 5 and 2
    // give 1985 xor 2 = 1987. Overflow wraps, as the type is unsigned.
    return (nsHash * 397) ^ nameHash;
}

}  // namespace tamrows::client
