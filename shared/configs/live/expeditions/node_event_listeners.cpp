#include "shared/configs/live/expeditions/node_event_listeners.h"

#include <algorithm>
#include <mutex>

namespace tamrows::configs {
namespace {

struct EventTypeProbe {
    std::type_index type;
    const void* (*probe)(const ExpeditionNode&);
    void (*deliver)(const void*, const korv::ServerEvent&, ExpeditionNodeProgress&, bool&);
};

// Filled at start-up and read by every initialisation after it; the lock covers tests that
// register while another thread loads.
std::mutex probesLock;
std::vector<EventTypeProbe>& Probes() {
    static std::vector<EventTypeProbe> probes;
    return probes;
}

}  // namespace

void NodeEventListeners::RegisterProbe(std::type_index type, ProbeFn probe, Entry::DeliverFn deliver) {
    std::lock_guard lock(probesLock);
    auto& probes = Probes();
    if (std::none_of(probes.begin(), probes.end(), [&](const EventTypeProbe& p) { return p.type == type; }))
        probes.push_back({type, probe, deliver});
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
                entry.index = node->index;
                entry.listener = listener;
                entry.deliver = probe.deliver;
                entries.push_back(entry);
            }
        }
        if (!entries.empty()) byType.emplace_back(probe.type, std::move(entries));
    }
}

}  // namespace tamrows::configs
