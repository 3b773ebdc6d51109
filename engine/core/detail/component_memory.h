#pragma once

#include <cstddef>

namespace engine::core::detail {

// The memory of components: blocks of one size class are cut one after another from large runs,
// so the components a frame pass calls in turn lie close together however their objects were
// made (a pass over many of them waits on their memory more than on anything else). A freed
// block goes back to its class, never to the system. Sizes above kLargestPooled come from the
// global heap. Under the address sanitizer every block comes from the global heap, so a freed
// component's memory is still watched. Any thread.
inline constexpr std::size_t kLargestPooled = 512;
void* AllocateComponent(std::size_t size);
void FreeComponent(void* block, std::size_t size) noexcept;

}  // namespace engine::core::detail
