/*
 * Chooses at compile time which allocator to ask for its byte count, because only one of them
 * serves the process's allocations.
 */
#include "engine/platform/memory.h"

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_PLATFORM_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested because a preprocessor without __has_feature could not parse the call.
#define ENGINE_PLATFORM_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef ENGINE_PLATFORM_SANITIZER_ALLOCATOR
// The sanitizer runtime's count; GCC ships no header declaring it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace engine::platform {

std::uint64_t Memory::AllocatedBytes() {
#ifdef ENGINE_PLATFORM_SANITIZER_ALLOCATOR
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    // uordblks leaves out blocks obtained through mmap, which hblkhd adds.
    return static_cast<std::uint64_t>(info.uordblks) + static_cast<std::uint64_t>(info.hblkhd);
#endif
}

}  // namespace engine::platform
