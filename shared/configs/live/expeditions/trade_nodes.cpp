/*
 * Implements three expedition nodes that deal in goods: a merchant with limited trades, a node
 * that starts an offer, and a quest placed into an order on the order board. The merchant keeps a
 * trade counter per recipe and the time of the first visit in the record's x, and Complete handles
 * both single trades and the final award. The offer node names itself as the offer's starter,
 * which lets its Event recognise the purchase and add the extra awards. The special order keeps
 * the index of its order in p, or -1 while it has none, and completes when the order carrying it
 * is fulfilled.
 */
#include "shared/configs/live/expeditions/trade_nodes.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test_offer_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/expedition_progress.h"
#include "shared/configs/live/expeditions/orderboard_facts.h"
#include "shared/configs/live/offers/offer_facts.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/inventory.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

namespace {

// The summed amount of the stacks of `list` equal to `stack` (amounts aside).
std::int32_t AmountIn(const std::vector<ItemStack>& list, const ItemStack& stack) {
    std::int32_t amount = 0;
    for (const ItemStack& entry : list) {
        if (entry == stack) amount = korv::WrapAdd(amount, entry.amount);
    }
    return amount;
}

// Every stack of `list` with its amount times `count`.
std::vector<ItemStack> Times(const std::vector<ItemStack>& list, std::int32_t count) {
    std::vector<ItemStack> result;
    result.reserve(list.size());
    for (const ItemStack& stack : list) result.push_back(stack.WithAmount(korv::WrapMul(stack.amount, count)));
    return result;
}

}  // namespace

// MerchantRecipe --------------------------------------------------------------------------------

std::vector<ItemStack> MerchantRecipe::GetCost(std::int32_t tradeCount) const {
    // The count is not capped here, while GetAward caps it at the recipe's count. Complete checks
    // the remaining trades before calling either, so price and award cover the same number: 3
    // trades at 20 cost 60.
    return {price.WithAmount(korv::WrapMul(price.amount, tradeCount))};
}

std::vector<ItemStack> MerchantRecipe::GetAward(std::int32_t tradeCount, korv::Timestamp startTime,
                                                korv::Timestamp expeditionFinishTime) const {
    // The window closes at the earlier of the two times. Started at 10:00 with a duration of 2
    // hours, it ends at 12:00, or at 11:30 if the expedition finishes then.
    const korv::Timestamp windowEnd = korv::Timestamp::Min(startTime + duration, expeditionFinishTime);
    const bool windowOpen = duration.Seconds() > 0 && !windowEnd.Passed();
    // Inside the window timepressingAward replaces the usual award; the two are not added
    // together.
    return Times(windowOpen ? timepressingAward : award, std::min(tradeCount, count));
}

// ENodeMerchant ---------------------------------------------------------------------------------

namespace {

// The cast gives access to TryGetPtr on a record received as const, so the result is meant for
// reading only. It is null without a record or without merchant state in it.
ENodeMerchant::MerchantProgress* MerchantState(const ExpeditionNodeProgress* progress) {
    return progress ? const_cast<ExpeditionNodeProgress*>(progress)->x.TryGetPtr<ENodeMerchant::MerchantProgress>()
                    : nullptr;
}

}  // namespace

