#pragma once

#include <cstddef>
#include <stdexcept>

namespace engine::content {

// A content file that cannot be read: broken JSON, a cap exceeded, invalid UTF-8. The message
// names the file and, where there is one, the path inside it.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Caps on one content file; a file over any of them is refused as a whole.
inline constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;
inline constexpr int kMaxNesting = 64;
inline constexpr std::size_t kMaxObjects = 100'000;
inline constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

}  // namespace engine::content
