/*
 * Turns game events into progress on generated quests, picks targets for the kinds that draw one,
 * and supplies texts, icons and localisation key descriptors. The exercises are const configs, so
 * all progress is written to the quest record passed in. The changed flag follows two conventions:
 * kinds that go through Count set it only for a non-zero amount, while those that call Add
 * directly set it on every call. Recipe quests share the helpers in detail, which identify a
 * target by its collection's itemId plus its own fileId.
 */
#include "shared/configs/catalog/progression/daily_quest_exercises.h"

#include <algorithm>
#include <cstddef>

#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/order_records.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/payment_records.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/localization/lstring_values.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/profile/random_selector.h"

namespace tamrows::configs {

namespace {

using korv::localization::StaticKeyClass;
using korv::localization::StaticKeyField;

// Both parameters are taken by value and moved on, so the temporaries built by the KeyClass
// methods are not copied again here.
StaticKeyClass ExerciseKeys(std::string name, std::vector<StaticKeyField> fields) {
    StaticKeyClass type;
    type.name = std::move(name);
    type.fields = std::move(fields);
    return type;
}

// Uses WrapAdd because overflow of a plain signed addition is undefined in C++. It does not touch
// the changed flag; a caller that uses it directly has to set that itself.
void Add(GeneratedQuestProgressBase& state, std::int32_t amount) { state.current = korv::WrapAdd(state.current, amount); }

// Adds `amount` and sets changed; nothing for a zero amount.
void Count(GeneratedQuestProgressBase& state, std::int32_t amount, bool& changed) {
    // Only zero is filtered. With current at 4, an amount of 3 gives 7 and sets changed; an amount
    // of 0 leaves both as they were, including a changed already set by an earlier quest.
    if (amount == 0) return;
    Add(state, amount);
    changed = true;
}

// The type has to be tested along with the index, because index is numbered per stack type: energy
// stacks hold an EnergyType in the same field.
bool IsCurrency(const ItemStack& stack, CurrencyType currency) {
    return stack.type == StackType::Currency && stack.index == static_cast<std::int32_t>(currency);
}

// Gives a real text object rather than null, so a template such as Text[...] still receives an
// argument when a quest has no target to name.
korv::localization::LStringPtr EmptyText() { return std::make_shared<korv::localization::Lprimitive>(std::string()); }

// Null is an accepted argument, which lets callers pass on the result of a failed lookup without a
// test of their own. Otherwise the result wraps the caption key, not translated words.
korv::localization::LStringPtr NameOf(const GameItem* item) {
    if (item == nullptr) return EmptyText();
    return std::make_shared<korv::localization::Lkey<>>(item->caption);
}

// The raw pointer owns nothing, so it relies on the catalog keeping the animal loaded. Callers
// test it for null before use.
const AnimalData* TargetAnimal(const GeneratedQuestProgressBase& quest) {
    return GameData::Get<AnimalData>(quest.itemId, false).get();
}

// The animal's main product: the item of its first Item reward.
std::shared_ptr<ItemData> MainProduct(const AnimalData& animal) { return ItemStackExtensions::GetItem(animal.recipeRewards); }

}  // namespace

// Copies the key into a shared object, so the returned text does not depend on the lifetime of the
// argument.
ExerciseText ExerciseKeyText(const korv::localization::Lkey<>& key) { return std::make_shared<korv::localization::Lkey<>>(key); }

// Auto-complete ------------------------------------------------------------------------------------

void DailyQuestAutoComplete::GenerateExercise(GeneratedQuestProgressBase& quest, IntRange) const { quest.max = 0; }

// Currency and stack counters --------------------------------------------------------------------

void DailyQuestBuyCashNewExercise::CheckEvent(GeneratedQuestProgressBase& state, const PaymentEvent&, bool& changed) const {
    // The awards list exists only inside a reward-giving request; without one nothing is counted.
    const auto& awards = Inventory::InstanceReadonly().collectedAwards;
    if (awards) {
        // Adds up the cash in the awards rather than reading the payment itself: awards of 50
        // cash, one item and 20 cash raise current by 70.
        for (const ItemStack& stack : *awards) {
            if (IsCurrency(stack, CurrencyType::Cash)) Add(state, stack.amount);
        }
    }
    // Set even when no cash was found or no awards list exists, so the flag means that a payment
    // was handled, not that current rose.
    changed = true;
}

// Adds the collected count, not one per event. Collecting 5 of another currency leaves current
// alone but still sets changed.
void DailyQuestCollectCashExercise::CheckEvent(GeneratedQuestProgressBase& state, const CurrencyCollectEvent& data,
                                               bool& changed) const {
    if (data.type == CurrencyType::Cash) Add(state, data.count);
    changed = true;
}

// Progress is the amount spent, not the number of purchases: spending 30 cash and then 20 raises
// current by 50.
void DailyQuestSpendCashExercise::CheckEvent(GeneratedQuestProgressBase& state, const Inventory::ItemStackSpending& data,
                                             bool& changed) const {
    if (IsCurrency(data.stack, CurrencyType::Cash)) Add(state, data.stack.amount);
    changed = true;
}

// Follows the same rule as the cash version, so the same spending event advances at most one of
// the two: a stack has a single currency index.
void DailyQuestSpendMoneyExercise::CheckEvent(GeneratedQuestProgressBase& state, const Inventory::ItemStackSpending& data,
                                              bool& changed) const {
    if (IsCurrency(data.stack, CurrencyType::Money)) Add(state, data.stack.amount);
    changed = true;
}

void DailyQuestSpendEnergyExercise::CheckEvent(GeneratedQuestProgressBase& state, const Inventory::ItemStackSpending& data,
                                               bool& changed) const {
    // For energy stacks the index is an EnergyType, so spending any kind other than Normal adds
    // nothing.
    if (data.stack.type == StackType::Energy && data.stack.index == static_cast<std::int32_t>(EnergyType::Normal)) {
        Add(state, data.stack.amount);
    }
    changed = true;
}

void DailyQuestSpendItemExercise::CheckEvent(GeneratedQuestProgressBase& state, const Inventory::ItemStackSpending& data,
                                             bool& changed) const {
    // The match is decided by the equality of ItemStack. What is added is the amount of the spent
    // stack, not the amount configured in target.
    if (data.stack == target) Add(state, data.stack.amount);
    changed = true;
}

std::string DailyQuestSpendItemExercise::displayName() const { return "Spend item " + target.ToString(); }
std::shared_ptr<Icon> DailyQuestSpendItemExercise::GetIcon(const GeneratedQuestProgressBase&) const {
    return ItemStackExtensions::GetIcon(target);
}
// The target is fixed in the config, so the quest argument is not needed; the target's name key
// becomes the argument of the text.
ExerciseText DailyQuestSpendItemExercise::GetText(const GeneratedQuestProgressBase&) const {
    return Text[std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(target))];
}
ExerciseText DailyQuestSpendItemExercise::GetSeasonPassText(const GeneratedQuestProgressBase&) const {
    return SeasonPassText[std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(target))];
}