// One request type serves two purposes, told apart by the payload: with MerchantCompleteParameters
// it is a trade, without them it asks for the final award.
void ENodeMerchant::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    MerchantProgress& state = progress.x.GetOrCreateNew<MerchantProgress>();
    // A record can hold fewer counters than there are recipes, for instance when its state is
    // first created here and not in Activate. The new ones start at 0, and after this every valid
    // recipe index has a counter.
    if (state.completed.size() < recipes.size()) state.completed.resize(recipes.size(), 0);
    // trade points into this copy, so payload has to live as long as trade is used.
    korv::AnyObjectWrapper payload = args.extra;
    const MerchantCompleteParameters* trade = payload.TryGetPtr<MerchantCompleteParameters>();
    if (!trade) {
        if (!AllCompleted(state)) ExceptionExtensions::Fail(this, "Can`t take final award");
        TransactionInfo(&TransactionSource::Expedition, *this).Award(finalAward);
        return;
    }
    // A trade of no or negative count would pay or refund backwards; refused before any change.
    if (trade->count < 1) ExceptionExtensions::Fail(this, "Merchant trade count must be positive");
    // The sign is tested before the cast, since a negative number would turn into a huge index.
    if (trade->recipe < 0 || static_cast<std::size_t>(trade->recipe) >= recipes.size()) {
        throw korv::IndexOutOfRangeException();
    }
    const auto index = static_cast<std::size_t>(trade->recipe);
    const MerchantRecipe& recipe = recipes[index];
    // The sum is made in 64 bits so that a huge requested count cannot overflow and slip under the
    // limit. With a count of 5 and 3 trades done, 2 more pass and 3 more are refused.
    if (static_cast<std::int64_t>(recipe.count) < static_cast<std::int64_t>(trade->count) + state.completed[index]) {
        ExceptionExtensions::Fail(this, "Can`t complete merchant recipe " + std::to_string(trade->recipe) +
                                            " count miss match");
    }
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    const ExpeditionProgress* expedition = facts && owner() ? facts->GetExpeditionProgress(*owner()) : nullptr;
    const korv::Timestamp closing = expedition ? expedition->GetCloseTimer() : korv::Timestamp();
    // The price is taken before the award, so an award cannot pay its own price.
    const TransactionInfo transaction(&TransactionSource::Expedition, *this);
    transaction.Spend(recipe.GetCost(trade->count));
    transaction.Award(recipe.GetAward(trade->count, state.startTime, closing));
    // The counter rises last, so an exception while paying leaves it unchanged. The limit checked
    // above also keeps this sum from overflowing.
    state.completed[index] += trade->count;
    // Even the trade that sells out the last recipe leaves the node open, because the final award
    // needs a request of its own.
    completed = false;
}

// The whole state is replaced, so earlier counters and an earlier start time are dropped.
void ENodeMerchant::Activate(ExpeditionNodeProgress& progress) const {
    MerchantProgress state;
    state.completed.assign(recipes.size(), 0);
    progress.x.Set(std::move(state));
}

void ENodeMerchant::Interact(ExpeditionNodeProgress& progress, std::int32_t p) const {
    (void)p;
    MerchantProgress& state = progress.x.GetOrCreateNew<MerchantProgress>();
    // The first interaction alone starts the clock; coming back later does not renew the window
    // for the better award.
    if (state.startTime.IsNull()) state.startTime = korv::Timestamp::Now();
}

// Progress is the number of recipes sold out, not of trades made: with counts 5 and 2 and trades 5
// and 1, the result is 1.
std::int32_t ENodeMerchant::GetProgress(const ExpeditionNodeProgress* progress) const {
    const MerchantProgress* state = MerchantState(progress);
    if (!state) return 0;
    std::int32_t soldOut = 0;
    for (std::size_t i = 0; i < recipes.size() && i < state->completed.size(); ++i) {
        if (state->completed[i] == recipes[i].count) ++soldOut;
    }
    return soldOut;
}

bool ENodeMerchant::AllCompleted(const MerchantProgress& progress) const {
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        // A recipe without a stored counter counts as not traded yet. With no recipes at all the
        // loop finds nothing open and the answer is true.
        const std::int32_t done = i < progress.completed.size() ? progress.completed[i] : 0;
        if (done != recipes[i].count) return false;
    }
    return true;
}

// ENodeOffer ------------------------------------------------------------------------------------

std::shared_ptr<OfferBase> ENodeOffer::GetOffer() const {
    // The first entry of the AB test that names this node wins over the configured offer, even if
    // its testOffer is null. Activate and ShouldComplete both ask here, so they deal with the same
    // offer.
    const ABTestENodeOfferReplace* replace = nullptr;
    if (ABTestsData::GetAbTestByType(replace, nullptr)) {
        for (const ReplaceOffer& entry : replace->offers) {
            if (entry.node.get() == this) return entry.testOffer;
        }
    }
    return offer;
}

