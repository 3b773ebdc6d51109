#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <typeindex>
#include <utility>
#include <vector>

#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/node_interfaces.h"
#include "shared/runtime/module.h"

namespace tamrows::configs {

// The nodes of one expedition that listen to module events, per event type: built once when the
// expedition is initialised, so a delivery finds its listeners by the event's type without a type
// test per node and without allocating. Event types are registered once at start-up
// (RegisterEventType<T>, done by the expedition registration for every event a node kind listens
// to); a node kind listening to another type must register it there. Read-only after building.
class NodeEventListeners {
public:
    // One listening node and the way to hand it an event of the entry's type.
    class Entry {
    public:
        // The listening node (owned by its expedition) and its position in the expedition's
        // elements.
        const ExpeditionNode* node = nullptr;
        std::int32_t index = 0;
        // Hands the event to the node's Event with its record; the event must be of the type the
        // entry was found under.
        void Deliver(const korv::ServerEvent& event, ExpeditionNodeProgress& progress, bool& completed) const {
            deliver(listener, event, progress, completed);
        }
        // The same for a caller that knows the event's type T, which must be the type the entry
        // was found under (For<T>): one virtual call, no thunk.
        template <class T>
        void Deliver(const T& data, ExpeditionNodeProgress& progress, bool& completed) const {
            static_cast<const IENodeEventListener<T>*>(listener)->Event(data, progress, completed);
        }

    private:
        friend class NodeEventListeners;
        using DeliverFn = void (*)(const void*, const korv::ServerEvent&, ExpeditionNodeProgress&, bool&);
        const void* listener = nullptr;
        DeliverFn deliver = nullptr;
    };

    // Makes the nodes that implement IENodeEventListener<T> findable by T. Start-up only, before
    // configurations load; registering a type twice changes nothing.
    template <class T>
    static void RegisterEventType() {
        RegisterProbe(std::type_index(typeid(T)), &Probe<T>, &DeliverAs<T>, &DeliverAllAs<T>);
    }

    // The listeners of every registered event type among `nodes`, in node order.
    void Build(std::span<const std::shared_ptr<ExpeditionNode>> nodes);
    // The listeners to an event type, in node order; empty when none listens.
    std::span<const Entry> For(std::type_index type) const {
        const Group* group = GroupOf(type);
        return group ? std::span<const Entry>(group->entries) : std::span<const Entry>();
    }
    template <class T>
    std::span<const Entry> For() const {
        return For(std::type_index(typeid(T)));
    }
    // Hands `event` to every listener of its type in one call, in node order: listener i of
    // For(event.Type()) gets *records[i] and is skipped when records[i] is null; the nodes that
    // report completion are appended to `completedNodes`. `records` must have that span's size.
    // One indirect call per event rather than one per listener; allocates only when
    // completedNodes must grow.
    void Deliver(const korv::ServerEvent& event, std::span<ExpeditionNodeProgress* const> records,
                 std::vector<const ExpeditionNode*>& completedNodes) const;

private:
    using ProbeFn = const void* (*)(const ExpeditionNode&);

    template <class T>
    static const void* Probe(const ExpeditionNode& node) {
        return dynamic_cast<const IENodeEventListener<T>*>(&node);
    }
    template <class T>
    static void DeliverAs(const void* listener, const korv::ServerEvent& event, ExpeditionNodeProgress& progress,
                          bool& completed) {
        static_cast<const IENodeEventListener<T>*>(listener)->Event(*event.As<T>(), progress, completed);
    }
    using DeliverAllFn = void (*)(std::span<const Entry>, const korv::ServerEvent&,
                                  std::span<ExpeditionNodeProgress* const>, std::vector<const ExpeditionNode*>&);
    template <class T>
    static void DeliverAllAs(std::span<const Entry> listeners, const korv::ServerEvent& event,
                             std::span<ExpeditionNodeProgress* const> records,
                             std::vector<const ExpeditionNode*>& completedNodes) {
        const T& data = *event.As<T>();
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            if (records[i] == nullptr) continue;
            bool completed = false;
            listeners[i].Deliver(data, *records[i], completed);
            if (completed) completedNodes.push_back(listeners[i].node);
        }
    }
    static void RegisterProbe(std::type_index type, ProbeFn probe, Entry::DeliverFn deliver, DeliverAllFn deliverAll);

    // The listeners to one event type and the call that hands them an event of it.
    struct Group {
        std::type_index type;
        std::vector<Entry> entries;
        DeliverAllFn deliverAll = nullptr;
    };
    const Group* GroupOf(std::type_index type) const {
        // A handful of event types per expedition: a linear scan beats hashing the type's name.
        for (const Group& group : byType) {
            if (group.type == type) return &group;
        }
        return nullptr;
    }

    std::vector<Group> byType;
};

}  // namespace tamrows::configs

