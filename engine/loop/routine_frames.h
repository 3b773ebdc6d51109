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
        RoutineFrames& frames = ThisThread();
        if (Block* block = frames.free_[sizeClass]) {
            frames.free_[sizeClass] = block->next;
            --frames.kept_[sizeClass];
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
            RoutineFrames& frames = ThisThread();
            if (frames.kept_[sizeClass] < kKeptPerClass) {
                frames.free_[sizeClass] = new (frame) Block{frames.free_[sizeClass]};
                ++frames.kept_[sizeClass];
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
        return sizeClass < kClasses ? ThisThread().kept_[sizeClass] : 0;
    }

    RoutineFrames() = default;
    RoutineFrames(const RoutineFrames&) = delete;
    RoutineFrames& operator=(const RoutineFrames&) = delete;
    // Frees the kept blocks. A frame released later on this thread (a routine held by a static
    // that outlives the thread's own objects) then goes straight to the global allocator.
    ~RoutineFrames() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            while (free_[c]) ::operator delete(std::exchange(free_[c], free_[c]->next));
            kept_[c] = kKeptPerClass;
        }
    }

private:
    struct Block {
        Block* next;
    };
    static RoutineFrames& ThisThread() {
        static thread_local RoutineFrames frames;
        return frames;
    }
    Block* free_[kClasses] = {};
    int kept_[kClasses] = {};
};

}  // namespace engine::loop