void ENodeOffer::Activate(ExpeditionNodeProgress& progress) const {
    (void)progress;
    // An AB test that lists this node overrides the configured flag in both directions: it can
    // switch an enabled node off or a disabled one on.
    bool off = disabled;
    const ABTestENodeOfferExists* exists = nullptr;
    if (ABTestsData::GetAbTestByType(exists, nullptr) &&
        std::any_of(exists->offers.begin(), exists->offers.end(), [&](const auto& node) { return node.get() == this; })) {
        off = exists->disabled;
    }
    if (off) return;
    const std::shared_ptr<OfferBase> started = GetOffer();
    if (!started || ABTestActionDisableOffer::IsBlocked(started.get())) return;
    if (stopAfter && stopAfter->completed()) return;
    // The offer is meant for players short of a resource: with a limit of 100, a player holding 99
    // gets it and one holding 100 does not. The type Nothing turns the limit off.
    if (resourcesBelow.type != StackType::Nothing &&
        Inventory::InstanceReadonly().Count(resourcesBelow) >= resourcesBelow.amount) {
        return;
    }
    IOfferFacts* offers = IOfferFacts::Current(false);
    if (!offers) return;
    OfferStartParameters parameters;
    parameters.offer = started;
    // A duration of zero stands for 12 hours, not for an offer that ends at once.
    parameters.endTime = korv::Timestamp::Now() + (duration.Seconds() == 0 ? korv::Duration::Hours(12) : duration);
    parameters.style = style;
    parameters.version = version;
    // Event compares the purchase's starter with this node, so without this link the purchase
    // would neither pay the extra awards nor complete the node.
    parameters.starter = SharedFromOwner();
    offers->DoStartOffer(parameters);
}

std::optional<std::string> ENodeOffer::validate() const {
    if (!offer) return "Оффер не указан";
    return std::nullopt;
}

std::optional<std::string> ENodeOffer::defaultDisplayName() const {
    if (!offer) return ExpeditionNode::defaultDisplayName();
    return "Offer " + offer->name();
}

bool ENodeOffer::ShouldComplete(const ExpeditionNodeProgress& progress) const {
    (void)progress;
    const std::shared_ptr<OfferBase> started = GetOffer();
    const IOfferFacts* offers = IOfferFacts::Current();
    // This relies on the order of the enum: any state after Active counts as finished, whether or
    // not the player bought the offer.
    return started && offers && offers->GetState(*started) > OfferState::Active;
}

void ENodeOffer::Event(const OfferPurchaseEvent& data, ExpeditionNodeProgress& progress, bool& completed) const {
    // p doubles as a paid mark: it becomes 1 with the first purchase, and a further one adds no
    // extra awards. They go into the purchase's own transaction.
    if (data.starter.get() != static_cast<const korv::GameItemOrComponent*>(this) || progress.p != 0) return;
    data.transaction.Award(extraAwards);
    progress.p = 1;
    completed = true;
}

std::string ENodeOffer::GetAdminName() const { return defaultDisplayName().value_or(std::string()); }

std::int32_t ENodeOffer::GetProduced(const ItemStack& stack) const {
    const ExpeditionNodeProgress* record = GetNodeProgress();
    // Only what has been paid out is reported, so the result is 0 until Event sets p;
    // GetTotalProduction gives the full amount at any time.
    return record && record->p != 0 ? AmountIn(extraAwards, stack) : 0;
}

std::int32_t ENodeOffer::GetTotalProduction(const ItemStack& stack) const { return AmountIn(extraAwards, stack); }

// ENodeSpecialOrder -----------------------------------------------------------------------------

