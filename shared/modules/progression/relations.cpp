/*
 * Runs the player's relations with characters: points and levels per character, a fame level,
 * daily gifts and the party game. Points arrive through AddRelation, UpgradeLevel turns them into
 * character levels, and LevelUpFame compares the fame summed over all records with the configured
 * fame levels. The fame level in turn decides which gifts GenerateNextGift may hand out, and
 * CollectCharacterGift picks the character that gives one. A party lasts from StartParty to
 * FinishParty, with partyWithCharacter as the sign that one is running.
 */
#include "shared/modules/progression/relations.h"

#include <algorithm>
#include <string>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/speedup_prices.h"
#include "shared/configs/catalog/progression/daily_quest_events.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/detail/loaded_config.h"
#include "shared/modules/progression/detail/record_of.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

using configs::CharacterRelation;
using configs::CharacterRelationsData;
using configs::FameLevelData;
using configs::ItemStack;
using configs::RelationsData;

namespace {

constexpr std::int64_t kDaySeconds = 86'400;

// The UTC day number of a time.
std::int64_t UtcDay(korv::Timestamp time) {
    const std::int64_t seconds = time.ToUnixTimeSeconds();
    // Rounds down for times before 1970 too. Second -1 gives (-1 - 86400 + 1) / 86400 = -1, where
    // plain division would give 0 and merge the days on both sides of the epoch.
    return seconds >= 0 ? seconds / kDaySeconds : (seconds - kDaySeconds + 1) / kDaySeconds;
}

const RelationsData& RequireRelationsData() {
    const RelationsData* data = RelationsData::Instance();
    if (data == nullptr) throw korv::NullReferenceException("No relations configuration is loaded");
    return *data;
}

// The fame level at the index, or null outside the list.
const FameLevelData* FameLevelAt(const RelationsData& data, std::int32_t index) {
    // The negative test must come first, since the cast would turn a negative index into a huge
    // one.
    if (index < 0 || static_cast<std::size_t>(index) >= data.fameLevels.size()) return nullptr;
    return &data.fameLevels[static_cast<std::size_t>(index)];
}

// The record's relation level entry exists and its points suffice for the next level.
bool EnoughRelationsPointsForLevelUp(const CharacterRelation& record, const RelationsData& data) {
    // Levels count from 1 and the list from 0: a record at level 1 needs levels[0].points, and
    // having exactly that many is enough. Level 0 gives index -1 and is refused.
    const std::int32_t index = record.totalLevel - 1;
    if (index < 0 || static_cast<std::size_t>(index) >= data.levels.size()) return false;
    return record.relationPoints >= data.levels[static_cast<std::size_t>(index)].points;
}

}  // namespace

// Queries ------------------------------------------------------------------------------------------

CharacterRelation* Relations::Find(const CharacterRelationsData& character) const {
    // A const method can return a mutable record because the collection holds pointers, and its
    // constness does not reach the objects behind them.
    return detail::RecordOf(characters, character.itemId);
}

const CharacterRelation* Relations::Relation(const CharacterRelationsData& character) const { return Find(character); }

std::vector<const CharacterRelation*> Relations::AllRecords() const {
    std::vector<const CharacterRelation*> records;
    for (const auto& [character, record] : characters) {
        if (record) records.push_back(record.get());
    }
    return records;
}

std::int32_t Relations::fame() const {
    // Fame is not stored but summed anew on each call, so it follows a level change at once.
    std::int32_t total = 0;
    for (const auto& [character, record] : characters) {
        if (record) total = korv::WrapAdd(total, record->GetConfig().shared.accumulatedFame);
    }
    return total;
}

configs::MilestoneLevel Relations::GetMilestoneLevel(const CharacterRelationsData& character) const {
    const CharacterRelation* record = Find(character);
    return record ? record->GetConfig().shared.milestone : configs::MilestoneLevel::Initial;
}

korv::Timestamp Relations::NextUtcDay(korv::Timestamp time) {
    // Second 100000 lies in day 1, so the result is 2 * 86400 = 172800. A time exactly at midnight
    // gives the following midnight, not itself.
    return korv::Timestamp(static_cast<std::int32_t>((UtcDay(time) + 1) * kDaySeconds));
}

korv::Timestamp Relations::GetNextGiftTime() const {
    const RelationsData& data = RequireRelationsData();
    const FameLevelData* level = FameLevelAt(data, fameLevel);
    if (level == nullptr || level->giftsAtLevel.empty()) return korv::Timestamp::Never;
    const korv::Timestamp cooldownEnd = lastGift + data.giftsCooldown;
    // gifstToday may still be the count of an earlier day, as only GenerateNextGift resets it.
    // That does no harm: the day after lastGift has then begun already, so the later of the two
    // times below is not held back by a used-up quota.
    if (gifstToday < static_cast<std::int32_t>(level->giftsAtLevel.size())) return cooldownEnd;
    return korv::Timestamp::Max(cooldownEnd, NextUtcDay(lastGift));
}

