#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <typeindex>
#include <utility>
#include <vector>

#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/node_interfaces.h"
#include "shared/framework/extended/module.h"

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
        RegisterProbe(std::type_index(typeid(T)), &Probe<T>, &DeliverAs<T>);
    }

    // The listeners of every registered event type among `nodes`, in node order.
    void Build(std::span<const std::shared_ptr<ExpeditionNode>> nodes);
    // The listeners to an event type, in node order; empty when none listens.
    std::span<const Entry> For(std::type_index type) const {
        // A handful of event types per expedition: a linear scan beats hashing the type's name.
        for (const auto& [listened, entries] : byType) {
            if (listened == type) return entries;
        }
        return {};
    }
    template <class T>
    std::span<const Entry> For() const {
        return For(std::type_index(typeid(T)));
    }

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
    static void RegisterProbe(std::type_index type, ProbeFn probe, Entry::DeliverFn deliver);

    std::vector<std::pair<std::type_index, std::vector<Entry>>> byType;
};

}  // namespace tamrows::configs

