#include "shared/contracts/memory_stream.h"

#include <algorithm>
#include <stdexcept>

namespace quarnel {

void MemoryStream::ThrowIfDisposed() const {
    if (disposed_) throw std::logic_error("Cannot access a closed Stream.");
}

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
    ThrowIfDisposed();
    if (position_ + bytes.size() > bytes_.size()) bytes_.resize(position_ + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += bytes.size();
}

void MemoryStream::Write(std::string_view text) {
    Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    ThrowIfDisposed();
    if (position_ >= bytes_.size()) return 0;
    const std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
    position_ += count;
    return count;
}

void MemoryStream::Seek(std::size_t position) {
    ThrowIfDisposed();
    position_ = position;
}

std::size_t MemoryStream::Position() const {
    ThrowIfDisposed();
    return position_;
}

std::size_t MemoryStream::Length() const {
    ThrowIfDisposed();
    return bytes_.size();
}

std::vector<std::uint8_t> MemoryStream::ToArray() const {
    ThrowIfDisposed();
    return bytes_;
}

void MemoryStream::Dispose() noexcept {
    disposed_ = true;
    bytes_.clear();
    bytes_.shrink_to_fit();
    position_ = 0;
}

}  // namespace quarnel
