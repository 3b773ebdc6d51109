/*
 * Runs a node whose buildings each produce one batch: it turns seeding, collecting and paid
 * finishing into one kind of request and picks the buildings a tutorial hint should point at.
 * Timers come from `extra_` and are matched to buildings by their position in the config's list,
 * so both must keep the same order. Seed, Collect and Speedup differ only in the flag, tokens and
 * cash they pass to Request.
 */
#include "client/features/expeditions/behaviours/expedition_multi_production.h"

#include "client/features/expeditions/behaviours/detail/production_sites.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/map_objects/multi_production_behaviour.h"
#include "client/scene/scene_utils.h"
#include "client/world/entity/entity_controller.h"
#include "shared/runtime/any_object_wrapper.h"

namespace tamrows::client {

namespace {

// A node without a building list reads as an empty one. The static vector outlives the call, so a
// reference can be returned in either case.
const std::vector<configs::SceneIdRef>& BuildingsOf(const configs::ENodeMultiProduction& node) {
    static const std::vector<configs::SceneIdRef> none;
    return node.producingBuildings ? *node.producingBuildings : none;
}

}  // namespace

ExpeditionMultiProduction::ExpeditionMultiProduction(std::shared_ptr<configs::ENodeMultiProduction> multiProduction)
    : config_(std::move(multiProduction)) {}

std::shared_ptr<TutorialHint> ExpeditionMultiProduction::GetTutorial() {
    const std::vector<configs::SceneIdRef>& buildings = BuildingsOf(*config_);
    // Without timers there is nothing to rank by, so the hint names every building.
    if (extra_ == nullptr) return std::make_shared<TutorialHintFixedObjects>(buildings, true, nullptr);
    const std::int32_t inProgress = GetInProgressCount();
    const std::int32_t collected = config_->GetProgress(progress().get());
    // Ready batches first (2), then idle buildings while batches are still needed (1), then
    // producing ones (0); hidden buildings and idle ones nobody needs score -1. A building that
    // is not on the current scene is scored by its timer alone.
    std::int32_t best = -1;
    std::vector<configs::SceneIdRef> selected;
    for (const configs::SceneIdRef& building : buildings) {
        std::int32_t score = 0;
        const EntityController* entity = SceneUtils::TryResolve(building);
        const korv::Timestamp timer = GetGrowthTimer(building);
        if (entity != nullptr && !entity->spawned()) {
            score = -1;
        } else if (timer.IsNull()) {
            // With a count of 5, 2 batches running and 2 collected, 4 < 5 lets an idle building
            // score 1. With 3 running, 5 < 5 fails and it scores -1.
            score = inProgress + collected < config_->count ? 1 : -1;
        } else {
            score = timer.Passed() ? 2 : 0;
        }
        // A better score drops the buildings gathered so far and ties add up: scores 0, 2, 1, 2
        // leave the second and the fourth. As `best` starts at -1, buildings scoring -1 are kept
        // too, until one scores higher.
        if (score > best) {
            best = score;
            selected.clear();
        }
        if (score == best) selected.push_back(building);
    }
    return std::make_shared<TutorialHintFixedObjects>(std::move(selected), true, nullptr);
}

const std::vector<configs::SceneIdRef>& ExpeditionMultiProduction::buildingRefs() const { return BuildingsOf(*config_); }

EntityBehaviour* ExpeditionMultiProduction::CreateEntityBehaviour(EntityController& controller) {
    return &MultiProductionBehaviour::Attach<MultiProductionBehaviour>(controller, *this);
}

korv::Timestamp ExpeditionMultiProduction::GetGrowthTimer(const configs::SceneIdRef& building) const {
    return production_sites_detail::TimerOf(extra_.get(), BuildingsOf(*config_), building);
}

korv::Timestamp ExpeditionMultiProduction::GetGrowthTimer(const IMultiProductionBuilding& building) const {
    // A building that has no controller gives Null, the same answer as an idle one.
    const EntityController* entity = building.controller();
    return entity != nullptr ? GetGrowthTimer(static_cast<configs::SceneIdRef>(*entity)) : korv::Timestamp::Null;
}

std::shared_ptr<modules::Expedition::CompleteNode> ExpeditionMultiProduction::Seed(const std::vector<configs::SceneObjectToken>& tokens) {
    return Request(0, tokens, 0);
}

std::shared_ptr<modules::Expedition::CompleteNode> ExpeditionMultiProduction::Collect(
    const std::vector<configs::SceneObjectToken>& tokens) {
    return Request(1, tokens, 0);
}

std::shared_ptr<modules::Expedition::CompleteNode> ExpeditionMultiProduction::Speedup(const configs::SceneObjectToken& token,
                                                                                      std::int32_t cash) {
    // Goes out with the same flag as Collect; the single token and the cash set it apart.
    return Request(1, {token}, cash);
}

std::shared_ptr<modules::Expedition::CompleteNode> ExpeditionMultiProduction::Request(std::int32_t collect,
                                                                                      const std::vector<configs::SceneObjectToken>& tokens,
                                                                                      std::int32_t cash) {
    // The tokens travel as the extra of the completion, wrapped for any type; the list is a local
    // copy, so it can be moved into the wrapper.
    configs::MultiProductionList list;
    list.tokens = tokens;
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    if (!SendCompleteRequest(request, collect, cash, nullptr, korv::AnyObjectWrapper(std::move(list)))) return nullptr;
    return request;
}

std::int32_t ExpeditionMultiProduction::GetInProgressCount() const { return config_->GetInProgressCount(progress().get()); }

}  // namespace tamrows::client
