#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_component.h"
// After the component base: the field values need the data-asset base complete.
#include "shared/configs/catalog/config_field_values.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/live/expeditions/expedition_node_progress.h"
#include "shared/localization/plain_lkey.h"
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

// How the client points at a node's scene objects.
enum class HighlightType : std::int32_t { Default = 0, Arrow = 1 };
BOOST_DESCRIBE_ENUM(HighlightType, Default, Arrow)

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

// One step of an expedition's graph: a component of its ExpeditionData. A node becomes available
// when every parent is completed; the player's progress lives in the Expedition module, so a node
// keeps no player state of its own. Node kinds derive from it; read-only once initialised.
class ExpeditionNode : public GameItemComponent, public IHasLocalizedName {
public:
    // The colour of the node in the authoring tool's graph view.
    enum class EditorColor : std::int32_t { Gray = 0, Blue = 1, Lime = 2, Green = 3, Yellow = 4, Orange = 5, Red = 6 };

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

    // The owning expedition, or null when the owner is not an expedition.
    ExpeditionData* owner() const noexcept;

    // The names of the tag values all of whose bits are set in `tags`, in ascending value order,
    // joined by ","; empty for no tags. Computed on first use and kept (the same text every time).
    const std::string& GetTagsString() const;

    // `text` when it has a key; else null (producer kinds name their expedition item).
    std::shared_ptr<korv::localization::LString> GetLocalizedName() const override;

    // Called once when the node's progress record is made, before it is stored; the base does
    // nothing.
    virtual void Activate(ExpeditionNodeProgress& progress) const { (void)progress; }
    // The authoring tool's colour; Gray in the base.
    virtual EditorColor editorColor() const { return EditorColor::Gray; }
    // The authoring tool's warning, or none; the base has none.
    virtual std::optional<std::string> validate() const { return std::nullopt; }
    // True keeps the node's progress record after completion; false in the base.
    virtual bool preserveStateAfterCompletion() const { return false; }
    // True lets requests still reach the node after completion; false in the base.
    virtual bool activeAfterCompletion() const { return false; }
    // The node is done in one action (its progress is not a count); true in the base.
    virtual bool isSingularAction() const { return true; }
    // The figure progress runs up to; 1 in the base.
    virtual std::int32_t total() const { return 1; }

    BOOST_DESCRIBE_NESTED_ENUM(EditorColor, Gray, Blue, Lime, Green, Yellow, Orange, Red)
    BOOST_DESCRIBE_CLASS(ExpeditionNode, (GameItemComponent), (gpos, parents, text, autoStart, overrideIcon, tags), (),
                         ())

private:
    // The text form of `tags`, filled on first use; not persisted.
    mutable std::optional<std::string> cachedTagsString;
};

}  // namespace tamrows::configs
