#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <boost/describe/class.hpp>

namespace tamrows::client {

// The size of a grid of cells (a splat or depth map) and the mapping of cells to array indices,
// row by row (index x + y × width). Made in code, each side is at least 2; read from a scene file
// it holds what the file says (its owners check it). A plain value; any thread.
struct ValueMap2d {
    std::int32_t _width = 2;
    std::int32_t _height = 2;

    ValueMap2d() = default;
    ValueMap2d(std::int32_t width, std::int32_t height) : _width(std::max(width, 2)), _height(std::max(height, 2)) {}

    std::int32_t width() const { return _width; }
    std::int32_t height() const { return _height; }
    // width × height (0 for a side below 1).
    std::int64_t size() const { return _width > 0 && _height > 0 ? std::int64_t{_width} * _height : 0; }

    // x + y × width, or −1 outside 0 ≤ x < width, 0 ≤ y < height.
    std::int64_t GetIndex(std::int32_t x, std::int32_t y) const {
        if (x < 0 || y < 0 || x >= _width || y >= _height) return -1;
        return std::int64_t{x} + std::int64_t{y} * _width;
    }
    // The index of the nearest cell.
    std::int64_t GetClampedIndex(std::int32_t x, std::int32_t y) const {
        return std::int64_t{std::clamp(x, 0, std::max(_width - 1, 0))} +
               std::int64_t{std::clamp(y, 0, std::max(_height - 1, 0))} * _width;
    }
    // A map `amount` times as wide and high (each side at least 2).
    ValueMap2d Scaled(std::int32_t amount) const { return {_width * amount, _height * amount}; }
    // Calls visit(x, y, index) for every cell, row by row, x fastest.
    template <class F>
    void ForEach(F&& visit) const {
        std::int64_t index = 0;
        for (std::int32_t y = 0; y < _height; ++y) {
            for (std::int32_t x = 0; x < _width; ++x) visit(x, y, index++);
        }
    }
    // A new array of width × height default values.
    template <class T>
    std::vector<T> New() const {
        return std::vector<T>(static_cast<std::size_t>(size()));
    }
    // Resizes a missing or wrongly sized array to width × height, keeping its leading elements.
    template <class T>
    void Fix(std::vector<T>& array) const {
        if (array.size() != static_cast<std::size_t>(size())) array.resize(static_cast<std::size_t>(size()));
    }
    // A new array of this size whose cell (x, y) is previous's cell (x − offsetX, y − offsetY) of
    // `previousSize`, the edge cells repeating; a default value where that index lies beyond
    // `previous`.
    template <class T>
    std::vector<T> Resize(const std::vector<T>& previous, const ValueMap2d& previousSize, std::int32_t offsetX,
                          std::int32_t offsetY) const {
        std::vector<T> result = New<T>();
        ForEach([&](std::int32_t x, std::int32_t y, std::int64_t index) {
            const std::int64_t from = previousSize.GetClampedIndex(x - offsetX, y - offsetY);
            if (from >= 0 && static_cast<std::size_t>(from) < previous.size()) {
                result[static_cast<std::size_t>(index)] = previous[static_cast<std::size_t>(from)];
            }
        });
        return result;
    }

    friend bool operator==(const ValueMap2d&, const ValueMap2d&) = default;
};
BOOST_DESCRIBE_STRUCT(ValueMap2d, (), (_width, _height))

}  // namespace tamrows::client