korv::Timestamp Relations::nextPartyTime() const {
    return lastPartyTime + detail::RequireLoaded<configs::PartyData>("party settings")->coolDown;
}

bool Relations::canStartParty() const { return nextPartyTime().Passed(); }

// Changes ------------------------------------------------------------------------------------------

void Relations::AddRelation(const CharacterRelationsData& character, std::int32_t amount) {
    // Only the points change. The level stays until an UpgradeLevel request, so points can pile up
    // beyond the price of the next level.
    if (CharacterRelation* record = Find(character)) record->relationPoints = korv::WrapAdd(record->relationPoints, amount);
}

ItemStack Relations::GenerateNextGift() {
    const RelationsData& data = RequireRelationsData();
    if (!(lastGift + data.giftsCooldown).Passed()) throw korv::AssertionException("Gift not ready");
    const korv::Timestamp now = korv::Timestamp::Now();
    // Has to run before lastGift is overwritten, because the old value tells which day the counter
    // belongs to.
    if (gifstToday > 0 && UtcDay(lastGift) < UtcDay(now)) gifstToday = 0;
    lastGift = now;
    const FameLevelData* level = FameLevelAt(data, fameLevel);
    // Without a level the count is 0, so a counter of 0 or more is refused below before level is
    // dereferenced.
    const auto count = level ? static_cast<std::int32_t>(level->giftsAtLevel.size()) : 0;
    if (gifstToday >= count) throw korv::AssertionException("No gifts left for today");
    // The day's gifts follow the configured order: with three entries, counters 0, 1 and 2 pick
    // entries 0, 1 and 2, and counter 3 has been refused above.
    const auto index = static_cast<std::size_t>(std::clamp(gifstToday, 0, count - 1));
    ++gifstToday;
    return ItemStack::Package(level->giftsAtLevel[index].get(), 1);
}

// Requests -----------------------------------------------------------------------------------------

void Relations::LevelUpFame::Process(Relations& module, Inventory::RewardsResponse&) {
    const RelationsData& data = RequireRelationsData();
    // One request can climb several levels. With thresholds 0, 100, 200 and 300, a fame of 250
    // takes fameLevel from 0 to 2 and pays the rewards of entries 1 and 2. The loop also ends
    // after the last configured level, where FameLevelAt returns null.
    while (const FameLevelData* next = FameLevelAt(data, module.fameLevel + 1)) {
        if (module.fame() < next->fame) break;
        ++module.fameLevel;
        TransactionInfo(&TransactionSource::FameLevelUp).Award(next->reachRewards);
        // The event reports the level counted from 1, while fameLevel is an index from 0.
        StatEvent("FameLevelUp").Amount(static_cast<float>(module.fameLevel + 1)).Send();
    }
}

void Relations::CollectCharacterGift::Process(Relations& module, CharacterGiftResponse& response) {
    // Comes first because it throws when no gift is due, and no character's lastGift may change in
    // that case.
    const ItemStack gift = module.GenerateNextGift();
    const std::int64_t today = UtcDay(korv::Timestamp::Now());
    // Among the characters at level 2 or more: one that has not given today (highest level, then
    // oldest gift, then collection order), else the one whose gift is oldest.
    std::shared_ptr<CharacterRelationsData> chosen;
    CharacterRelation* chosenRecord = nullptr;
    bool chosenWaiting = false;
    for (const auto& [character, record] : module.characters) {
        if (!record || record->totalLevel < 2) continue;
        // With today as day 10, take A (level 3, gave today), B (level 2, gave on day 9) and C
        // (level 4, gave on day 9), in that order. A is picked first, B replaces it because it is
        // waiting, and C replaces B by its higher level. If all had given today, only the oldest
        // gift would count, not the level.
        const bool waiting = UtcDay(record->lastGift) < today;
        bool better = chosenRecord == nullptr;
        if (!better && waiting != chosenWaiting) {
            better = waiting;
        } else if (!better && waiting) {
            better = record->totalLevel > chosenRecord->totalLevel ||
                     (record->totalLevel == chosenRecord->totalLevel && record->lastGift < chosenRecord->lastGift);
        } else if (!better) {
            better = record->lastGift < chosenRecord->lastGift;
        }
        // The comparisons above are strict, so on a full tie the earlier character in the
        // collection stays chosen.
        if (better) {
            chosen = character;
            chosenRecord = record.get();
            chosenWaiting = waiting;
        }
    }
    if (chosenRecord != nullptr) {
        chosenRecord->lastGift = korv::Timestamp::Now();
        response.character = chosen;
    }
    // The gift is paid even when no character qualifies; the transaction then carries ItemId::None
    // and the response names no character.
    TransactionInfo(&TransactionSource::CharacterGift, chosen ? chosen->itemId : korv::ItemId::None, korv::FileId::None).Award(gift);
}

