/*
 * Sorts an expedition's nodes into one group per event type and hands each event to its group.
 * Registration stores typed functions behind untyped pointers, Build runs every registered probe
 * over the nodes, and Deliver picks the group by the event's type. A type registered after Build
 * is not found until the next Build.
 */
#include "shared/configs/live/expeditions/node_event_listeners.h"

#include <algorithm>
#include <mutex>

#include "shared/framework/versioning/version_errors.h"

namespace tamrows::configs {
namespace {

// The pointer that probe returns addresses the node's IENodeEventListener<T> base, which may
// differ from the node's own address, so only functions made for the same T may cast it back.
struct EventTypeProbe {
    std::type_index type;
    const void* (*probe)(const ExpeditionNode&);
    void (*deliver)(const void*, const korv::ServerEvent&, ExpeditionNodeProgress&, bool&);
    void (*deliverAll)(std::span<const NodeEventListeners::Entry>, const korv::ServerEvent&,
                       std::span<ExpeditionNodeProgress* const>, std::vector<const ExpeditionNode*>&);
};

// Filled at start-up and read by every initialisation after it; the lock covers tests that
// register while another thread loads.
std::mutex probesLock;
std::vector<EventTypeProbe>& Probes() {
    static std::vector<EventTypeProbe> probes;
    return probes;
}

}  // namespace

void NodeEventListeners::RegisterProbe(std::type_index type, ProbeFn probe, Entry::DeliverFn deliver,
                                       DeliverAllFn deliverAll) {
    std::lock_guard lock(probesLock);
    auto& probes = Probes();
    if (std::none_of(probes.begin(), probes.end(), [&](const EventTypeProbe& p) { return p.type == type; }))
        probes.push_back({type, probe, deliver, deliverAll});
}

void NodeEventListeners::Deliver(const korv::ServerEvent& event, std::span<ExpeditionNodeProgress* const> records,
                                 std::vector<const ExpeditionNode*>& completedNodes) const {
    const Group* group = GroupOf(event.Type());
    if (group == nullptr) return;
    // The typed loop indexes records by listener position, so a size mismatch must stop here,
    // before the first listener is called.
    if (records.size() != group->entries.size()) {
        throw korv::ArgumentException("records", "The records do not match the event's listeners");
    }
    group->deliverAll(group->entries, event, records, completedNodes);
}

void NodeEventListeners::Build(std::span<const std::shared_ptr<ExpeditionNode>> nodes) {
    byType.clear();
    std::lock_guard lock(probesLock);
    for (const EventTypeProbe& probe : Probes()) {
        std::vector<Entry> entries;
        for (const auto& node : nodes) {
            if (!node) continue;
            if (const void* listener = probe.probe(*node)) {
                Entry entry;
                entry.node = node.get();
                // The index is copied, so nodes need their final index before Build runs.
                entry.index = node->index;
                entry.listener = listener;
                entry.deliver = probe.deliver;
                entries.push_back(entry);
            }
        }
        if (!entries.empty()) byType.push_back({probe.type, std::move(entries), probe.deliverAll});
    }
}

}  // namespace tamrows::configs
