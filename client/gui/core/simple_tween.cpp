/*
 * Runs at most one eased tween per owner component, all held in one shared State. Tween registers
 * a callback through DoAddTween, and UpdateTweens, reached through Hook, calls it with the share
 * of the remaining distance to keep, ending with 0. While a step walks the entries, additions and
 * stops wait in a queue that is worked off when the step ends. Stopping or replacing a tween first
 * lands the old one on its target. ReportIdle tells the frame schedule when there is nothing to
 * step.
 */
#include "client/gui/core/simple_tween.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/gui/core/gui_context.h"
#include "client/kernel/frame_schedule.h"
#include "engine/ui/ui_graphic.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

struct OwnerKeyHash {
    // The generation is part of the key, so a new component in a reused slot does not inherit the
    // old one's tween.
    std::size_t operator()(const SimpleTween::OwnerKey& key) const noexcept {
        return std::hash<const void*>()(key.table) ^ (static_cast<std::size_t>(key.slot) << 20) ^ key.generation;
    }
};

struct Entry {
    SimpleTween::OwnerKey key;
    TweenInfo info;
    bool removed = false;
};

// The tweens in registration order: entries in a vector (removed ones are tombstones until the
// next compaction) and an index from owner to position.
struct State {
    std::vector<Entry> entries;
    std::unordered_map<SimpleTween::OwnerKey, std::size_t, OwnerKeyHash> index;
    std::size_t removedCount = 0;
    bool updating = false;
    struct Queued {
        SimpleTween::OwnerKey key;
        TweenInfo info;
    };
    std::vector<Queued> queue;

    // The pointer goes stale as soon as entries grows or is compacted.
    Entry* Find(const SimpleTween::OwnerKey& key) {
        const auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second];
    }
    // The slot stays in the vector so that the positions held in the index remain valid; clearing
    // info frees the callback and its captures right away.
    void Remove(const SimpleTween::OwnerKey& key) {
        const auto it = index.find(key);
        if (it == index.end()) return;
        Entry& entry = entries[it->second];
        entry.removed = true;
        entry.info = {};
        index.erase(it);
        ++removedCount;
    }
    // Drops the tombstones once they make up half the vector (never while a step walks it).
    void Compact() {
        // Compaction needs more than half: of 4 entries, 2 tombstones stay and 3 are dropped. A
        // lone removed entry goes at once, which lets the hook turn idle.
        if (updating || removedCount * 2 < entries.size() + 1) return;
        std::erase_if(entries, [](const Entry& e) { return e.removed; });
        removedCount = 0;
        // Erasing shifts the survivors, so each position is written anew.
        for (std::size_t i = 0; i < entries.size(); ++i) index[entries[i].key] = i;
        ReportIdle();
    }
    // Tells the frame schedule whether the hook has anything to step: a step over no entries does
    // nothing, so the schedule skips the hook and may sleep until an entry is added.
    void ReportIdle() const {
        if (FrameSchedule* schedule = FrameSchedule::Existing()) {
            schedule->SetTweenHookIdle(SimpleTween::Hook(), entries.empty());
        }
    }
};

State& S() {
    static State state;
    return state;
}

SimpleTween::OwnerKey KeyOf(const engine::core::Component& owner) {
    return {&owner.Table(), owner.Slot(), owner.Generation()};
}

// The owner while it lives: the entry in its slot with its generation is the same component.
engine::core::Component* Live(const SimpleTween::OwnerKey& key) {
    if (key.table == nullptr) return nullptr;
    return static_cast<engine::core::Component*>(key.table->Resolve(key.slot, key.generation));
}

// Call only from inside a catch block: the bare throw raises the exception being handled again to
// find its type.
void LogCurrent() noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    } catch (...) {
        korv::Logger::Current().LogError("SimpleTween: a tween threw a non-standard exception");
    }
}

}  // namespace

