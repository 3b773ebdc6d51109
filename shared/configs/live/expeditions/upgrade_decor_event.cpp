/*
 * Runs an event in which the player pays to raise one decor through its states and claims the
 * rewards of the states reached. The start puts the decor into the event's storage; Decor() reads
 * it back, and States() uses it to pick the list in decorsInfo that costs, cutscenes and rewards
 * come from. A request is either an upgrade or a claim, and a refused one fails through
 * ExceptionExtensions. Claimed states are bits in rewardsProgress, which keeps a reward from being
 * paid twice. At completion the unclaimed rewards are paid and the placed object's extra is
 * cleared.
 */
#include <algorithm>
#include <charconv>
#include <string>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scenes_facts.h"
#include "shared/configs/live/events/event_currency.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/economy/inventory.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::configs {
namespace {

// In a list of 4, index 4 and above give the last entry, 3, and a negative index gives entry 0.
// The pointer points into the list and owns nothing.
template <class T>
const T* ClampedAt(const std::vector<T>& list, std::int32_t index) {
    // Without this return the upper bound would be -1, below the lower one, which std::clamp does
    // not allow.
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<std::int32_t>(list.size()) - 1))];
}

// The Actions value the text names: its exact name or its decimal number; nothing otherwise.
std::optional<std::int32_t> ParseAction(const std::string& text) {
    if (text == "Upgrade") return static_cast<std::int32_t>(UpgradeDecorEventData::Actions::Upgrade);
    if (text == "CollectAward") return static_cast<std::int32_t>(UpgradeDecorEventData::Actions::CollectAward);
    std::int32_t number = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is not part of the number, so last must reach
    // end: "1" passes, "1x" does not.
    const auto [last, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || last != end) return std::nullopt;
    return number;
}

}  // namespace

// Decor() prefers the decor stored here, so a later change of currentDecor does not reach a
// running event.
void UpgradeDecorEventData::DoStart(GameEventProgress& progress) const {
    progress.extra.GetOrCreateNew<UpgradeDecorProgress>().decor = currentDecor;
}

// A whole number that matches neither action parses and then does nothing; text that is neither a
// name nor a number fails.
void UpgradeDecorEventData::Interact(GameEventProgress&, const struct Interact& request) const {
    const std::string text = request.action.value_or(std::string());
    const std::optional<std::int32_t> action = ParseAction(text);
    if (!action) ExceptionExtensions::Fail(this, "Unexpected action " + text);
    if (*action == static_cast<std::int32_t>(Actions::Upgrade)) {
        Upgrade();
    } else if (*action == static_cast<std::int32_t>(Actions::CollectAward)) {
        CollectRewardsAction(request);
    }
}

void UpgradeDecorEventData::Upgrade() const {
    const std::shared_ptr<UpgradeDecorData> decor = Decor();
    if (!decor || !decor->CanUpgrade()) ExceptionExtensions::Fail(this, "Can't upgrade decor " + ToString());
    // Has to come before UpdateUpgradeDecor: GetNextStateCost counts from CurrentState(), so once
    // the state has risen it would price the following step.
    TransactionInfo(&TransactionSource::ChargedDecor, decor->itemId, korv::FileId::None).Spend(GetNextStateCost());
    const std::int32_t state = decor->CurrentState() + 1;
    IPlayerMapFacts* map = IPlayerMapFacts::Current(false);
    if (!map) ExceptionExtensions::Fail(this, "Cannot find decor on scene");
    map->UpdateUpgradeDecor(*decor, state);
    StatEvent stat("DecorLevelUp");
    stat.Amount(static_cast<float>(state)).SetItem(decor.get(), 0);
    stat.Send();
}

// The placed decor is looked up before anything is paid, so a request without one on the scene
// fails with no reward given.
void UpgradeDecorEventData::CollectRewardsAction(const struct Interact& request) const {
    PlayerMapObject object;
    SceneId sceneId = SceneId::None;
    if (!TryGetSceneDecor(object, sceneId)) ExceptionExtensions::Fail(this, "Cannot find decor on scene");
    if (!CollectSpecificAward(request.p)) {
        ExceptionExtensions::Fail(this, "Cannot collect decor award for state " + std::to_string(request.p));
    }
    IPlayerMapFacts::Current(false)->SetObject(sceneId, object);
}

