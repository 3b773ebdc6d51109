#pragma once

#include <cstdint>

namespace engine::platform {

// The process's memory as the allocator counts it.
class Memory {
public:
    // Bytes the process has allocated and not freed: the C library allocator's bytes in use plus
    // its separately mapped large blocks; under the address sanitizer, whose allocator the C
    // library does not see, the sanitizer's own count. Any thread; cheap enough to read per frame.
    static std::uint64_t AllocatedBytes();
};

}  // namespace engine::platform
