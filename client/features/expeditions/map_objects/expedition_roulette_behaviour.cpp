/*
 * Reads everything the roulette screen asks for live from the node behaviour, so nothing here can
 * go stale when the node's progress changes. Most getters go through config(), while health()
 * reads the progress record, since the score left is state rather than configuration. Each getter
 * has a neutral fallback for a missing node behaviour. A tap hands this object to the screen,
 * which can then call Roll() to spin.
 */
#include "client/features/expeditions/map_objects/expedition_roulette_behaviour.h"

#include "client/world/entity/world_ui.h"
#include "client/world_objects/world_object_services.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

// Borrowed from the node behaviour's roulette pointer, so callers here use it within one call and
// never store it.
const configs::ENodeRoulette* ExpeditionRouletteBehaviour::config() const {
    return nodeBehaviour() != nullptr ? nodeBehaviour()->roulette.get() : nullptr;
}

void ExpeditionRouletteBehaviour::Tap(engine::ui::PointerData*) {
    EntityBehaviour::Tap(ObjectClickSound(), false);
    // The screen gets this object by reference, and its result is dropped because nothing here
    // depends on how the screen closes.
    AwaitableExtensions::Eat(WorldObjectServices::Current().showRouletteScreen(*this));
}

void ExpeditionRouletteBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    const configs::ENodeRoulette* node = config();
    if (node == nullptr) {
        ui.ClearContent();
        return;
    }
    ui.SetIcons(node->icon(), nullptr, false, IconTooltipSkin::DefaultBlack);
}

configs::ENodeRoulette::Skin ExpeditionRouletteBehaviour::skin() const {
    const configs::ENodeRoulette* node = config();
    return node != nullptr ? node->skin : configs::ENodeRoulette::Skin::RouletteScreen;
}

std::vector<std::int32_t> ExpeditionRouletteBehaviour::scoreVariants() const {
    const configs::ENodeRoulette* node = config();
    return node != nullptr ? node->scoreVariants : std::vector<std::int32_t>();
}

configs::ItemStack ExpeditionRouletteBehaviour::cost() const {
    const configs::ENodeRoulette* node = config();
    return node != nullptr ? node->cost : configs::ItemStack::None;
}

// Two things can be absent: the node behaviour, and the record its progress pointer holds. Either
// gives 0, while a record with p = 40 gives 40.
std::int32_t ExpeditionRouletteBehaviour::health() const {
    const ExpeditionRoulette* owner = nodeBehaviour();
    const std::shared_ptr<configs::ExpeditionNodeProgress>* record = owner != nullptr ? &owner->progress() : nullptr;
    return record != nullptr && *record != nullptr ? (*record)->p : 0;
}

std::int32_t ExpeditionRouletteBehaviour::total() const {
    const configs::ENodeRoulette* node = config();
    return node != nullptr ? node->totalScore : 0;
}

std::shared_ptr<configs::ExpeditionNode> ExpeditionRouletteBehaviour::node() const {
    return nodeBehaviour() != nullptr ? nodeBehaviour()->roulette : nullptr;
}

std::shared_ptr<korv::RequestBase<Inventory::RewardsResponse>> ExpeditionRouletteBehaviour::Roll() {
    ExpeditionRoulette* owner = nodeBehaviour();
    if (owner == nullptr) return nullptr;
    // Filled in by SendCompleteRequest as an out parameter, and handed on only when that call
    // returns true. A null result therefore means no spin was started, and callers must check for
    // it.
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    if (!owner->SendCompleteRequest(request, 0, 0, nullptr)) return nullptr;
    return request;
}

}  // namespace tamrows::client
