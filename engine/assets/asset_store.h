#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_handle.h"
#include "engine/assets/detail/worker.h"
#include "engine/content/content_types.h"
#include "engine/loop/async_op.h"
#include "engine/loop/main_thread_queue.h"

namespace engine::assets {

class Bundle;

// How the store's asynchronous loads share the processor with the main thread: below normal
// yields to it, normal competes with it (while a loading cover hides the frames).
enum class BackgroundLoadingPriority { BelowNormal, Normal };

// The loaded assets of the process and their users, the open bundles, and the worker threads
// that read archives off the main thread. Assets are decoded by the kinds registered in `types`;
// asynchronous work reports through `queue`. Both must outlive the store. Main thread, except
// where a member says otherwise.
class AssetStore {
public:
    AssetStore(const content::ContentTypes& types, loop::MainThreadQueue& queue);
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // The registrar whose asset decoders turn entries into objects.
    const content::ContentTypes& Types() const { return types_; }
    // The queue asynchronous work reports through.
    loop::MainThreadQueue& Queue() const { return queue_; }

    // How many assets the store keeps loaded (of loaded bundles, and those their bundles left
    // behind when unloaded without their objects).
    std::size_t LoadedCount() const;
    // How many handles use the loaded asset `name` of the bundle named `bundle` (0 when not loaded).
    std::size_t Users(std::string_view bundle, std::string_view name) const;
    // Frees every loaded asset no handle uses; the operation is done in the next main-thread phase.
    std::shared_ptr<loop::AsyncOp> ReleaseUnused();
    // The bundles open now, in opening order (the built-in archive is none of them).
    std::vector<std::shared_ptr<Bundle>> OpenBundles() const;
    // Runs `work` on the store's reading thread, after the work posted before it. Any thread.
    void Background(std::function<void()> work) { reader_.Post(std::move(work)); }
    // Lockstep frames: while held, work handed to the store's threads starts only at
    // ReleaseBackground (between frames); BackgroundIdle tells when both threads have finished it.
    // Any thread.
    void HoldBackground(bool hold) {
        reader_.Hold(hold);
        recompressor_.Hold(hold);
    }
    void ReleaseBackground() {
        reader_.ReleaseHeld();
        recompressor_.ReleaseHeld();
    }
    bool BackgroundIdle() const { return reader_.Idle() && recompressor_.Idle(); }
    // The priority of the asynchronous loads (OpenAsync, LoadAsync, scene reads): normal at
    // start; a change applies from the reading thread's next piece of work. Recompression stays on
    // its lowest-priority thread. Main thread.
    void SetBackgroundLoadingPriority(BackgroundLoadingPriority priority) {
        priority_ = priority;
        reader_.SetBelowNormal(priority == BackgroundLoadingPriority::BelowNormal);
    }
    BackgroundLoadingPriority backgroundLoadingPriority() const { return priority_; }

private:
    friend class Bundle;
    // The loaded asset `name` of bundle `bundle`, or null.
    std::shared_ptr<detail::AssetSlot> Find(std::uint64_t bundle, std::string_view name) const;
    void Keep(std::shared_ptr<detail::AssetSlot> slot);
    // Forgets the bundle's assets; with `withObjects` their objects go (handles read null),
    // otherwise they stay as assets of no bundle until ReleaseUnused.
    void Drop(std::uint64_t bundle, bool withObjects);
    std::uint64_t Register(const std::shared_ptr<Bundle>& bundle);

    const content::ContentTypes& types_;
    loop::MainThreadQueue& queue_;
    // Expires when the store goes, so a bundle that outlives it (held by work still queued)
    // leaves it alone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The assets of open bundles by bundle and name (the name viewed in its slot), and those their
    // bundles left behind.
    std::unordered_map<std::uint64_t, std::unordered_map<std::string_view, std::shared_ptr<detail::AssetSlot>>> slots_;
    std::vector<std::shared_ptr<detail::AssetSlot>> orphans_;
    std::vector<std::pair<std::uint64_t, std::weak_ptr<Bundle>>> bundles_;
    std::uint64_t nextBundle_ = 1;
    BackgroundLoadingPriority priority_ = BackgroundLoadingPriority::Normal;
    // Reads and decodes; recompression runs on its own low-priority thread.
    detail::Worker reader_{false};
    detail::Worker recompressor_{true};
};

}  // namespace engine::assets
