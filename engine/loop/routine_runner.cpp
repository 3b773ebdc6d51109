/*
 * Steps routines and keeps track of what each one waits for. Start registers an entry and takes
 * its first step at once; after each step Advance either finishes the routine or has Schedule file
 * a Waiting ticket by what was yielded. RunDue and RunEndOfFrame redeem the tickets in their
 * phases. Stopping does not search the waiting lists: Valid rejects a ticket whose entry is gone,
 * stopped or filed again since.
 */
#include "engine/loop/routine_runner.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/loop/frame_loop.h"

namespace engine::loop {
namespace {

// Slot in the high half, generation in the low: slot 3, generation 7 gives 0x300000007. A slot
// reused with another generation gets another key. The cast must come before the shift to make
// room for the slot.
std::uint64_t KeyOf(const core::TableEntry& host) {
    return (static_cast<std::uint64_t>(host.Slot()) << 32) | host.Generation();
}

}  // namespace

RoutineRunner::RoutineRunner(FrameLoop& loop) : loop_(loop) {
    hostsLeaving_ = loop.Table().leftHierarchy.Subscribe([this](core::Component& host) { StopAll(host); });
}

RoutineRunner::~RoutineRunner() {
    // Unsubscribed first: a Dispose below that takes a host out of the hierarchy would otherwise
    // reach StopAll, which erases from entries_ during this loop.
    hostsLeaving_.Reset();
    for (auto& item : entries_) {
        auto& entry = item.second;
        core::RunLogged([&] { entry->routine->Dispose(); }, "[RoutineRunner] dispose");
    }
}

RoutineHandle RoutineRunner::Start(core::Component& host, std::shared_ptr<Routine> routine) {
    // A host whose destruction has begun has already had its routines stopped; one started now
    // would outlive it.
    if (!host.IsAlive() || host.IsBeingDestroyed() || host.Owner().IsBeingDestroyed() ||
        !host.Owner().ActiveInHierarchy() || routine == nullptr) {
        core::Log::Write(core::LogType::Error, "[RoutineRunner] " + host.Owner().Path() +
                                                   ": a routine cannot start on an inactive or destroyed object");
        return {};
    }
    const std::uint64_t id = nextId_++;
    auto entry = std::make_unique<Entry>();
    entry->host = core::ObjectRef<core::Component>(&host);
    entry->hostKey = KeyOf(host);
    entry->routine = std::move(routine);
    // Registered in both maps before the first step, so the routine can already be stopped, by
    // host or by routine, from inside that step. If it ends there, the caller gets an empty
    // handle.
    entries_.emplace(id, std::move(entry));
    byHost_[KeyOf(host)].push_back(id);
    Advance(id);
    return entries_.contains(id) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineRunner::Advance(std::uint64_t id) {
    Entry* entry = entries_.at(id).get();
    if (!entry->host) {
        Finish(id);
        return;
    }
    entry->stepping = true;
    bool more = false;
    // The entry's own storage stays put while it steps: only Finish erases it, and Finish waits.
    const bool returned = core::RunLogged([&] { more = entry->routine->Step(); }, [&] {
        core::Component* host = entry->host.Get();
        return "[RoutineRunner] " + (host != nullptr ? host->Owner().Path() : std::string("a destroyed host"));
    });
    entry->stepping = false;
    if (!returned || !more || entry->stopped) {
        Finish(id);
    } else {
        Schedule(id, *entry);
    }
}

void RoutineRunner::Schedule(std::uint64_t id, Entry& entry) {
    // The new serial makes any earlier ticket of this routine stale.
    const Waiting waiting{id, ++entry.serial};
    const Yield yield = entry.routine->Current();
    if (std::holds_alternative<EndOfFrame>(yield)) {
        endOfFrame_.push_back(waiting);
        return;
    }
    if (const auto* wait = std::get_if<Seconds>(&yield); wait != nullptr && wait->seconds >= 0) {
        // An infinite wait is parked: nothing looks at it until it is stopped.
        if (std::isinf(wait->seconds)) return;
        timed_.push({loop_.clock.frameTimeDouble + wait->seconds, waiting});
        return;
    }
    // Next frame: from inside a frame that is the following one; between frames, the coming one.
    // The counter is raised during the last phase, so from there on the current value is next.
    const int phase = loop_.CurrentPhase();
    const std::uint64_t counter = loop_.clock.frameCounter;
    // With the counter at 5, a yield in the routine phase is due in frame 6. An attachment of the
    // destroy phase already sees 6, as does code between frames, so there the counter is taken
    // unchanged; adding 1 would skip a frame.
    entry.dueFrame = phase == 0 || phase == static_cast<int>(Phase::Destroy) ? counter : counter + 1;
    nextFrame_.push_back(waiting);
}

bool RoutineRunner::Valid(Waiting w) const {
    const auto it = entries_.find(w.id);
    return it != entries_.end() && it->second->serial == w.serial && !it->second->stopped;
}

void RoutineRunner::RunDue() {
    std::vector<Waiting> ready;
    std::vector<Waiting> later;
    for (const Waiting w : nextFrame_) {
        if (!Valid(w)) continue;
        (entries_.at(w.id)->dueFrame <= loop_.clock.frameCounter ? ready : later).push_back(w);
    }
    // The lists are settled before anything steps, so a routine that yields again during this pass
    // is filed for a later one and cannot step twice here.
    nextFrame_.swap(later);
    const double now = loop_.clock.frameTime;
    while (!timed_.empty() && timed_.top().due <= now) {
        if (Valid(timed_.top().waiting)) ready.push_back(timed_.top().waiting);
        timed_.pop();
    }
    // Due routines step in the order they were started.
    std::sort(ready.begin(), ready.end(), [](Waiting a, Waiting b) { return a.id < b.id; });
    for (const Waiting w : ready) {
        // Checked again because a routine stepped earlier in this pass may have stopped this one.
        if (Valid(w)) Advance(w.id);
    }
}

void RoutineRunner::RunEndOfFrame() {
    // Emptied before stepping: a routine that yields EndOfFrame again is filed for the next frame
    // instead of extending this loop. These step in the order they yielded, not by id.
    const std::vector<Waiting> waiting = std::exchange(endOfFrame_, {});
    for (const Waiting w : waiting) {
        if (Valid(w)) Advance(w.id);
    }
}

void RoutineRunner::Stop(RoutineHandle handle) {
    const auto it = entries_.find(handle.id);
    if (it == entries_.end()) return;
    if (it->second->stepping) {
        // The routine's own Step is on the stack, so finishing now would destroy its entry under
        // it. Advance sees the mark once Step returns.
        it->second->stopped = true;
    } else {
        Finish(handle.id);
    }
}

void RoutineRunner::Stop(const core::Component& host, const Routine& routine) {
    const auto it = byHost_.find(KeyOf(host));
    if (it == byHost_.end()) return;
    // A copy, because Finish erases from this vector and drops the map entry with the last id.
    // Each id is looked up again since a Dispose may have ended others.
    const std::vector<std::uint64_t> ids = it->second;
    for (const std::uint64_t id : ids) {
        const auto entry = entries_.find(id);
        if (entry != entries_.end() && entry->second->routine.get() == &routine) Stop(RoutineHandle{id});
    }
}

void RoutineRunner::StopAll(const core::Component& host) {
    const auto it = byHost_.find(KeyOf(host));
    if (it == byHost_.end()) return;
    const std::vector<std::uint64_t> ids = it->second;
    for (const std::uint64_t id : ids) Stop(RoutineHandle{id});
}

void RoutineRunner::Finish(std::uint64_t id) {
    const auto it = entries_.find(id);
    if (it == entries_.end()) return;
    // Taken out of both maps before Dispose runs, so a Stop from inside Dispose finds nothing and
    // Dispose is not called twice. The local pointer keeps the entry alive until the call is over.
    std::unique_ptr<Entry> entry = std::move(it->second);
    entries_.erase(it);
    if (auto host = byHost_.find(entry->hostKey); host != byHost_.end()) {
        std::erase(host->second, id);
        if (host->second.empty()) byHost_.erase(host);
    }
    core::RunLogged([&] { entry->routine->Dispose(); }, "[RoutineRunner] dispose");
}

}  // namespace engine::loop