// Map clears ----------------------------------------------------------------------------------------

void DailyQuestClearMapChestExercise::CheckEvent(GeneratedQuestProgressBase& state, const SceneClearEvent& data,
                                                 bool& changed) const {
    // A clear without a clearable stands for a map chest here, and adsChest takes the ad chests
    // out again. Both conditions are needed for the event to count.
    if (data.clearable == nullptr && !data.adsChest) Count(state, 1, changed);
}

void DailyQuestClearObstacleExercise::CheckEvent(GeneratedQuestProgressBase& state, const SceneClearEvent& data,
                                                 bool& changed) const {
    // The cast of a null clearable gives null, so chest clears drop out here. No single event can
    // therefore count for both this exercise and the map chest one.
    if (dynamic_cast<const ObstacleData*>(data.clearable) != nullptr) Count(state, 1, changed);
}

// Animals and items ---------------------------------------------------------------------------------

void DailyQuestCollectAnimalsExercise::GenerateExercise(GeneratedQuestProgressBase& quest, IntRange baseCount) const {
    RandomSelector<const AnimalData*> selector;
    // Animals compete with equal weight 1, however many products they give. One without an Item
    // reward has no main product and is skipped, as is one whose product is not yet available at
    // the current level.
    for (const auto& animal : GameData::All<AnimalData>()) {
        const std::shared_ptr<ItemData> product = MainProduct(*animal);
        if (product && product->AvailableAtCurrentLevel()) selector.Add(animal.get(), 1);
    }
    GenerateBase(quest, static_cast<const GameItem*>(selector.selected()), baseCount);
}