korv::Task<bool> SimpleTween::Tween(engine::core::Component& owner, std::function<void(float)> tween, float duration,
                                    float delay, bool needTask) {
    TweenInfo info;
    if (needTask) info.finish.emplace();
    info.duration = duration;
    // The start is fixed here, so time spent in the queue does not push it back.
    info.start = GuiContext::Current().clock().frameTimeDouble + delay;
    info.lerp = std::move(tween);
    // Taken before info is moved away below.
    korv::Task<bool> task = info.finish ? info.finish->GetTask() : korv::Task<bool>();
    const OwnerKey key = KeyOf(owner);
    auto& s = S();
    // Growing entries during a step would invalidate the references UpdateTweens holds into it.
    if (s.updating) {
        s.queue.push_back({key, std::move(info)});
    } else {
        DoAddTween(key, std::move(info));
    }
    return task;
}

// The graphic is the owner, so a colour tween and an alpha tween on it replace each other; the one
// replaced jumps to its target.
void SimpleTween::TweenColor(engine::ui::UiGraphic& graphic, engine::math::Color color) {
    engine::core::ObjectRef<engine::ui::UiGraphic> ref(&graphic);
    color.a = graphic.color.a;
    (void)Tween(graphic, [ref, color](float k) {
        auto* g = ref.Get();
        if (g == nullptr) return;
        const float c = std::clamp(k, 0.0f, 1.0f);
        // Alpha is read at each call and put back, so changes made to it elsewhere during the
        // tween survive.
        const auto alpha = g->color.a;
        g->color.r = color.r + c * (g->color.r - color.r);
        g->color.g = color.g + c * (g->color.g - color.g);
        g->color.b = color.b + c * (g->color.b - color.b);
        g->color.a = alpha;
        g->MarkMeshDirty();
    }, 0.2f);
}

void SimpleTween::TweenAlpha(engine::ui::UiGraphic& graphic, float alpha) {
    engine::core::ObjectRef<engine::ui::UiGraphic> ref(&graphic);
    (void)Tween(graphic, [ref, alpha](float k) {
        auto* g = ref.Get();
        if (g == nullptr) return;
        g->color.a = alpha + std::clamp(k, 0.0f, 1.0f) * (g->color.a - alpha);
        g->MarkMeshDirty();
    }, 0.2f);
}

// An empty callback means stop: DoAddTween lands the running tween and removes it. During a step
// this happens only when the step ends.
void SimpleTween::StopTween(engine::core::Component& owner) { (void)Tween(owner, nullptr, 0.2f, 0, false); }

void SimpleTween::DoAddTween(const OwnerKey& owner, TweenInfo info) {
    auto& s = S();
    // For a dead owner the callback is not called, as what it captured may be gone too.
    if (Live(owner) == nullptr) {
        s.Remove(owner);
        s.Compact();
        return;
    }
    if (Entry* running = s.Find(owner)) {
        // The replaced tween lands on its target; its task yields false.
        try {
            if (running->info.lerp) running->info.lerp(0);
            if (running->info.finish) running->info.finish->SetResult(false);
        } catch (...) {
            LogCurrent();
        }
        // A callback that adds or stops tweens may reallocate or compact entries, which leaves the
        // earlier pointer dangling.
        running = s.Find(owner);  // the calls above may have registered nothing, but stay safe
        if (info.lerp) {
            if (running != nullptr) {
                // The new tween takes over the old position, so the order of entries and the index
                // stay as they are.
                running->info = std::move(info);
            }
        } else {
            s.Remove(owner);
            s.Compact();
        }
        return;
    }
    if (!info.lerp) return;
    s.index[owner] = s.entries.size();
    s.entries.push_back({owner, std::move(info), false});
    // Only the change from empty to one entry can end idleness, so later additions need no report.
    if (s.entries.size() == 1) s.ReportIdle();
}

