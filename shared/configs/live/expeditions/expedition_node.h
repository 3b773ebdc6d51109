#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_component.h"
// After the component base: the field values need the data-asset base complete.
#include "shared/configs/catalog/config_field_values.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/value_types.h"
#include "shared/configs/live/expeditions/expedition_node_progress.h"
#include "shared/configs/live/expeditions/node_interfaces.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

class ExpeditionData;

// Flags a node carries for analytics and filtering.
enum class ExpeditionNodeTags : std::int32_t {
    GlobalTasks = 1,
    Clothes = 2,
    Treasury = 4,
    Zone1 = 8,
    Zone2 = 16,
    Zone3 = 32,
    Zone4 = 64,
    Future7 = 128,
    Future8 = 256,
    Future9 = 512,
};
BOOST_DESCRIBE_ENUM(ExpeditionNodeTags, GlobalTasks, Clothes, Treasury, Zone1, Zone2, Zone3, Zone4, Future7, Future8,
                    Future9)

// The state of a node for one player; the values are ordered (None < ... < Closed).
enum class NodeState : std::uint8_t { None = 0, Available = 1, InProgress = 2, Completed = 3, Closed = 4 };
BOOST_DESCRIBE_ENUM(NodeState, None, Available, InProgress, Completed, Closed)

// Sets of node states, one bit per state (1 shifted left by the state's value). Closed is in none.
enum class NodeStateFlags : std::int32_t {
    NotAvailible = 1,
    NotStarted = 3,
    NotCompleted = 7,
    Completed = 8,
    Started = 12,
    Availible = 14,
};
BOOST_DESCRIBE_ENUM(NodeStateFlags, NotAvailible, NotStarted, NotCompleted, Completed, Started, Availible)

// True when `flags` holds the bit of `state`.
constexpr bool HasState(NodeStateFlags flags, NodeState state) noexcept {
    return (static_cast<std::int32_t>(flags) >> static_cast<std::int32_t>(state) & 1) != 0;
}

// An item local to one expedition, produced by a node. Plain record without config identity.
class ExpeditionItem {
public:
    std::shared_ptr<Icon> icon;
    korv::localization::Lkey<> name;
    korv::localization::Lkey<> description{std::string(), std::string()};
    // How many items beyond the consumers' needs the producer may make.
    std::int32_t overproduce = 0;

    // True when the item has no icon: the node then produces nothing.
    bool empty() const { return !Icon::References(icon); }

    BOOST_DESCRIBE_CLASS(ExpeditionItem, (), (icon, name, description, overproduce), (), ())
};

struct CompleteNode;

// One step of an expedition's graph: a component of its ExpeditionData. A node becomes available
// when every parent is completed; the player's progress lives in the Expedition module
// (IExpeditionFacts), so a node keeps no player state of its own. Node kinds derive from it and
// override the virtual rules below (declared in slot order). Read-only once initialised; the rule
// operations run on the profile's thread, and queries made without a current profile answer as for
// a fresh player.
class ExpeditionNode : public GameItemComponent, public IHasLocalizedName, public korv::IValidateConfig {
public:
    // The colour of the node in the authoring tool's graph view.
    enum class EditorColor : std::int32_t { Gray = 0, Blue = 1, Lime = 2, Green = 3, Yellow = 4, Orange = 5, Red = 6 };
    // An exercise array slot; nullopt is the absent array.
    using Exercises = std::optional<std::vector<std::shared_ptr<ExpeditionNode>>>;

    // Position of the node in the authoring tool's graph view.
    Vector2Int gpos;
    // Nodes that must all be completed before this one is available.
    std::vector<std::shared_ptr<ExpeditionNode>> parents;
    // The node's title.
    korv::localization::Lkey<> text;
    // The client starts the node by itself as soon as it is available.
    bool autoStart = true;
    // Replaces the kind's default icon when set.
    std::shared_ptr<Icon> overrideIcon;
    ExpeditionNodeTags tags{};

    // The always-absent exercise array, the base answer of GetExercises.
    static const Exercises emptyref;
    // The authoring tool's node box, 160 by 40.
    static constexpr Vector2 DefaultEditorSize{160.0f, 40.0f};