void DailyQuestCollectAnimalsExercise::CheckEvent(GeneratedQuestProgressBase& state, const AnimalCollectEvent& data,
                                                  bool& changed) const {
    // Compares ids rather than pointers, because the quest keeps its target as itemId. The whole
    // count is added: with current at 2, collecting 3 from the target animal gives 5.
    if (data.animal != nullptr && data.animal->itemId == state.itemId) Count(state, data.count, changed);
}

// Shows the animal itself, whereas the two texts below name its product.
std::shared_ptr<Icon> DailyQuestCollectAnimalsExercise::GetIcon(const GeneratedQuestProgressBase& progress) const {
    const AnimalData* animal = TargetAnimal(progress);
    return animal ? animal->icon : nullptr;
}
ExerciseText DailyQuestCollectAnimalsExercise::GetText(const GeneratedQuestProgressBase& progress) const {
    const AnimalData* animal = TargetAnimal(progress);
    // The temporary shared_ptr from MainProduct lives until the end of the full expression, so the
    // raw pointer is valid while NameOf reads the caption. A missing animal or product ends up as
    // the empty text.
    return Text[NameOf(animal ? MainProduct(*animal).get() : nullptr)];
}
ExerciseText DailyQuestCollectAnimalsExercise::GetSeasonPassText(const GeneratedQuestProgressBase& progress) const {
    const AnimalData* animal = TargetAnimal(progress);
    return SeasonPassText[NameOf(animal ? MainProduct(*animal).get() : nullptr)];
}

void DailyQuestCollectItemExercise::CheckEvent(GeneratedQuestProgressBase& state, const ItemCollectEvent& data,
                                               bool& changed) const {
    // The null test must come first, since the comparison reads target. The event carries an item
    // id, not an item object.
    if (target == nullptr || data.item != target->itemId) return;
    // Written on every matching event, ahead of the count; repeats store the same target again.
    state.item = target;
    Count(state, data.count, changed);
}

std::string DailyQuestCollectItemExercise::displayName() const {
    return "Collect " + (target ? target->displayName() : std::string());
}
std::shared_ptr<Icon> DailyQuestCollectItemExercise::GetIcon(const GeneratedQuestProgressBase&) const {
    return target ? target->icon : nullptr;
}
ExerciseText DailyQuestCollectItemExercise::GetText(const GeneratedQuestProgressBase&) const { return Text[NameOf(target.get())]; }
ExerciseText DailyQuestCollectItemExercise::GetSeasonPassText(const GeneratedQuestProgressBase&) const {
    return SeasonPassText[NameOf(target.get())];
}

// Feature events ------------------------------------------------------------------------------------

void DailyQuestCompleteDailyQuestExercise::CheckEvent(GeneratedQuestProgressBase& state, const DailyQuestsData&,
                                                      bool& changed) const {
    // The event's payload is ignored; the number comes from the current facts provider. Without a
    // provider the total is taken as 0, which can never raise a non-negative current.
    const IDailyQuestsFacts* quests = IDailyQuestsFacts::Current();
    const std::int32_t completed = quests ? quests->completedCount() : 0;
    // Takes over the absolute total instead of adding one, so repeated events do not count twice.
    // Progress never falls: with current at 2, a total of 3 gives 3, and a later total of 0 leaves
    // it at 3.
    if (completed > state.current) {
        state.current = completed;
        changed = true;
    }
}

void DailyQuestCompleteEventQuest::CheckEvent(GeneratedQuestProgressBase& state, const ExpeditionNode& data, bool& changed) const {
    // Only nodes that are an ENodeQuest add progress, one each. Other node types still set changed
    // below.
    if (dynamic_cast<const ENodeQuest*>(&data) != nullptr) Add(state, 1);
    changed = true;
}

