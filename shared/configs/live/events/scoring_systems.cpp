/*
 * Keeps event points and turns them into award lines. Award adds to the component's storage,
 * except in a custom system, which ignores the amount and reads its score from the owning event.
 * The tiered rules compare the score with the line at index level(), which is both the number of
 * lines collected and the position of the next one. Player claims and the payout at the end of an
 * event share ClaimNextReward, which handles one line per call; they differ in which points count
 * and whether rating stacks are paid.
 */
#include "shared/configs/live/events/scoring_systems.h"

#include "shared/configs/live/abtests/ab_test_actions.h"
#include "shared/configs/live/abtests/ab_test_kinds.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/enum_utils.h"
#include "shared/runtime/profile.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {
namespace {

// The current profile's module of that name, read-only; null without a current profile.
const korv::ModuleBase* CurrentModule(const char* name) {
    korv::Profile* profile = korv::Profile::current();
    return profile ? &profile->GetModule(name, true) : nullptr;
}

// Whether the stack awards rating score (a Special stack whose target is the ratings' config).
bool IsRatingScore(const ItemStack& stack) {
    // A stack whose target is missing or of another type gives a null cast and counts as an
    // ordinary award.
    return stack.type == StackType::Special &&
           std::dynamic_pointer_cast<RatingsGlobalConfig>(ItemStackExtensions::GetTargetGameItem(stack)) != nullptr;
}

}  // namespace

korv::localization::StaticKeyClass GameEventScoringSystem::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "GameEventScoringSystem";
    type.fields = {StaticKeyField::Key("Name", Name), StaticKeyField::Key("Description", Description)};
    return type;
}

// Tests the same condition as itemStackCategory(), so type and category change together; a new
// system type needs a decision in both.
SpecialRewardType GameEventScoringSystem::type() const {
    return systemType == ScoringSystemType::ExtraTokenOffer ? SpecialRewardType::GameEventExtraOffer
                                                            : SpecialRewardType::GameEventScoring;
}

ItemStackCategory GameEventScoringSystem::itemStackCategory() const {
    return systemType == ScoringSystemType::ExtraTokenOffer ? ItemStackCategory::Tokens : ItemStackCategory::GameEvent;
}

void GameEventScoringSystem::Spend(std::int32_t, const TransactionInfo&, std::int32_t&) {
    throw korv::NotSupportedException("Game event score cannot be subtracted");
}

bool GameEventSimpleScoringSystem::Award(std::int32_t amount, const TransactionInfo&, std::int32_t& after) {
    // Only a running event has a slot to count in; points for any other are dropped and the
    // award is declined, so the inventory does not record it.
    auto* storage = GetComponentStorageOrCreateEmpty<SimpleScoringSystemData>(false);
    if (!storage) return false;
    storage->score = korv::WrapAdd(storage->score, amount);
    after = storage->score;
    return true;
}

std::int32_t GameEventSimpleScoringSystem::resourceCount() const {
    SimpleScoringSystemData* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->score : 0;
}

// The result is a view into the replacement or into scoreAwards, not a copy, so it must not
// outlive them.
std::span<const GameEventScoreAward> GameEventTieredScoringSystem::allAwards() const {
    const ABTestActionGameEventScoringAward* replacement = nullptr;
    if (ABTestsData::GetAbTestByType(replacement, this)) return replacement->replacement;
    if (!scoreAwards) return {};
    return *scoreAwards;
}

const std::vector<std::shared_ptr<ExpeditionNodeGlobalQuest>>& GameEventTieredScoringSystem::GetTasks() const {
    throw korv::NotSupportedException("This scoring system doesn't have tasks");
}

bool GameEventTieredScoringSystem::NextRewardAvailable(std::int32_t tier, std::int32_t count,
                                                       std::span<const GameEventScoreAward> lines) {
    // The sign is tested before the cast because a negative tier would become a huge index, and
    // the bound before the element is read. With thresholds 10 and 30, tier 1 fails at 29 points
    // and passes at 30, while tier 2 fails at any count.
    return tier >= 0 && static_cast<std::size_t>(tier) < lines.size() && count >= lines[static_cast<std::size_t>(tier)].score;
}

bool GameEventTieredScoringSystem::NextRewardAvailable(std::int32_t& tier, bool includeUncollectedPoints) const {
    tier = level();
    const std::int32_t count = includeUncollectedPoints ? CalculateTotalPoints() : resourceCount();
    return NextRewardAvailable(tier, count, allAwards());
}

