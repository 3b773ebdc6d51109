#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korv {

// Marks one document that the framework's own writer has just produced on the calling thread (the
// client's local run of a request writes its response, which the request then reads back). The
// next ValidateBsonDocument of exactly these bytes (same address and size) on this thread uses the
// mark up. Every document takes the same quick walk first (frames, depth and the UTF-8 of names
// and texts, for the element kinds the writer makes), with the thorough check deciding the rest,
// so a mark changes neither the outcome nor the work. The mark ends with the scope at the latest.
// Not nestable: a new scope replaces the mark of an older one until it ends.
class WrittenDocumentScope {
public:
    explicit WrittenDocumentScope(std::span<const std::uint8_t> document) noexcept;
    ~WrittenDocumentScope();
    WrittenDocumentScope(const WrittenDocumentScope&) = delete;
    WrittenDocumentScope& operator=(const WrittenDocumentScope&) = delete;

    // True once, for the marked bytes of the calling thread; takes the mark.
    static bool Take(std::span<const std::uint8_t> bytes) noexcept;

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace korv
