#pragma once

// The faces node kinds show to the Expedition module and the client. A kind derives from the
// interfaces it implements, so the module finds, for example, every close listener of an
// expedition with a type test. Rules run on the profile's thread.

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "shared/configs/live/expeditions/expedition_node_progress.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows {
class ItemStackCollection;
}

namespace tamrows::configs {

class CharacterData;
class CompleteExpeditionResponse;
class ExpeditionItem;
class ExpeditionNode;
class SceneData;

// How the client points at a node's scene objects.
enum class HighlightType : std::int32_t { Default = 0, Arrow = 1 };
BOOST_DESCRIBE_ENUM(HighlightType, Default, Arrow)

// A node with a displayable progress. Its total and progress are the node's own (`total`,
// `GetProgress()` of AsNode()).
class IExpeditionNode {
public:
    virtual ~IExpeditionNode() = default;
    // The node showing this face; every implementer is an ExpeditionNode.
    const ExpeditionNode& AsNode() const;
};

// A node that produces an expedition item; its progress is the number produced.
class IExpeditionItemProducer : public virtual IExpeditionNode {
public:
    // The item produced; an empty item means the node produces nothing.
    virtual const ExpeditionItem& expeditionItem() const = 0;
    // The scene the item is produced in; none unless the kind names one.
    virtual std::shared_ptr<SceneData> targetScene() const { return nullptr; }
};

// A node that needs expedition items.
class IExpeditionItemConsumer {
public:
    virtual ~IExpeditionItemConsumer() = default;
    // Appends the expedition items the node needs (all of them with ignoreCount, else those still
    // needed); kinds give the list, none by default.
    virtual void GetAllItems(std::vector<ItemStack>& listToFill, bool ignoreCount) const {
        (void)listToFill;
        (void)ignoreCount;
    }
    // How many of the stack's expedition item the node still needs; 0 by default.
    virtual std::int32_t GetRemainingCount(const ItemStack& stack) const {
        (void)stack;
        return 0;
    }
};

// A node told when its expedition is removed.
class IExpeditionCloseListener {
public:
    virtual ~IExpeditionCloseListener() = default;
    // Called by the Expedition module for the node, in node order, while it removes the
    // expedition: the node's record (null when it has none), whether its bit is set, the removal
    // time and the response of the closing request (null when the removal has none). Inside the
    // closing request; the default does nothing.
    virtual void ExpeditionClosing(ExpeditionNodeProgress* progress, bool isCompleted, korv::Timestamp endTime,
                                   CompleteExpeditionResponse* response) const {
        (void)progress;
        (void)isCompleted;
        (void)endTime;
        (void)response;
    }
};

// A node that adds its own conversions of left-over items when its expedition is removed.
class IExpeditionConversionListener {
public:
    virtual ~IExpeditionConversionListener() = default;
    // Appends the expedition items the node converts to `converted` and what they turn into to
    // `awarded`. Called by the Expedition module while it removes the expedition, after the close
    // listeners; the default adds nothing.
    virtual void ExpeditionItemsConvert(std::vector<ItemStack>& converted, ItemStackCollection& awarded) const {
        (void)converted;
        (void)awarded;
    }
};

// A node that receives module events of type T while it has a progress record: the Expedition
// module delivers each event inside the request that raised it (see NodeEventListeners).
template <class T>
class IENodeEventListener {
public:
    virtual ~IENodeEventListener() = default;
    // Applies the event to the node's record; sets `completed` to finish the node. Kinds give the
    // rule; this default ignores the event.
    virtual void Event(const T& data, ExpeditionNodeProgress& progress, bool& completed) const {
        (void)data;
        (void)progress;
        (void)completed;
    }
};

// A node that points at scene objects the client highlights and towards which characters walk.
class IExpeditionTargetSceneObjects {
public:
    virtual ~IExpeditionTargetSceneObjects() = default;
    // The scene objects pointed at; none by default.
    virtual std::vector<SceneIdRef> sceneRefs() const { return {}; }
    // The characters drawn to the objects; none by default.
    virtual std::vector<std::shared_ptr<CharacterData>> attractsCharacters() const { return {}; }
    // Whether the client highlights the objects (`highlightTargets`; kinds keep a field of that
    // name); false by default.
    virtual bool HighlightsTargets() const { return false; }
    // How the client highlights them (`highlightType`, likewise a field name); Default by default.
    virtual HighlightType TargetHighlightType() const { return HighlightType::Default; }
    // Whether the client still treats the referenced object as the node's target; true by default.
    virtual bool IsReferencedObjectActive(const SceneIdRef& reference) const {
        (void)reference;
        return true;
    }
    // Whether the node is done; false by default.
    virtual bool IsCompleted() const { return false; }
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::HighlightType)
