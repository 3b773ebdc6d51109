/*
 * Runs the search for one hidden or listed object as a single coroutine, from the tap to the
 * report to the node. findActive() gates the whole behaviour: activity, character filtering and
 * the start of the flow all ask it. RunFind suspends several times, and this object may be
 * destroyed during a wait, so it works through weak references and checks them before touching
 * members again. The cutscene is chosen before the find is reported, because the choice may depend
 * on the progress at that moment.
 */
#include "client/features/expeditions/map_objects/find_objects_behaviour.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/characters/avatar/player_avatar.h"
#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/expeditions/behaviours/entity_lock_hold.h"
#include "client/kernel/await.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/visuals/content/state_animation.h"
#include "client/widgets/one_purchase.h"
#include "client/world/clouds/path_destination.h"
#include "client/world/entity/entity_views.h"
#include "client/world/entity/world_ui.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/need_resources_node.h"

namespace tamrows::client {

namespace {

// The index of `id` in `list`, or -1.
std::int32_t IndexIn(const std::vector<configs::SceneIdRef>& list, const configs::SceneIdRef& id) {
    // A linear search that stops at the first match, so an id listed twice always yields its
    // earlier position.
    const auto found = std::find(list.begin(), list.end(), id);
    return found == list.end() ? -1 : static_cast<std::int32_t>(found - list.begin());
}

}  // namespace

bool FindObjectsBehaviour::findActive() const {
    const EntityController* entity = controller();
    // The entity converts to its scene id, which is the key the node looks up. Both null checks
    // must come first, as the conversion dereferences the entity.
    return Base::expedition != nullptr && entity != nullptr &&
           Base::expedition->findObjects->CanFindObject(static_cast<configs::SceneIdRef>(*entity));
}

// findActive() is tested first, so once the object is found the base filter is not consulted and
// no character passes.
bool FindObjectsBehaviour::Filter(const CharacterEntityBehaviour* character) { return findActive() && Base::Filter(character); }

std::optional<configs::Cutscene> FindObjectsBehaviour::GetCutscene() const {
    const EntityController* entity = controller();
    if (Base::expedition == nullptr || entity == nullptr) return std::nullopt;
    const configs::ENodeFindObjects& node = *Base::expedition->findObjects;
    // Stays -1 for a strategy other than the two below and for an entity missing from the list.
    // The range check then turns it into no cutscene.
    std::int32_t index = -1;
    using Strategy = configs::ENodeFindObjects::CutsceneSelectionStrategy;
    if (node.cutsceneSelectionStrategy == Strategy::ByObject) {
        index = IndexIn(node.list, static_cast<configs::SceneIdRef>(*entity));
    } else if (node.cutsceneSelectionStrategy == Strategy::ByNodeProgress) {
        // RunFind asks before ObjectFound, so the count excludes the current find: the first find
        // has progress 0 and plays entry 0.
        index = node.GetProgress();
    }
    // The cutscene list may be shorter than the object list. With two cutscenes, indexes 0 and 1
    // play, while index 2 gives none and the find goes on without one.
    if (index < 0 || index >= static_cast<std::int32_t>(node.foundCutscenes.size())) return std::nullopt;
    const configs::Cutscene& cutscene = node.foundCutscenes[static_cast<std::size_t>(index)];
    if (!cutscene.IsSet()) return std::nullopt;
    return cutscene;
}

void FindObjectsBehaviour::Tap(engine::ui::PointerData* pointer) { RunLogged(RunFind(pointer)); }

void FindObjectsBehaviour::OnSpawn() {
    Base::OnSpawn();
    const std::shared_ptr<configs::ExpeditionNode> config = Base::expedition != nullptr ? Base::expedition->node() : nullptr;
    attractorSettings = map_objects_detail::AttractorSettingsOf(config.get());
}

void FindObjectsBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    if (Base::expedition == nullptr || Base::expedition->findObjects->hideTooltip) {
        ui.ClearContent();
        return;
    }
    ui.SetIcons(map_objects_detail::LogicTooltipIcon(Base::expedition->findObjects->logic), nullptr, false, IconTooltipSkin::DefaultBlack);
}