void Relations::UpgradeLevel::Process(Relations& module, Inventory::RewardsResponse&) {
    if (!character) throw korv::NullReferenceException("No character given");
    const RelationsData& data = RequireRelationsData();
    CharacterRelation* record = module.Find(*character);
    // A record at level 0 counts as not started and takes the path at the end, where it keeps the
    // points it has.
    if (record != nullptr && record->totalLevel != 0) {
        // Ends quietly at the maximum level or with too few points: the request does not fail, it
        // just changes nothing.
        if (record->totalLevel >= data.maxLevel() || !EnoughRelationsPointsForLevelUp(*record, data)) return;
        // Read before the level goes up, so that the points, cost and rewards used below are those
        // of the level being left.
        const configs::CharacterCurrentLevelInfo level = record->GetConfig();
        // Only the price is taken: 130 points at a level priced at 100 leave 30. One request
        // raises one level, even if the rest would pay for another.
        record->relationPoints = korv::WrapSub(record->relationPoints, level.shared.points);
        ++record->totalLevel;
        const TransactionInfo transaction(&TransactionSource::CharacterLevelUp, character->itemId, korv::FileId::None);
        transaction.Spend(level.character.cost);
        transaction.Award(level.shared.rewards);
        transaction.Award(ItemStack::Special(&data, level.shared.fame));
        StatEvent("RelationshipUpgrade")
            .Amount(static_cast<float>(record->totalLevel))
            .SetItem(character->itemId)
            .DetailSingle(std::to_string(record->totalLevel))
            .Send();
        return;
    }
    if (!SharedUtils::IsCompleted(character->GetPrerequisiteToStartRelations())) Fail("Character is not active yet");
    if (record == nullptr) {
        module.characters.Set(character, std::make_shared<CharacterRelation>());
        // Looked up again because the record pointer is still null after Set, and the level must
        // be written to the stored record.
        record = module.Find(*character);
    }
    record->totalLevel = 1;
}

void Relations::StartParty::Process(Relations& module) {
    // Any cash value other than 0 skips the readiness check and leaves the remaining time to
    // Speedup.
    if (cash != 0) {
        const auto* global = detail::RequireLoaded<configs::GlobalConfigs>("global settings");
        global->Speedup(configs::SpeedupType::Party, module.nextPartyTime(), cash, configs::ISpeedupable::Empty());
    } else if (!module.canStartParty()) {
        Fail("Party is not ready");
    }
    if (!character) Fail("Character not valid");
    // Dispatched before the fields change, so observers that read the module still see the
    // previous party state and time.
    korv::ModuleBase::DispatchServerEvent(PartyStartedEvent{character.get()});
    module.partyWithCharacter = character;
    module.currentPartyResult = configs::PartyCompleteResult::Poor;
    // The cooldown counts from the start of a party, so finishing early or late does not move the
    // next one.
    module.lastPartyTime = korv::Timestamp::Now();
    StatEvent("start_party").SetItem(character->itemId).Field("cash", cash).Send();
}

void Relations::UpdatePartyProgress::Process(Relations& module) {
    if (!module.partyWithCharacter) Fail("Party is not active");
    module.currentPartyResult = result;
}

void Relations::FinishParty::Process(Relations& module, Inventory::RewardsResponse&) {
    if (!module.partyWithCharacter) Fail("Party is not active");
    const auto* party = detail::RequireLoaded<configs::PartyData>("party settings");
    // The result's entry is read before anything changes, so a result without one changes nothing
    // (not even the observers of the completion event).
    const auto index = static_cast<std::int32_t>(completeResult);
    if (index < 0 || static_cast<std::size_t>(index) >= party->results.size()) {
        throw korv::ArgumentOutOfRangeException("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    const configs::PartyData::PartyCompletionParams& paid = party->results[static_cast<std::size_t>(index)];
    // A copy of its own keeps the character available for the awards and the event after the
    // module's field is cleared.
    const std::shared_ptr<CharacterRelationsData> character = module.partyWithCharacter;
    korv::ModuleBase::DispatchServerEvent(PartyCompletedEvent{completeResult, character.get()});
    const TransactionInfo transaction(&TransactionSource::PartyCompleted, character->itemId, index);
    // Reaches AddRelation through the handler installed for Relation stacks, so a character
    // without a record gets no points, while the other rewards are still paid.
    transaction.Award(ItemStack(configs::StackType::Relation, paid.relationPoints, character->itemId));
    transaction.Award(paid.rewards);
    StatEvent("finish_party").SetItem(character->itemId).Field("result", index).Send();
    // Clearing the character ends the party; a second FinishParty then fails at the check on top.
    module.partyWithCharacter = nullptr;
    module.currentPartyResult = configs::PartyCompleteResult::None;
}

}  // namespace tamrows::modules