// One Action object serves for the whole run, so ReportIdle names the same hook each time.
const Action& SimpleTween::Hook() {
    static const Action hook(&SimpleTween::UpdateTweens);
    return hook;
}

void SimpleTween::UpdateTweens() {
    auto& s = S();
    const auto* context = GuiContext::Existing();
    if (s.entries.empty()) return s.ReportIdle();
    if (context == nullptr) return;
    s.updating = true;
    const double now = context->clock().frameTimeDouble;
    const float delta = context->clock().frameDuration;
    struct Finish {
        // Runs at the end of the step, also when it is left by an exception.
        ~Finish() {
            // The flag is cleared first, so that DoAddTween may compact and tweens registered by
            // callbacks go straight in. Moving the queue out keeps the loop independent of the
            // shared vector.
            auto& state = S();
            state.updating = false;
            auto queue = std::move(state.queue);
            state.queue.clear();
            for (auto& queued : queue) {
                try {
                    DoAddTween(queued.key, std::move(queued.info));
                } catch (...) {
                    LogCurrent();
                }
            }
            state.ReportIdle();
        }
    } finish;
    // Entries appended meanwhile (none: registrations are queued) are not visited; positions stay.
    const std::size_t count = s.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = s.entries[i];
        if (entry.removed) continue;
        TweenInfo& info = entry.info;
        if (info.start > now) continue;
        try {
            // Subtracted as doubles and only then narrowed, which keeps short times exact late in
            // a long session. The cap makes the last step see t = 1.
            const float e = std::min(static_cast<float>(now - info.start), info.duration);
            const float t = e / info.duration;
            float a, b;
            // Quadratic ease in and out. In the first half a is the distance covered and b its
            // speed. In the second, a and b are chosen so that b / (1 - a) is 2 / (1 - t), the
            // mirrored curve's speed over its remaining distance.
            if (t < 0.5f) {
                a = 2 * t * t;
                b = 4 * t;
            } else {
                a = t;
                b = 2;
            }
            // With duration 0.2, delta 0.02 and e = 0.1, t is 0.5 and k = 1 - 0.2 * 4 = 0.2, so a
            // fifth of the distance is left. At e = 0.12 k is already -0.25, so a tween can land
            // before its duration is over.
            const float k = 1 - (delta / (info.duration - e)) * (b / (1 - a));
            engine::core::Component* owner = Live(entry.key);
            if (owner == nullptr) {
                s.queue.push_back({entry.key, {}});
                continue;
            }
            // At t = 1 or with a zero duration the divisions give an infinity or NaN; neither
            // passes k > 0, so the tween lands. A disabled or inactive owner also lands at once
            // instead of pausing.
            if (k > 0 && owner->enabled() && owner->Owner().ActiveInHierarchy()) {
                info.lerp(k);
                continue;
            }
            // Queued before the callback runs, so a tween that the callback registers on this
            // owner comes after the stop and survives it. Working off the stop calls the callback
            // with 0 once more, so it must bear the repeat.
            s.queue.push_back({entry.key, {}});
            info.lerp(0);
            if (info.finish) info.finish->SetResult(true);
        } catch (...) {
            // A throwing callback ends its own tween and the loop goes on with the others; a
            // waiting task still gets true.
            s.queue.push_back({entry.key, {}});
            try {
                if (info.finish) info.finish->SetResult(true);
            } catch (...) {
                LogCurrent();
            }
            // The inner handler is finished by now, so this logs the tween's own exception.
            LogCurrent();
        }
    }
}

// Counts delayed tweens too, but neither tombstones nor queued additions.
std::size_t SimpleTween::Count() { return S().index.size(); }

// Drops the tweens where they stand: no callback is called and no task result is set.
void SimpleTween::Reset() {
    auto& s = S();
    s.entries.clear();
    s.index.clear();
    s.queue.clear();
    s.removedCount = 0;
    s.ReportIdle();
}

}  // namespace tamrows::client