korv::Task<void> FindObjectsBehaviour::RunFind(engine::ui::PointerData* pointer) {
    (void)pointer;
    if (!findActive()) co_return;
    // The node behaviour is held: the find's answer may stop it and destroy this object.
    const std::shared_ptr<ExpeditionFindObjects> node = Base::expedition;
    const configs::ENodeFindObjects& config = *node->findObjects;
    // Reads as null once this object is destroyed. It has to be checked after a wait and before
    // any member call, because a resumed coroutine still carries the old this pointer.
    const engine::core::ObjectRef<FindObjectsBehaviour> self(this);
    EntityController* entity = controller();
    // A find without a price skips the tooltip and goes straight to the lock.
    if (!config.findCost.empty()) {
        auto data = std::make_shared<NeedResourcesData>();
        data->list = config.findCost;
        // A logic with no key leaves the button text at its default, while a key with no text
        // gives an empty string.
        if (const auto* key = configs::ENodeNeedResources::buildKeys[config.logic]) data->buttonText = key->Text().value_or(std::string());
        data->entity = entity;
        data->source = &config;
        const bool confirmed = co_await ShowNeedResources(data, configs::NeedResourcesSkin::Tooltip, nullptr);
        if (!confirmed) co_return;
        if (self.Get() == nullptr) co_return;
        // Fetched again because the raw pointer was taken before the tooltip wait and may no
        // longer be current.
        entity = controller();
    }
    // Kept apart from self because the entity can outlive this behaviour; the final redraw goes
    // through it even when self is already null.
    const engine::core::ObjectRef<EntityController> target(entity);
    // Taken only after the price is confirmed, so a refusal never locks the entity. The optional
    // allows an explicit release before the last redraw, while an early return releases it through
    // the destructor.
    std::optional<expeditions::EntityLockHold> lock;
    lock.emplace(entity);
    if (config.findAnimation != configs::CharacterAnimationType::None) {
        // Qualified because this class's own Tap hides the base overloads and would start another
        // find.
        EntityBehaviour::Tap(true);
        PlayerAvatar* avatar = nullptr;
        // With no avatar available the walk is skipped, not failed: the flow carries on to the
        // fade, the cutscene and the report.
        if (entity != nullptr && PlayerAvatar::TryGetInstance(avatar)) {
            CloudId saved = CloudId::None;
            const PathDestination destination(*entity, "player", 1);
            const bool arrived = co_await avatar->MoveTo(saved, destination, config.findAnimation, -1, ObstacleEffectType::None, false);
            if (!arrived) co_return;
            if (self.Get() == nullptr) co_return;
        }
    }
    if (entity != nullptr && entity->GetBehaviour<HideObjectBehaviour>() != nullptr) {
        if (StateAnimation* animation = entity->Owner().FindInChildren<StateAnimation>(true)) {
            const float length = animation->Fade(false);
            // A length of 0 means there is nothing to wait for, so the flow continues without
            // suspending.
            if (length > 0) co_await Await::GetAwaiter(length);
            if (self.Get() == nullptr) co_return;
        }
    }
    if (const std::optional<configs::Cutscene> cutscene = GetCutscene()) {
        co_await CutsceneScreen::Show(*cutscene, entity, true);
        if (self.Get() == nullptr) co_return;
    }
    co_await node->ObjectFound(*this);
    // A find that completed the node destroyed this object with the node's other objects; the
    // entity stays and redraws as its own behaviours show it.
    if (FindObjectsBehaviour* alive = self.Get()) alive->KillAttractor();
    // Released before UpdateState so that the redraw happens with this flow's lock already gone.
    lock.reset();
    if (EntityController* found = target.Get()) found->UpdateState(UpdateViewMode::Animate);
}

}  // namespace tamrows::client
