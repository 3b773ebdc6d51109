#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A growable in-memory byte stream with a position, the buffer that stream-serializable events
// write into. Disposing releases the bytes; any later read or write throws std::logic_error
// "Cannot access a closed Stream.". Not thread-safe.
namespace quarnel {

class MemoryStream {
public:
    MemoryStream() = default;

    // Writes the bytes at the position (growing the stream) and advances the position.
    void Write(std::span<const std::uint8_t> bytes);
    void Write(std::string_view text);
    // Reads up to buffer.size() bytes from the position; returns the count read.
    std::size_t Read(std::span<std::uint8_t> buffer);
    // Moves the position (0 rewinds); a position beyond the end is allowed and a write there pads
    // with zeros.
    void Seek(std::size_t position);
    std::size_t Position() const;
    std::size_t Length() const;
    // A copy of all bytes, whatever the position.
    std::vector<std::uint8_t> ToArray() const;

    void Dispose() noexcept;
    bool IsDisposed() const noexcept { return disposed_; }

private:
    void ThrowIfDisposed() const;

    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool disposed_ = false;
};

}  // namespace quarnel