void UpgradeDecorEventData::EventCompleted(GameEventProgress& progress, GameEventCompletionResponse& response) const {
    GameEventData::EventCompleted(progress, response);
    CheckAllDecors();
    PlayerMapObject object;
    SceneId sceneId = SceneId::None;
    const std::shared_ptr<UpgradeDecorData> decor = Decor();
    if (!decor || !TryGetSceneDecor(object, sceneId)) return;
    // The current state is included. Results are ignored because claimed states and states without
    // rewards simply answer false.
    for (std::int32_t state = 0; state <= decor->CurrentState(); ++state) CollectSpecificAward(state);
    // Read after the loop, so that what the inventory collected during it is in the list.
    if (const auto& collected = Inventory::InstanceReadonly().collectedAwards) {
        response.uncollectedAwards.insert(response.uncollectedAwards.end(), collected->begin(), collected->end());
    }
    if (object.extra) {
        object.extra = nullptr;
        IPlayerMapFacts::Current(false)->SetObject(sceneId, object);
    }
}

// The current scene must be a home scene before the base conditions are asked; missing scene facts
// count as a no.
bool UpgradeDecorEventData::EventExistsForCurrentPlayer(const GameEventStartup& startup) const {
    const IScenesFacts* scenes = IScenesFacts::Current();
    if (!scenes || !std::dynamic_pointer_cast<HomeSceneData>(scenes->GetCurrentScene())) return false;
    return GameEventData::EventExistsForCurrentPlayer(startup);
}

// Clearing anything but an obstacle earns nothing. The reward is based on the obstacle's energy
// cost.
void UpgradeDecorEventData::CheckEvent(GameEventProgress&, const SceneClearEvent& data, bool&) const {
    const auto* obstacle = dynamic_cast<const ObstacleData*>(data.clearable);
    if (!obstacle) return;
    for (const auto& system : GetComponents<GameEventItemRewardSystem>()) {
        system->Award(obstacle->energyCost, data.target.scene.get(), data.target.id);
    }
}

// Matched by address, so only the very object Decor() returns qualifies. It may spawn until the
// map holds an upgrade state for it, and also when there are no map facts.
bool UpgradeDecorEventData::CanSpawnEventEntity(const PlayerNonPersistentEntityData& data) const {
    const std::shared_ptr<UpgradeDecorData> decor = Decor();
    if (!decor || &data != decor.get()) return false;
    const IPlayerMapFacts* map = IPlayerMapFacts::Current();
    std::int32_t state = 0;
    return !map || !map->TryGetUpgradeState(*decor, state);
}

UpgradeDecorProgress* UpgradeDecorEventData::GetStorage() const { return GameEventData::GetStorage<UpgradeDecorProgress>(); }

bool UpgradeDecorEventData::TryGetStorage(UpgradeDecorProgress*& storage) const {
    return GameEventData::TryGetStorage<UpgradeDecorProgress>(storage);
}

std::shared_ptr<UpgradeDecorData> UpgradeDecorEventData::Decor() const {
    UpgradeDecorProgress* storage = nullptr;
    return TryGetStorage(storage) ? storage->decor : currentDecor;
}

// Gives a pointer into decorsInfo, null when no entry names the decor. The first matching entry
// wins.
const std::vector<UpgradeDecorEventData::StateInfo>* UpgradeDecorEventData::States() const {
    const std::shared_ptr<UpgradeDecorData> decor = Decor();
    for (const StateDecorInfo& info : decorsInfo) {
        if (info.decor == decor) return &info.states;
    }
    return nullptr;
}

// The index is clamped: with 4 states, state 3 asks for index 4 and gets the cost at index 3. The
// result alone therefore does not show that the decor is at its top, which is why Upgrade asks
// CanUpgrade first.
std::vector<ItemStack> UpgradeDecorEventData::GetNextStateCost() const {
    const auto* states = States();
    const std::shared_ptr<UpgradeDecorData> decor = Decor();
    const StateInfo* next = states && decor ? ClampedAt(*states, decor->CurrentState() + 1) : nullptr;
    return next ? next->upgradeCost : std::vector<ItemStack>();
}

Cutscene UpgradeDecorEventData::GetCurrentStateCutscene() const {
    const auto* states = States();
    const std::shared_ptr<UpgradeDecorData> decor = Decor();
    const StateInfo* current = states && decor ? ClampedAt(*states, decor->CurrentState()) : nullptr;
    return current ? current->cutscene : Cutscene();
}

// Out of range gives null instead of clamping, since a clamped index would offer the last state's
// rewards again under another number.
const std::vector<ItemStack>* UpgradeDecorEventData::GetStateRewards(std::int32_t state) const {
    const auto* states = States();
    if (!states || state < 0 || state >= static_cast<std::int32_t>(states->size())) return nullptr;
    return &(*states)[static_cast<std::size_t>(state)].rewards;
}

