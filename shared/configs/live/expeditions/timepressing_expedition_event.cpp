/*
 * Decides when an expedition event may start another event in parallel, pays awards for clearing
 * obstacles, and settles the event when it completes. The start window and start node come from a
 * segment chosen by the player's payments group. Permission for the next event is noted in the
 * record when the expedition closes, and EventCompleted accepts either that note or a fresh check.
 * Completion then turns special energy into normal energy before the base class finishes the work.
 */
#include <span>

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

// The lookup is a binary search by payments group, so parallelStartSegments has to be kept in
// order of its keys.
TimepressingExpeditionEventData::ParallelStartSegment TimepressingExpeditionEventData::GetParallelStartSegment() const {
    bool sleeping = false;
    const std::int32_t group = PaymentsData::GetPaymentsGroup(sleeping);
    return BinarySearch::At(std::span<const Dependency<ParallelStartSegment>>(parallelStartSegments), group).value;
}

// The window runs from the event's own start: with a parallelStartDuration of 2 hours, an event
// started at 10:00 allows a parallel one until 12:00. The segment is looked up on each call, so a
// changed payments group changes the window too.
bool TimepressingExpeditionEventData::ParallelEventPossible(const GameEventProgress& progress) const {
    return progress.state == GameEventProgressState::Active &&
           !(progress.timeStart + GetParallelStartSegment().parallelStartDuration).Passed();
}

bool TimepressingExpeditionEventData::CanStartParallelEvent(const GameEventProgress& progress) const {
    const ABTestDisableParallel* disabled = nullptr;
    if (ABTestsData::GetAbTestByType(disabled, nullptr)) return false;
    const ParallelStartSegment segment = GetParallelStartSegment();
    // The null test on parallelStartNode also guards the dereference in the return below.
    if (!segment.parallelStartNode || !ParallelEventPossible(progress)) return false;
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    return facts && facts->IsNodeCompleted(segment.parallelStartNode.get());
}

bool TimepressingExpeditionEventData::MayStartNextParallelEvent() const {
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    const GameEventProgress* record = progress();
    if (!facts || !expedition || !record) return false;
    // This relies on the order of the enum: Inactive and every state before it refuse.
    if (facts->GetExpeditionState(*expedition) <= ExpeditionState::Inactive) return false;
    if (!std::dynamic_pointer_cast<ParallelGameEventStartup>(GetStartup(*record))) return false;
    return facts->IsNodeCompleted(expedition->finishNode.get());
}

void TimepressingExpeditionEventData::RewardPerObstacleClearing(const SceneObstacleStageClearEvent& data, std::int32_t energyPerAward,
                                                                std::span<const ItemStack> clearObstacleOnSceneAwards) {
    // Besides switching the awards off, this keeps zero out of the division below.
    if (energyPerAward < 1) return;
    // With 25 energy spent and 10 per award the quotient is 2.5, which is made whole at random. It
    // is drawn once, so all stacks share the same multiplier.
    const std::int32_t n = SharedUtils::FloatToIntRandom(static_cast<float>(data.stageEnergy) / static_cast<float>(energyPerAward));
    if (n < 1) return;
    const korv::ItemId scene = data.target.scene ? data.target.scene->itemId : korv::ItemId::None;
    const TransactionInfo transaction(&TransactionSource::ClearObstacle, scene, data.target.id);
    for (const ItemStack& stack : clearObstacleOnSceneAwards) {
        if (stack != ItemStack::None) transaction.Award(stack.Multiply(static_cast<float>(n)));
    }
}

void TimepressingExpeditionEventData::CheckEvent(GameEventProgress&, const SceneObstacleStageClearEvent& data, bool&) const {
    // Without a configured scene, clearings anywhere count. With one, a clearing that has no scene
    // is ignored, and scenes are compared by itemId, not by pointer.
    if (scene && (!data.target.scene || data.target.scene->itemId != scene->itemId)) return;
    RewardPerObstacleClearing(data, energyPerAward, clearObstacleOnSceneAwards);
}

void TimepressingExpeditionEventData::ExpeditionClosing(const ExpeditionData&) const {
    if (!MayStartNextParallelEvent()) return;
    // Only a yes is stored, so a later closing that gets a no does not erase it.
    if (GameEventProgress* record = progress(false)) record->extra.GetOrCreateNew<Data>().mayStartNextParallelEvent = true;
}

void TimepressingExpeditionEventData::EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const {
    const Data* storage = progress.extra.TryGetPtr<Data>();
    // The stored flag keeps the permission alive if the live check has turned false since the
    // expedition closed.
    if (MayStartNextParallelEvent() || (storage && storage->mayStartNextParallelEvent)) {
        IGameEventsFacts* events = IGameEventsFacts::Current(false);
        const std::shared_ptr<GameEventStartup> startup = GetStartup(progress);
        response.followupGameEvent =
            events ? events->TryStartParallelEvent(StartGameEventType::ParallelStartNext, startup.get()) : nullptr;
    }
    if (expedition && expedition->energyType != EnergyType::Normal) {
        const EnergyType type = expedition->energyType;
        const auto energy = Inventory::InstanceReadonly().Energy(type);
        // The amount is read before any transaction, so the award and the spending use the same
        // figure. With 130 special energy and a maximum of 100, the player gets 130 normal energy
        // and loses 30 special; with 80, they get 80 and lose none.
        const std::int32_t amount = energy.count();
        if (amount > 0) {
            response.exchangeFrom.push_back(ItemStack::Energy(type, amount));
            response.exchangeTo.push_back(ItemStack::Energy(EnergyType::Normal, amount));
            const TransactionInfo transaction(&TransactionSource::ExpeditionConversion, expedition->itemId, korv::FileId::None);
            transaction.Award(ItemStack::Energy(EnergyType::Normal, amount));
            // Only the excess above the special energy's maximum is taken away.
            if (energy.max() < amount) transaction.Spend(ItemStack::Energy(type, amount - energy.max()));
        }
    }
    // The base completion runs last, when the follow-up event and the exchange lists are already
    // in the response.
    ExpeditionGameEventData::EventCompleted(progress, response);
}

}  // namespace tamrows::configs