std::int32_t ENodeSpecialOrder::Inject(const Order* skip) const {
    IOrderboardFacts* board = IOrderboardFacts::Current(false);
    // orders is a reference and needs a vector to bind to when there is no board. This one stays
    // empty, so the searches find nothing and the result is -1.
    static std::vector<std::shared_ptr<Order>> noOrders;
    std::vector<std::shared_ptr<Order>>& orders = board ? board->GetOrders() : noOrders;
    const auto count = static_cast<std::int32_t>(orders.size());
    for (std::int32_t i = 0; i < count; ++i) {
        // An order that already carries this quest is returned first, so a repeated call does not
        // place the quest twice.
        if (orders[static_cast<std::size_t>(i)] && orders[static_cast<std::size_t>(i)]->quest.get() == this) return i;
    }
    // The generator, then its fallbacks, then any order; a fallback met again ends the chain.
    std::shared_ptr<OrderboardGenerator> from = generator;
    std::set<const OrderboardGenerator*> tried;
    while (true) {
        for (std::int32_t i = 0; i < count; ++i) {
            Order* order = orders[static_cast<std::size_t>(i)].get();
            // Passed over are empty slots, the order the caller excludes, orders that already have
            // a quest, and ads orders.
            if (!order || order == skip || order->quest || order->type() == OrderType::Ads) continue;
            if (from && order->generator != from) continue;
            InjectInto(*order);
            return i;
        }
        // A null generator has just accepted orders of any generator, so there is nothing wider
        // left to try.
        if (!from) break;
        tried.insert(from.get());
        const auto regular = std::dynamic_pointer_cast<RegularOrderGenerator>(from);
        from = regular ? regular->fallback : nullptr;
        // If A falls back to B and B back to A, the search tries A, then B, then any order, and
        // ends.
        if (from && tried.contains(from.get())) from = nullptr;
    }
    korv::Logger::Current().LogWarning("No orders found to inject QuestOrder " + name());
    return -1;
}

void ENodeSpecialOrder::InjectInto(Order& order) const {
    // Tested before anything is changed, so a refused order keeps its requirements and awards.
    if (order.quest) throw korv::NotSupportedException("Only one injection is supported per order");
    if (overrideRequirements) {
        order.required = requirements;
    } else {
        // Without the override the quest adds to what the order already asks for; the awards below
        // follow their own flag in the same way.
        order.required.insert(order.required.end(), requirements.begin(), requirements.end());
    }
    if (overrideAwards) {
        order.award = awards;
    } else {
        order.award.insert(order.award.end(), awards.begin(), awards.end());
    }
    // This link marks the order as taken, and Inject, Complete and Event recognise their order by
    // it.
    order.quest = std::static_pointer_cast<ENodeSpecialOrder>(SharedFromOwner());
    order.cooldown = korv::Timestamp();
}

void ENodeSpecialOrder::Activate(ExpeditionNodeProgress& progress) const { progress.p = Inject(); }

void ENodeSpecialOrder::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)args;
    (void)completed;
    IOrderboardFacts* board = IOrderboardFacts::Current();
    // p is -1 when no order was found, and the board may hold fewer orders than when p was stored,
    // so both ends are tested before indexing.
    if (!board || progress.p < 0 || static_cast<std::size_t>(progress.p) >= board->GetOrders().size()) {
        throw korv::IndexOutOfRangeException();
    }
    const std::shared_ptr<Order>& order = board->GetOrders()[static_cast<std::size_t>(progress.p)];
    if (order && order->quest.get() == this) throw korv::NotSupportedException("Unable to complete ENodeQuestOrder");
    TransactionInfo(&TransactionSource::OrderBoard, *this).Award(awards);
}

std::optional<std::string> ENodeSpecialOrder::validate() const {
    if (requirements.empty()) return "Нет требуемых ресурсов";
    return std::nullopt;
}

void ENodeSpecialOrder::Event(const Order& data, ExpeditionNodeProgress& progress, bool& completed) const {
    if (data.quest.get() == this) {
        completed = true;
        return;
    }
    // A quest that found no order at its start would otherwise never be offered: each fulfilled
    // order gives it another chance on the rest of the board.
    if (progress.p == -1) progress.p = Inject(&data);
}

void ENodeSpecialOrder::GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const {
    (void)ignoreCount;
    // The requirements are appended, so what the caller has already collected in the list stays.
    listToFill.insert(listToFill.end(), requirements.begin(), requirements.end());
}

// The full required amount is returned whatever the progress, since the node keeps no count of
// partial deliveries.
std::int32_t ENodeSpecialOrder::GetRemainingCount(const ItemStack& stack) const { return AmountIn(requirements, stack); }

std::shared_ptr<SceneData> ENodeSpecialOrder::targetScene() const { return HomeSceneData::GetActiveHomeScene(); }

}  // namespace tamrows::configs