// The order's content plays no part: each delivered order counts as one.
void DailyQuestCompleteOrderExercise::CheckEvent(GeneratedQuestProgressBase& state, const Order&, bool& changed) const {
    Count(state, 1, changed);
}
void DailyQuestCompletePartyExercise::CheckEvent(GeneratedQuestProgressBase& state, const PartyStartedEvent&, bool& changed) const {
    Count(state, 1, changed);
}
// This and the other plane exercises have the same body; the event type in the signature alone
// decides which one a delivered event reaches.
void DailyQuestPlaneCompleteOrder::CheckEvent(GeneratedQuestProgressBase& state, const PlaneCompleteOrderEvent&,
                                              bool& changed) const {
    Count(state, 1, changed);
}
void DailyQuestPlaneCompleteSlot::CheckEvent(GeneratedQuestProgressBase& state, const PlaneCompleteSlotEvent&,
                                             bool& changed) const {
    Count(state, 1, changed);
}
void DailyQuestSendPlaneExercise::CheckEvent(GeneratedQuestProgressBase& state, const PlaneSendEvent&, bool& changed) const {
    Count(state, 1, changed);
}
// Counts productions, not the quantity produced, as the payload is never read.
void DailyQuestFuelProductionExercise::CheckEvent(GeneratedQuestProgressBase& state, const FuelProductionData&,
                                                  bool& changed) const {
    Count(state, 1, changed);
}
void DailyQuestTraderExercise::CheckEvent(GeneratedQuestProgressBase& state, const TraderOrder&, bool& changed) const {
    Count(state, 1, changed);
}

void DailyQuestWatchExpeditionAds::CheckEvent(GeneratedQuestProgressBase& state, const WatchAdsEvent& data, bool& changed) const {
    // Placements are matched by pointer identity. Empty entries are skipped, so an event with a
    // null placement matches nothing, and a placement listed twice still counts once.
    const bool listed = std::any_of(placements.begin(), placements.end(),
                                    [&](const auto& placement) { return placement && placement.get() == data.placement; });
    if (listed) Add(state, 1);
    changed = true;
}

// Every RecipeCompleteEvent that arrives counts as one; the recipe it concerns is not examined.
void DailyQuestFinishCropAnyExercise::CheckEvent(GeneratedQuestProgressBase& state, const RecipeCompleteEvent&,
                                                 bool& changed) const {
    Count(state, 1, changed);
}

// Recipes -------------------------------------------------------------------------------------------

