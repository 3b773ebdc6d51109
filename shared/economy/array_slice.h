#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows {

// A read-only window of an existing array: `length` elements from `offset`, sharing the array
// (never copying it). Nothing checks that the window lies inside the array; touching an element
// outside it fails. A plain value; read-only use from any thread.
template <class T>
class ArraySlice {
public:
    ArraySlice(std::shared_ptr<const std::vector<T>> array, std::int32_t offset, std::int32_t length)
        : array_(std::move(array)), offset_(offset), length_(length) {}

    // The element at offset + index for 0 <= index < length (ArgumentOutOfRangeException "index"
    // otherwise; IndexOutOfRangeException when the window leaves the array).
    const T& operator[](std::int32_t index) const {
        if (static_cast<std::uint32_t>(index) >= static_cast<std::uint32_t>(length_)) {
            throw korv::ArgumentOutOfRangeException("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
        }
        const std::int64_t position = static_cast<std::int64_t>(offset_) + index;
        if (!array_ || position < 0 || position >= static_cast<std::int64_t>(array_->size())) {
            throw korv::IndexOutOfRangeException();
        }
        return (*array_)[static_cast<std::size_t>(position)];
    }
    std::int32_t Count() const noexcept { return length_; }
    bool IsReadOnly() const noexcept { return true; }
    // The position of the first equal element relative to the offset, or -1.
    std::int32_t IndexOf(const T& item) const {
        for (std::int32_t i = 0; i < length_; ++i) {
            if ((*this)[i] == item) return i;
        }
        return -1;
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    // Copies the window into `target` from `arrayIndex` (ArgumentException when it does not fit).
    void CopyTo(std::vector<T>& target, std::int32_t arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + static_cast<std::size_t>(length_) > target.size()) {
            throw korv::ArgumentException("arrayIndex", "Destination array is not long enough.");
        }
        for (std::int32_t i = 0; i < length_; ++i) target[static_cast<std::size_t>(arrayIndex + i)] = (*this)[i];
    }

    // Every change fails: the slice is read-only.
    [[noreturn]] void Add(const T&) const { ThrowReadOnly(); }
    [[noreturn]] void Insert(std::int32_t, const T&) const { ThrowReadOnly(); }
    [[noreturn]] void RemoveAt(std::int32_t) const { ThrowReadOnly(); }
    [[noreturn]] bool Remove(const T&) const { ThrowReadOnly(); }
    [[noreturn]] void Clear() const { ThrowReadOnly(); }
    [[noreturn]] void Set(std::int32_t, const T&) const { ThrowReadOnly(); }

    // Enumerates a copy of the slice: MoveNext advances and answers whether an element is there;
    // Current reads through the slice's indexer (so before the first MoveNext or past the end it
    // fails); Reset goes back before the first element.
    class Enumerator {
    public:
        explicit Enumerator(ArraySlice slice) : slice_(std::move(slice)) {}
        bool MoveNext() { return ++index_ < slice_.length_; }
        const T& Current() const { return slice_[index_]; }
        void Reset() { index_ = -1; }
        void Dispose() {}

    private:
        ArraySlice slice_;
        std::int32_t index_ = -1;
    };
    std::unique_ptr<Enumerator> GetEnumerator() const { return std::make_unique<Enumerator>(*this); }

    // Range-for support over the window.
    class Iterator {
    public:
        Iterator(const ArraySlice* slice, std::int32_t index) : slice_(slice), index_(index) {}
        const T& operator*() const { return (*slice_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

    private:
        const ArraySlice* slice_;
        std::int32_t index_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, length_); }

private:
    [[noreturn]] static void ThrowReadOnly() { throw korv::NotSupportedException("ArraySlice is read-only"); }

    std::shared_ptr<const std::vector<T>> array_;
    std::int32_t offset_;
    std::int32_t length_;
};

}  // namespace tamrows