bool GameEventTieredScoringSystem::ClaimNextReward(std::vector<ItemStack>* allRewards, bool includeUncollectedPoints,
                                                   bool includeRatings) const {
    std::int32_t tier = 0;
    if (!NextRewardAvailable(tier, includeUncollectedPoints)) return false;
    const std::span<const GameEventScoreAward> lines = allAwards();
    std::vector<ItemStack> stacks;
    for (const ItemStack& stack : lines[static_cast<std::size_t>(tier)].awards) {
        if (includeRatings || !IsRatingScore(stack)) stacks.push_back(stack);
    }
    // The level is raised only after the award returns, so an exception from it leaves the level
    // where it was.
    TransactionInfo(&TransactionSource::GameEvent, *this).Award(stacks);
    setLevel(tier + 1);
    if (allRewards) allRewards->insert(allRewards->end(), stacks.begin(), stacks.end());

    const std::string lineType = korv::EnumUtils<ScoringSystemType>::ToString(systemType);
    StatEvent line("GetAwardFromLine");
    // The line number sent is zero-based, and the score is the collected one even when the claim
    // was granted on uncollected points.
    line.SetItemOrComponent(this).Field("nmb_award", tier).Field("scores", resourceCount()).Field("line_type", lineType);
    line.Send();
    if (allAwardsCollected()) {
        StatEvent complete("award_line_complete");
        complete.SetItemOrComponent(this).Field("line_type", lineType);
        complete.Send();
    }
    return true;
}

bool GameEventTieredScoringSystem::allAwardsCollected() const {
    // Uses >= because an A/B replacement can be shorter than the ladder already climbed: level 3
    // against 2 lines still counts as finished.
    return static_cast<std::size_t>(level()) >= allAwards().size();
}

std::int32_t GameEventTieredScoringSystem::maxRewardScore() const {
    const std::span<const GameEventScoreAward> lines = allAwards();
    // Taking the last line as the maximum relies on the ascending order of the ladder.
    return lines.empty() ? 0 : lines.back().score;
}

void GameEventTieredScoringSystem::ClaimReward() const {
    // The claim stands before the mode test, so one line is attempted in every mode and only
    // CollectAllRewards goes on to the next.
    while (ClaimNextReward(nullptr, false, true) && rewardCollectionMode() == RewardCollectionMode::CollectAllRewards) {
    }
}

korv::Task<> GameEventTieredScoringSystem::EventCompleted(GameEventProgress&, GameEventCompletionResponse& response) const {
    // Rating stacks are left out, yet the level still moves past their line, so a later claim does
    // not pay them.
    while (ClaimNextReward(&response.uncollectedAwards, true, false)) {
    }
    return korv::Task<>::Completed();
}

bool GameEventTieredScoringSystem::NeedShowExclamationMark() const {
    const std::int32_t count = resourceCount();
    // The second test matters only where CalculateTotalPoints() is overridden. With 20 points
    // collected, 35 earned and the next line at 50, the mark shows although no line is reachable.
    return NextRewardAvailable(level(), count, allAwards()) || count < CalculateTotalPoints();
}

bool GameEventTokenScoringSystem::Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) {
    const ABTestDisableBonusRewardLine* disabled = nullptr;
    // The test is looked up only for an extra-token system, and `disabled` is read only after the
    // lookup succeeds. Without a fallback reward the tokens are counted as usual; with one,
    // `after` stays untouched.
    if (systemType == ScoringSystemType::ExtraTokenOffer && ABTestsData::GetAbTestByType(disabled, nullptr) &&
        disabled->fallbackReward != ItemStack::None) {
        info.Award(disabled->fallbackReward);
        return false;
    }
    auto* storage = GetComponentStorageOrCreateEmpty<TokenScoringSystemData>(false);
    if (!storage) return false;
    storage->amount = korv::WrapAdd(storage->amount, amount);
    after = storage->amount;
    return true;
}

std::int32_t GameEventTokenScoringSystem::resourceCount() const {
    TokenScoringSystemData* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->amount : 0;
}

std::int32_t GameEventTokenScoringSystem::level() const {
    TokenScoringSystemData* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->level : 0;
}

// Const because the level lives in the event's storage, not in this configuration object.
void GameEventTokenScoringSystem::setLevel(std::int32_t value) const {
    TokenScoringSystemData* storage = nullptr;
    if (TryGetComponentStorage(storage)) storage->level = value;
}

const korv::ModuleBase* GameEventTokenScoringSystem::moduleAffectingScores() const { return CurrentModule("GameEvents"); }

// Nothing is stored and `after` keeps the caller's value.
bool GameEventCustomScoringSystem::Award(std::int32_t, const TransactionInfo&, std::int32_t&) { return true; }

std::int32_t GameEventCustomScoringSystem::resourceCount() const {
    const GameEventData* event = owner();
    return event ? event->GetCustomScore(*this) : 0;
}

std::int32_t GameEventCustomScoringSystem::level() const {
    QuestScoringSystemData* storage = nullptr;
    return TryGetComponentStorage(storage) ? storage->level : 0;
}

void GameEventCustomScoringSystem::setLevel(std::int32_t value) const {
    // Award never creates storage here, so the first claim may be the first write. If this only
    // looked for existing storage, the level would stay 0 and the same line could be paid again.
    if (auto* storage = GetComponentStorageOrCreateEmpty<QuestScoringSystemData>(false)) storage->level = value;
}

const korv::ModuleBase* GameEventCustomScoringSystem::moduleAffectingScores() const { return CurrentModule("GameEvents"); }

}  // namespace tamrows::configs