namespace detail {

// Resolves the quest's two-part target: itemId finds the collection, fileId the recipe within it.
// Null when the collection is not found or holds no such recipe, so callers must test the result.
const RecipeData* TargetRecipe(const GeneratedQuestProgressBase& quest) {
    const auto collection = GameData::Get<RecipeCollection>(quest.itemId, false);
    if (!collection) return nullptr;
    for (const auto& recipe : collection->elements) {
        // The cast brings fileId into the signed 32-bit form in which the quest's value is
        // compared. IsTargetRecipe uses the same cast, and the two must stay in step.
        if (recipe && static_cast<std::int32_t>(recipe->fileId) == quest.fileId) return recipe.get();
    }
    return nullptr;
}

// A null owner, or an owner that is not a RecipeCollection, makes the cast give null, and the
// result is then null as well.
const RecipesBuildingData* RecipeBuilding(const RecipeData& recipe) {
    const auto* collection = dynamic_cast<const RecipeCollection*>(recipe.owner);
    return collection ? collection->source() : nullptr;
}

// Tests the same pair as TargetRecipe, without searching the catalog. Both halves matter: for a
// quest with itemId 40 and fileId 7, recipe 7 of collection 41 does not match.
bool IsTargetRecipe(const RecipeData& recipe, const GeneratedQuestProgressBase& quest) {
    return static_cast<std::int32_t>(recipe.fileId) == quest.fileId && recipe.owner != nullptr &&
           recipe.owner->itemId == quest.itemId;
}

// Gathers the eligible recipes of the given buildings, draws one, scales the count range by its
// product's difficulty and passes both to GenerateBase. If unspecific is set the draw is skipped,
// and the quest takes the exercise as its target with the range unscaled.
void GenerateRecipeQuest(const DailyQuestExerciseData& exercise, GeneratedQuestProgressBase& quest, IntRange baseCount,
                         bool unspecific, std::span<const float> multipliers,
                         std::span<const RecipesBuildingData* const> buildings) {
    const RecipeData* chosen = nullptr;
    if (!unspecific) {
        RandomSelector<const RecipeData*> selector;
        for (const RecipesBuildingData* building : buildings) {
            // Null buildings and buildings without a recipe collection are passed over, so the
            // caller need not filter its list.
            const std::shared_ptr<RecipeCollection> recipes = building ? building->GetRecipes() : nullptr;
            if (!recipes) continue;
            for (const auto& recipe : recipes->elements) {
                // Hidden recipes and those tied to a game event can never become the target of a
                // generated quest.
                if (!recipe || recipe->hidden || recipe->gameEvent) continue;
                const std::shared_ptr<ItemData> product = recipe->GetProductionItem();
                // The product test guards the two calls after it. A recipe enters the draw only if
                // its product is available at the current level and also passes the order
                // generator's own check.
                if (product && product->AvailableAtCurrentLevel() && product->SafeForGeneratingInOrder(false)) {
                    selector.Add(recipe.get(), 1);
                }
            }
        }
        // Drawn once after all buildings are gathered, so weight goes to recipes, not buildings: a
        // building with nine eligible recipes and one with a single recipe make ten entries of
        // equal weight.
        chosen = selector.selected();
    }
    if (chosen != nullptr) {
        const std::shared_ptr<ItemData> product = chosen->GetProductionItem();
        // Overwrites the local copy of the range, so the caller's value is unaffected. A recipe
        // without a product would use the multiplier of difficulty 0.
        baseCount = ScaleRecipeRange(baseCount, multipliers, product ? product->difficulty : 0);
    }
    // Without a chosen recipe the exercise itself is the target.
    exercise.GenerateBase(quest, chosen != nullptr ? static_cast<const GameItemComponent*>(chosen) : &exercise, baseCount);
}

// Uses difficulty as an index into multipliers. For a range of 10 to 20 and multipliers 1 and 0.5,
// difficulty 1 gives 5 to 10, while difficulty 2 lies past the end and leaves 10 to 20.
IntRange ScaleRecipeRange(IntRange baseCount, std::span<const float> multipliers, std::int32_t difficulty) {
    float multiplier = 1.0f;
    // The sign is tested before the cast, as a negative number turned into size_t becomes a huge
    // index.
    if (difficulty >= 0 && static_cast<std::size_t>(difficulty) < multipliers.size()) {
        multiplier = multipliers[static_cast<std::size_t>(difficulty)];
    }
    // A multiplier of zero or less means no scaling, not a count of zero. Returning early for 1
    // also keeps the range exact: a float cannot hold every integer above 16777216, so the round
    // trip could alter large counts.
    if (multiplier <= 0.0f || multiplier == 1.0f) return baseCount;
    return {korv::RoundToInt32(static_cast<float>(baseCount.min) * multiplier),
            korv::RoundToInt32(static_cast<float>(baseCount.max) * multiplier)};
}

// Names the recipe after its main reward, not after the recipe itself. The result is never null:
// an unresolved recipe and an empty name key both give the empty text.
korv::localization::LStringPtr TargetRecipeName(const GeneratedQuestProgressBase& quest) {
    const RecipeData* recipe = TargetRecipe(quest);
    if (recipe == nullptr) return EmptyText();
    const korv::localization::Lkey<> name = ItemStackExtensions::GetName(ItemStackExtensions::GetMainStack(recipe->rewards));
    if (name.empty()) return EmptyText();
    return std::make_shared<korv::localization::Lkey<>>(name);
}

// Count has internal linkage through the unnamed namespace; this wrapper makes its rule for a
// single step callable from other source files.
void CountOne(GeneratedQuestProgressBase& state, bool& changed) { Count(state, 1, changed); }

}  // namespace detail

// Static keys ----------------------------------------------------------------------------------------