// True means nothing is left to claim, which includes an unknown state, a state without rewards
// and missing storage.
bool UpgradeDecorEventData::IsCollectedReward(std::int32_t state) const {
    const std::vector<ItemStack>* rewards = GetStateRewards(state);
    UpgradeDecorProgress* storage = nullptr;
    if (!rewards || rewards->empty() || !TryGetStorage(storage)) return true;
    return storage->rewardsProgress[state];
}

// Builds the bits expected when the states below untilReward are all claimed and reports any
// difference from the stored ones. With rewards in states 1 and 2 and untilReward 3, bits 1 and 2
// are expected; if only bit 1 is stored, the answer is true.
bool UpgradeDecorEventData::HasRewards(std::int32_t untilReward) const {
    const GameEventProgress* record = progress();
    UpgradeDecorProgress* storage = nullptr;
    if (!record || record->state == GameEventProgressState::Completed || !TryGetStorage(storage)) return false;
    const auto* states = States();
    BitArray built(std::max(untilReward, 0));
    for (std::int32_t i = 0; i < untilReward; ++i) {
        const bool hasRewards = states && i < static_cast<std::int32_t>(states->size()) &&
                                !(*states)[static_cast<std::size_t>(i)].rewards.empty();
        built.Set(i, hasRewards);
    }
    // Compared over the whole built array: a stored array shorter than it (8 bits at first) would
    // otherwise hide the rewards of the states past its end until one of them was collected.
    const auto& stored = storage->rewardsProgress.GetBackingData();
    const auto& expected = built.GetBackingData();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::uint8_t have = i < stored.size() ? stored[i] : 0;
        if (have != expected[i]) return true;
    }
    return false;
}

// Looks at the full list, including states not reached yet, whereas CanCollectRewards stops at the
// current one.
bool UpgradeDecorEventData::HasAllRewardsReceived() const {
    const auto* states = States();
    return states && !HasRewards(static_cast<std::int32_t>(states->size()));
}

bool UpgradeDecorEventData::CanCollectRewards() const {
    const std::shared_ptr<UpgradeDecorData> decor = Decor();
    // The bound is exclusive, hence the + 1: at state 2, states 0, 1 and 2 count.
    return decor && HasRewards(decor->CurrentState() + 1);
}

bool UpgradeDecorEventData::CollectSpecificAward(std::int32_t rewardState) const {
    const std::shared_ptr<UpgradeDecorData> decor = Decor();
    if (!decor || rewardState > decor->CurrentState() || IsCollectedReward(rewardState)) return false;
    const std::vector<ItemStack>* rewards = GetStateRewards(rewardState);
    if (!rewards || rewards->empty()) return false;
    TransactionInfo(&TransactionSource::ChargedDecor, itemId, korv::FileId::None).Award(*rewards);
    // Storage exists here, because without it IsCollectedReward answers true and the call has
    // already ended. This bit is what refuses a second claim.
    GetStorage()->rewardsProgress.Set(rewardState, true);
    return true;
}

// The outputs are written only when the result is true. object is a copy, so callers must hand it
// to SetObject for a change to reach the map.
bool UpgradeDecorEventData::TryGetSceneDecor(PlayerMapObject& object, SceneId& sceneId) const {
    const IPlayerMapFacts* map = IPlayerMapFacts::Current();
    const std::shared_ptr<UpgradeDecorData> decor = Decor();
    if (!map || !decor) return false;
    for (const auto& [id, placed] : map->Objects()) {
        if (placed.id == decor->itemId) {
            object = placed;
            sceneId = id;
            return true;
        }
    }
    return false;
}

// Compares with Decor(), so a started event is found by its stored decor and others by
// currentDecor.
std::shared_ptr<UpgradeDecorEventData> UpgradeDecorEventData::GetEventForDecor(const UpgradeDecorData& decor) {
    for (const auto& event : GameData::All<UpgradeDecorEventData>()) {
        if (event->Decor().get() == &decor) return event;
    }
    return nullptr;
}

// Clears extra on placed decors that have an upgrade state but no event that names them any more.
void UpgradeDecorEventData::CheckAllDecors() {
    IPlayerMapFacts* map = IPlayerMapFacts::Current(false);
    if (!map) return;
    for (const auto& [decor, state] : map->UpgradedDecors()) {
        if (!decor || GetEventForDecor(*decor)) continue;
        // placed is a copy, changed on the map only by SetObject. The break ends the walk over
        // Objects() right after that write, so only the first object with the item id is handled.
        for (auto [id, placed] : map->Objects()) {
            if (placed.id != decor->itemId) continue;
            if (placed.extra) {
                placed.extra = nullptr;
                map->SetObject(id, placed);
            }
            break;
        }
    }
}

}  // namespace tamrows::configs
