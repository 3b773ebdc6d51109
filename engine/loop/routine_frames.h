#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace engine::loop {

// Where `RoutineTask` coroutine frames come from: a free list per size class (64-byte steps up to
// 1 KiB), one set per thread, keeping at most `kKeptPerClass` released blocks of each class for
// the next frame of that size. Routines are made and ended all the time on the main thread (a
// fall, a wait, an animation), and most of a short routine's cost was its frame's allocation and
// release. Larger frames, and every frame under the address or thread sanitizer (so they still
// see a frame used after its release), go straight to the global allocator.
class RoutineFrames {
public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 16;
    static constexpr int kKeptPerClass = 32;

    static void* Take(std::size_t size) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return ::operator new(size);
#else
        const std::size_t sizeClass = (size - 1) / kGrain;
        if (sizeClass >= kClasses) return ::operator new(size);
        Lists& frames = ThisThread();
        if (Block* block = frames.free[sizeClass]) {
            frames.free[sizeClass] = block->next;
            --frames.kept[sizeClass];
            return block;
        }
        return ::operator new((sizeClass + 1) * kGrain);
#endif
    }

    static void Give(void* frame, std::size_t size) noexcept {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        (void)size;
        ::operator delete(frame);
#else
        const std::size_t sizeClass = (size - 1) / kGrain;
        if (sizeClass < kClasses) {
            Lists& frames = ThisThread();
            if (frames.kept[sizeClass] < kKeptPerClass) {
                frames.free[sizeClass] = new (frame) Block{frames.free[sizeClass]};
                ++frames.kept[sizeClass];
                // Last, so the look-up above serves every use of the lists.
                if (!frames.releaseArmed) ArmRelease();
                return;
            }
        }
        ::operator delete(frame);
#endif
    }

    // Released blocks this thread keeps for frames of `size` bytes (0 for sizes it does not keep,
    // and always under the sanitizers).
    static int Kept(std::size_t size) {
        const std::size_t sizeClass = (size - 1) / kGrain;
        return sizeClass < kClasses ? ThisThread().kept[sizeClass] : 0;
    }

private:
    struct Block {
        Block* next;
    };
    // The thread's free lists. Plain data, zero at the thread's start: reaching them is one
    // thread-local look-up, with no first-use guard (a routine's frame is made and released on
    // every fall, wait and animation, and a second look-up for the guard was a good part of that).
    struct Lists {
        Block* free[kClasses];
        int kept[kClasses];
        // The release at the thread's end is registered (on the first block kept).
        bool releaseArmed;
    };
    static Lists& ThisThread() {
        static thread_local constinit Lists lists{};
        return lists;
    }
    // Frees the thread's kept blocks when the thread ends. A frame released later on this thread
    // (a routine held by a static that outlives the thread's own objects) then goes straight to the
    // global allocator.
    struct ReleaseAtThreadEnd {
        ReleaseAtThreadEnd() = default;
        ReleaseAtThreadEnd(const ReleaseAtThreadEnd&) = delete;
        ReleaseAtThreadEnd& operator=(const ReleaseAtThreadEnd&) = delete;
        ~ReleaseAtThreadEnd() {
            Lists& frames = ThisThread();
            for (std::size_t c = 0; c < kClasses; ++c) {
                while (frames.free[c]) ::operator delete(std::exchange(frames.free[c], frames.free[c]->next));
                frames.kept[c] = kKeptPerClass;
            }
        }
    };
    [[gnu::noinline, gnu::cold]] static void ArmRelease() noexcept {
        ThisThread().releaseArmed = true;
        static thread_local ReleaseAtThreadEnd release;
        (void)release;
    }
};

}  // namespace engine::loop
