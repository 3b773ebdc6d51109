#include "shared/profile/byte_dictionary.h"

#include <string>

#include "shared/framework/core/system_errors.h"

namespace tamrows {

std::uint8_t ByteDictionary::operator[](std::uint8_t key) const {
    const auto found = transient.find(key);
    if (found == transient.end()) {
        throw korv::KeyNotFoundException("The given key '" + std::to_string(key) + "' was not present in the dictionary.");
    }
    return found->second;
}

void ByteDictionary::Set(std::uint8_t key, std::uint8_t value) {
    transient.insert_or_assign(key, value);
    WriteImage();
}

void ByteDictionary::Add(std::uint8_t key, std::uint8_t value) {
    if (!transient.try_emplace(key, value).second) {
        throw korv::ArgumentException("key", "An item with the same key has already been added. Key: " + std::to_string(key));
    }
    WriteImage();
}

bool ByteDictionary::Remove(std::uint8_t key) {
    if (transient.erase(key) == 0) return false;
    WriteImage();
    return true;
}

bool ByteDictionary::Remove(const Pair& pair) { return Contains(pair) && Remove(pair.first); }

bool ByteDictionary::Contains(const Pair& pair) const {
    const auto found = transient.find(pair.first);
    return found != transient.end() && found->second == pair.second;
}

bool ByteDictionary::TryGetValue(std::uint8_t key, std::uint8_t& value) const {
    const auto found = transient.find(key);
    value = found != transient.end() ? found->second : 0;
    return found != transient.end();
}

void ByteDictionary::Clear() {
    transient.clear();
    data.clear();
}

std::vector<std::uint8_t> ByteDictionary::Keys() const {
    std::vector<std::uint8_t> keys;
    keys.reserve(transient.size());
    for (const auto& entry : transient) keys.push_back(entry.first);
    return keys;
}

std::vector<std::uint8_t> ByteDictionary::Values() const {
    std::vector<std::uint8_t> values;
    values.reserve(transient.size());
    for (const auto& entry : transient) values.push_back(entry.second);
    return values;
}

void ByteDictionary::CopyTo(std::vector<std::pair<std::uint8_t, std::uint8_t>>& target, std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) > target.size()) {
        throw korv::ArgumentOutOfRangeException("index", "Index was out of range. Must be non-negative and less than or equal to the size of the collection.");
    }
    if (target.size() - static_cast<std::size_t>(index) < transient.size()) {
        throw korv::ArgumentException("array", "Destination array is not long enough to copy all the items in the collection. Check array index and length.");
    }
    auto out = target.begin() + index;
    for (const auto& entry : transient) *out++ = {entry.first, entry.second};
}

void ByteDictionary::AfterDeserialize() {
    transient.clear();
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) transient.insert_or_assign(data[i], data[i + 1]);
}

void ByteDictionary::WriteImage() {
    data.clear();
    data.reserve(transient.size() * 2);
    for (const auto& entry : transient) {
        data.push_back(entry.first);
        data.push_back(entry.second);
    }
}

}  // namespace tamrows