    // 1. Authoring tool: empty without an owner; else "[" fileId "] " + defaultDisplayName, or,
    // when that is null, the object name with everything up to the first " - " cut off.
    std::string displayName() const override;
    // 2. `text` when it has a key; else a producer's expedition item name; else null.
    std::shared_ptr<korv::localization::LString> GetLocalizedName() const override;
    // 3. Run after loading; a text fails the load: a null parent or a null exercise.
    std::optional<std::string> Validate() const override;
    // 4. Large-asset filter hook; leaves the list unchanged.
    virtual void FilterReferences(korv::Timestamp time, std::vector<AssetReference<>>& assetReferences) const {
        (void)time;
        (void)assetReferences;
    }
    // 5. The kind's icon; none in the base.
    virtual std::shared_ptr<Icon> defaultIcon() const { return nullptr; }
    // 6. overrideIcon when set, else defaultIcon.
    virtual std::shared_ptr<Icon> icon() const;
    // 7. The complete request's rule, called with `completed` true on the record the module made or
    // kept; a kind refuses by raising or by setting `completed` false. The base refuses with a
    // not-supported error naming the class: a kind without a completion rule is never completed.
    virtual void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const;
    // 8. Called once when the node's progress record is made, before it is stored; the base does
    // nothing.
    virtual void Activate(ExpeditionNodeProgress& progress) const { (void)progress; }
    // 9. The interact request's rule with its parameter; the base does nothing.
    virtual void Interact(ExpeditionNodeProgress& progress, std::int32_t p) const {
        (void)progress;
        (void)p;
    }
    // 10. The authoring tool's colour; Gray in the base.
    virtual EditorColor editorColor() const { return EditorColor::Gray; }
    // 11. The authoring tool's warning, or none; the base has none.
    virtual std::optional<std::string> validate() const { return std::nullopt; }
    // 12. The node's exercise array (sub-nodes of the same expedition); the base: emptyref.
    virtual const Exercises& GetExercises() const { return emptyref; }
    // 13. Authoring tool: false only for an expedition-item node.
    virtual bool CanAddExercise(const ExpeditionNode* node) const;
    // 14. A node the graph view draws as an extra dependency; none in the base.
    virtual std::shared_ptr<ExpeditionNode> virtualDependency() const { return nullptr; }
    // 15. True keeps the node's progress record after completion; false in the base.
    virtual bool preserveStateAfterCompletion() const { return false; }
    // 16. True lets requests still reach the node after completion; false in the base.
    virtual bool activeAfterCompletion() const { return false; }
    // 17. Rewrites the node's energy costs to `type`; the base has none.
    virtual void ChangeEnergyType(EnergyType type) { (void)type; }
    // 18. The authoring tool's node box.
    virtual Vector2 editorSize() const { return DefaultEditorSize; }
    // 19. The debug text of `text` when it has a key, else fallbackEditorText.
    virtual std::optional<std::string> defaultDisplayName() const;
    // 20. The component's display name.
    virtual std::string fallbackEditorText() const { return GameItemComponent::displayName(); }
    // 21. The Expedition module's IsNodeCompleted; false without a current profile.
    virtual bool completed() const;
    // 22. The node is done in one action (its progress is not a count); true in the base.
    virtual bool isSingularAction() const { return true; }
    // 23. The figure progress runs up to; 1 in the base.
    virtual std::int32_t total() const { return 1; }
    // 24. The progress from the record (null: not started); 0 in the base.
    virtual std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const {
        (void)progress;
        return 0;
    }
    // 25. `total` when completed, else GetProgress of the module's record (null without one).
    virtual std::int32_t GetProgress() const;
    // 26. The nodes the client starts with this one although their autoStart is false; the
    // exercises in the base.
    virtual std::vector<std::shared_ptr<ExpeditionNode>> GetNodesFlaggedForStarting() const;
    // 27. The resources the quest view shows for the node; none in the base.
    virtual std::vector<ItemStack> GetDisplayResources() const { return {}; }

    // Sets the energy type of `stack` when it is an Energy stack; other stacks are untouched.
    static void ChangeEnergyType(ItemStack& stack, EnergyType type);
    // The same for every stack of the list.
    static void ChangeEnergyType(std::vector<ItemStack>& stacks, EnergyType type);

    // The owning expedition, or null when the owner is not an expedition.
    ExpeditionData* owner() const noexcept;
    // The names of the tag values all of whose bits are set in `tags`, in ascending value order,
    // joined by ","; empty for no tags. Computed once (thread-safe) and kept.
    const std::string& GetTagsString() const;
    // The node's state for the player; None without a current profile.
    NodeState state() const;
    // The Expedition module's IsNodeUnlocked; false without a current profile.
    bool unlocked() const;
    // isSingularAction and a total of 1.
    bool CanHideProgress() const { return isSingularAction() && total() == 1; }
    // The module's record for the node, or null (also without a current profile).
    ExpeditionNodeProgress* GetNodeProgress() const;
    // This node as held by its owner (shares ownership with the loaded configuration); null when
    // it has no expedition owner.
    std::shared_ptr<ExpeditionNode> SharedFromOwner() const;

    BOOST_DESCRIBE_NESTED_ENUM(EditorColor, Gray, Blue, Lime, Green, Yellow, Orange, Red)
    BOOST_DESCRIBE_CLASS(ExpeditionNode, (GameItemComponent), (gpos, parents, text, autoStart, overrideIcon, tags), (),
                         ())

private:
    // The text form of `tags`, filled once under tagsOnce; not persisted.
    mutable std::string cachedTagsString;
    mutable std::once_flag tagsOnce;
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpeditionItem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpeditionNode)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpeditionNode::EditorColor)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpeditionNodeTags)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NodeState)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NodeStateFlags)
