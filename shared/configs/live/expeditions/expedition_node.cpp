/*
 * Supplies the base behaviour of a graph node: its names and icon, the load check and the queries
 * about one player's progress. The node holds configuration only, so completed, state, unlocked
 * and GetNodeProgress each ask the current IExpeditionFacts and answer as for a fresh player when
 * there is none. Node kinds change the results by overriding the virtual methods called here, such
 * as GetExercises, total and defaultIcon.
 */
#include "shared/configs/live/expeditions/expedition_node.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/item_nodes.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/type_name.h"

namespace tamrows::configs {

namespace {

std::string TagsText(ExpeditionNodeTags tags) {
    const auto bits = static_cast<std::int32_t>(tags);
    std::string result;
    // The enumerators are declared in ascending value order.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<ExpeditionNodeTags>>([&](auto tag) {
        const auto value = static_cast<std::int32_t>(tag.value);
        // Every bit of the enumerator must be set. For example, tags of 10 hold bits 2 and 8 and
        // give "Clothes,Zone1"; bits that match no enumerator add nothing.
        if ((bits & value) != value) return;
        if (!result.empty()) result += ',';
        result += tag.name;
    });
    return result;
}

}  // namespace

// GetExercises returns a reference, so the absent array has to be an object that outlives the
// call.
const ExpeditionNode::Exercises ExpeditionNode::emptyref;

// Casts across from the interface to the node base. A class that implements the interface without
// deriving from ExpeditionNode makes this throw std::bad_cast.
const ExpeditionNode& IExpeditionNode::AsNode() const { return dynamic_cast<const ExpeditionNode&>(*this); }

std::string ExpeditionNode::displayName() const {
    if (!GameItemComponent::owner) return {};
    if (const auto name = defaultDisplayName()) return "[" + FileIdName(fileId) + "] " + *name;
    const std::string& objectName = name();
    const auto cut = objectName.find(" - ");
    // The 3 is the length of the separator. Only the first one counts, so "A - B - C" becomes "B -
    // C".
    return cut == std::string::npos ? objectName : objectName.substr(cut + 3);
}

std::shared_ptr<korv::localization::LString> ExpeditionNode::GetLocalizedName() const {
    if (text.hasNonEmptyKey()) return std::make_shared<korv::localization::Lkey<>>(text);
    if (const auto* producer = dynamic_cast<const IExpeditionItemProducer*>(this))
        return std::make_shared<korv::localization::Lkey<>>(producer->expeditionItem().name);
    return nullptr;
}

std::optional<std::string> ExpeditionNode::Validate() const {
    for (const auto& parent : parents) {
        if (!parent) return "One of expedition node parents is null";
    }
    // Tests whether the array is present, not whether it has elements: an absent and an empty
    // array both pass.
    if (const Exercises& exercises = GetExercises()) {
        for (const auto& exercise : *exercises) {
            if (!exercise) return "One of expedition exercises is null";
        }
    }
    return std::nullopt;
}

std::shared_ptr<Icon> ExpeditionNode::icon() const { return overrideIcon ? overrideIcon : defaultIcon(); }

void ExpeditionNode::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)progress;
    (void)args;
    // Cleared before the throw, so a caller that catches the error does not take the node for
    // completed.
    completed = false;
    throw korv::NotSupportedException(korv::SimpleTypeName(typeid(*this)) + " cannot be completed from request");
}

bool ExpeditionNode::CanAddExercise(const ExpeditionNode* node) const {
    return dynamic_cast<const ENodeExpeditionItem*>(node) == nullptr;
}

std::optional<std::string> ExpeditionNode::defaultDisplayName() const {
    if (text.hasNonEmptyKey()) return text.debugValue();
    // The base fallback calls GameItemComponent::displayName by its qualified name. A virtual call
    // would lead back to ExpeditionNode::displayName, which calls this method, and never end.
    return fallbackEditorText();
}

bool ExpeditionNode::completed() const {
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    return facts && facts->IsNodeCompleted(this);
}

std::int32_t ExpeditionNode::GetProgress() const {
    // Must come first: completion normally drops the record, and without one the count below would
    // start again from nothing. A completed node with a total of 5 reports 5.
    if (completed()) return total();
    // The record may be null here, so each override of the pointer overload has to accept null.
    return GetProgress(GetNodeProgress());
}

std::vector<std::shared_ptr<ExpeditionNode>> ExpeditionNode::GetNodesFlaggedForStarting() const {
    const Exercises& exercises = GetExercises();
    return exercises ? *exercises : std::vector<std::shared_ptr<ExpeditionNode>>();
}

void ExpeditionNode::ChangeEnergyType(ItemStack& stack, EnergyType type) {
    if (stack.type == StackType::Energy) stack.index = static_cast<std::int32_t>(type);
}

void ExpeditionNode::ChangeEnergyType(std::vector<ItemStack>& stacks, EnergyType type) {
    for (ItemStack& stack : stacks) ChangeEnergyType(stack, type);
}

ExpeditionData* ExpeditionNode::owner() const noexcept {
    // The qualified name is needed because this method hides the base field of the same name.
    return dynamic_cast<ExpeditionData*>(GameItemComponent::owner);
}

const std::string& ExpeditionNode::GetTagsString() const {
    // Concurrent first callers wait until the text is built. A later change to tags would not show
    // in it.
    std::call_once(tagsOnce, [this] { cachedTagsString = TagsText(tags); });
    return cachedTagsString;
}

NodeState ExpeditionNode::state() const {
    IExpeditionFacts* facts = IExpeditionFacts::Current();
    if (!facts) return NodeState::None;
    // GetNodeState also hands back a record through this argument; it is not used here.
    ExpeditionNodeProgress* record = nullptr;
    return facts->GetNodeState(*this, record);
}

bool ExpeditionNode::unlocked() const {
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    return facts && facts->IsNodeUnlocked(this);
}

ExpeditionNodeProgress* ExpeditionNode::GetNodeProgress() const {
    const IExpeditionFacts* facts = IExpeditionFacts::Current();
    return facts ? facts->GetNodeProgress(*this) : nullptr;
}

std::shared_ptr<ExpeditionNode> ExpeditionNode::SharedFromOwner() const {
    const ExpeditionData* expedition = owner();
    if (!expedition) return nullptr;
    for (const auto& element : expedition->elements) {
        // Returning the owner's own pointer shares its reference count; a new shared_ptr made from
        // this would delete the node a second time.
        if (element.get() == this) return element;
    }
    return nullptr;
}

}  // namespace tamrows::configs