StaticKeyClass DailyQuestAutoComplete::KeyClass() {
    // The class and field names are plain strings, so renaming a class or member does not update
    // them. Only fields listed here become part of the descriptor.
    return ExerciseKeys("DailyQuestAutoComplete", {StaticKeyField::Key("Text", Text)});
}
StaticKeyClass DailyQuestBuyCashNewExercise::KeyClass() {
    return ExerciseKeys("DailyQuestBuyCashNewExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
// LocationText appears only for the kinds that list it here; a kind's list has to name each key
// that should be in its descriptor.
StaticKeyClass DailyQuestClearMapChestExercise::KeyClass() {
    return ExerciseKeys("DailyQuestClearMapChestExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText), StaticKeyField::Key("LocationText", LocationText)});
}
StaticKeyClass DailyQuestClearObstacleExercise::KeyClass() {
    return ExerciseKeys("DailyQuestClearObstacleExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText), StaticKeyField::Key("LocationText", LocationText)});
}
StaticKeyClass DailyQuestCollectCashExercise::KeyClass() {
    return ExerciseKeys("DailyQuestCollectCashExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
StaticKeyClass DailyQuestCompleteDailyQuestExercise::KeyClass() {
    // Has no season pass entry, unlike most of its neighbours.
    return ExerciseKeys("DailyQuestCompleteDailyQuestExercise", {StaticKeyField::Key("Text", Text)});
}
StaticKeyClass DailyQuestCompleteEventQuest::KeyClass() {
    return ExerciseKeys("DailyQuestCompleteEventQuest", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText), StaticKeyField::Key("LocationText", LocationText)});
}
StaticKeyClass DailyQuestCompleteOrderExercise::KeyClass() {
    return ExerciseKeys("DailyQuestCompleteOrderExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
StaticKeyClass DailyQuestCompletePartyExercise::KeyClass() {
    return ExerciseKeys("DailyQuestCompletePartyExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
StaticKeyClass DailyQuestPlaneCompleteOrder::KeyClass() {
    return ExerciseKeys("DailyQuestPlaneCompleteOrder", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
StaticKeyClass DailyQuestPlaneCompleteSlot::KeyClass() {
    return ExerciseKeys("DailyQuestPlaneCompleteSlot", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
StaticKeyClass DailyQuestSendPlaneExercise::KeyClass() {
    return ExerciseKeys("DailyQuestSendPlaneExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
StaticKeyClass DailyQuestSpendCashExercise::KeyClass() {
    return ExerciseKeys("DailyQuestSpendCashExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
StaticKeyClass DailyQuestSpendEnergyExercise::KeyClass() {
    return ExerciseKeys("DailyQuestSpendEnergyExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText), StaticKeyField::Key("LocationText", LocationText)});
}
StaticKeyClass DailyQuestSpendMoneyExercise::KeyClass() {
    return ExerciseKeys("DailyQuestSpendMoneyExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText), StaticKeyField::Key("LocationText", LocationText)});
}
StaticKeyClass DailyQuestFuelProductionExercise::KeyClass() {
    return ExerciseKeys("DailyQuestFuelProductionExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
StaticKeyClass DailyQuestTraderExercise::KeyClass() {
    return ExerciseKeys("DailyQuestTraderExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
StaticKeyClass DailyQuestWatchExpeditionAds::KeyClass() {
    return ExerciseKeys("DailyQuestWatchExpeditionAds", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText), StaticKeyField::Key("LocationText", LocationText)});
}
StaticKeyClass DailyQuestCollectAnimalsExercise::KeyClass() {
    return ExerciseKeys("DailyQuestCollectAnimalsExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
StaticKeyClass DailyQuestCollectItemExercise::KeyClass() {
    return ExerciseKeys("DailyQuestCollectItemExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
StaticKeyClass DailyQuestSpendItemExercise::KeyClass() {
    return ExerciseKeys("DailyQuestSpendItemExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText), StaticKeyField::Key("LocationText", LocationText)});
}
StaticKeyClass DailyQuestCollectCropExercise::KeyClass() {
    return ExerciseKeys("DailyQuestCollectCropExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}
// Carries two pairs of keys, one for a quest with a specific recipe and one for the unspecific
// form, each with a normal and a season pass text.
StaticKeyClass DailyQuestFinishRecipeExercise::KeyClass() {
    return ExerciseKeys("DailyQuestFinishRecipeExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText), StaticKeyField::Key("UnspecificText", UnspecificText), StaticKeyField::Key("SeasonPassUnspecificText", SeasonPassUnspecificText)});
}
StaticKeyClass DailyQuestFinishCropAnyExercise::KeyClass() {
    return ExerciseKeys("DailyQuestFinishCropAnyExercise", {StaticKeyField::Key("Text", Text), StaticKeyField::Key("SeasonPassText", SeasonPassText)});
}

}  // namespace tamrows::configs
