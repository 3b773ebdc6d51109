#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace korv {

// Marks one document that the framework's own writer has just produced on the calling thread (the
// client's local run of a request writes its response, which the request then reads back). The
// next ValidateBsonDocument of exactly these bytes (same address and size) on this thread skips
// the structural walk: a written document is well formed by construction. It still checks what
// such a document can get wrong, its size, its depth and the UTF-8 of its names and texts, so the
// outcome is the one the full check would give; a fault falls back to the full check, which names
// it. The mark is used once and ends with the scope at the latest. The bytes must not change while
// the scope lives. Not nestable: a new scope replaces the mark of an older one until it ends.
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
