/*
 * Implements small condition and action nodes. The progress methods ignore the stored record and
 * read current facts or the inventory on each call, so their result can fall as well as rise, and
 * each has a fallback for absent facts or profile. The completion methods leave the record and the
 * completed flag untouched; of them, only the cheat node awards items.
 */
#include "shared/configs/live/expeditions/simple_nodes.h"

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/catalog/world/player_map_facts.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/craft_recipes_facts.h"
#include "shared/framework/core/enum_utils.h"
#include "shared/runtime/profile.h"
#include "shared/economy/inventory.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::configs {

std::int32_t ENodeFameLevel::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    const IRelationsFacts* facts = IRelationsFacts::Current();
    // Progress is one above the stored fame level: level 3 reports 4, and missing facts report 1.
    return korv::WrapAdd(facts ? facts->fameLevel() : 0, 1);
}

std::int32_t ENodeGetPower::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    const ICraftRecipesFacts* facts = ICraftRecipesFacts::Current();
    return facts ? facts->maxLabor() : 0;
}

std::shared_ptr<Icon> ENodeHaveDecor::defaultIcon() const { return decor ? decor->icon : nullptr; }

std::int32_t ENodeHaveDecor::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    const IPlayerMapFacts* facts = IPlayerMapFacts::Current();
    // Without a decor the count is still asked for, with ItemId::None; the tileable node below
    // returns 0 in that case instead.
    return facts ? facts->CountOfType(decor ? decor->itemId : korv::ItemId::None) : 0;
}

std::string_view ENodeHaveItems::module() const {
    return items.type == StackType::ExpeditionItem ? "Expedition" : "Inventory";
}

std::vector<std::string_view> ENodeHaveItems::modules() const {
    if (items.type != StackType::ExpeditionItem) return {"Inventory"};
    // An expedition item depends on whatever its own node depends on, so a condition node's
    // modules are passed on. Another kind of node, or none, casts to null and leaves plain
    // "Expedition".
    const auto* producer = dynamic_cast<const ENodeCondition*>(items.expeditionItemNode().get());
    if (producer) return producer->modules();
    return {"Expedition"};
}

std::shared_ptr<Icon> ENodeHaveItems::defaultIcon() const { return ItemStackExtensions::GetIcon(items); }

std::int32_t ENodeHaveItems::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    // The profile is tested before the inventory instance is requested; without one nothing is
    // counted.
    if (!korv::Profile::current()) return 0;
    return Inventory::InstanceReadonly().Count(items);
}

std::optional<std::string> ENodeHaveItems::validate() const {
    if (!items.exists()) return "Нет требуемого предмета";
    return std::nullopt;
}

std::shared_ptr<Icon> ENodeHaveTileables::defaultIcon() const { return tileable ? tileable->icon : nullptr; }

std::int32_t ENodeHaveTileables::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    const IPlayerMapFacts* facts = IPlayerMapFacts::Current();
    return facts && tileable ? facts->TileablePositionCount(*tileable) : 0;
}

std::int32_t ENodeMansionLevel::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    // A node without a required stage counts as met, even when no facts are available.
    if (!stage) return 1;
    // Stays -1 when the facts, the restoration data or the reached stage cannot be found, which
    // keeps a stage with index 0 unmet.
    std::int32_t current = -1;
    const ICraftRecipesFacts* facts = ICraftRecipesFacts::Current();
    const MansionRestorationData* mansion = MansionRestorationData::Instance();
    if (facts && mansion) {
        if (const auto reached = (*mansion)[facts->mansionStage()]) current = reached->index;
    }
    // Progress is a yes or no, not the stage index: with index 2 reached, a required index of 2
    // gives 1 and a required index of 3 gives 0.
    return current >= stage->index ? 1 : 0;
}

// Has no effect of its own; completed keeps the value the caller passed in.
void ENodeFinishExpedition::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)progress;
    (void)args;
    (void)completed;
}

std::optional<std::string> ENodeCharacterMilestone::defaultDisplayName() const {
    return std::string(korv::EnumUtils<MilestoneLevel>::ToString(level));
}

void ENodeCharacterMilestone::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args,
                                       bool& completed) const {
    (void)progress;
    (void)args;
    (void)completed;
    ExceptionExtensions::Fail(this, "Obsolete");
}

std::optional<std::string> ENodeCheat::defaultDisplayName() const {
    return "Особое: " + std::string(korv::EnumUtils<Type>::ToString(type));
}

void ENodeCheat::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)progress;
    (void)args;
    (void)completed;
    // Other cheat types award nothing here. The node is passed to the transaction along with the
    // ExpeditionMisc source.
    if (type == Type::CheatItems) TransactionInfo(&TransactionSource::ExpeditionMisc, *this).Award(cheatItems);
}

}  // namespace tamrows::configs
