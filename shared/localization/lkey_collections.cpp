/*
 * Implements a list of keys numbered from 0, where the position serves as both index and initial
 * placeholder. Unlike the keyed collection, asking for an absent index throws instead of creating
 * a key.
 */
#include "shared/localization/lkey_collections.h"

namespace korv::localization {

LkeyList::LkeyList(int keyCount) {
    for (int i = 0; i < keyCount; ++i) {
        keys_.emplace_back(std::to_string(i));
    }
}

Lkey<>& LkeyList::GetKey(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size()) {
        throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
    }
    return keys_[static_cast<std::size_t>(index)];
}

std::vector<int> LkeyList::GetKeys() const {
    std::vector<int> indexes;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        indexes.push_back(static_cast<int>(i));
    }
    return indexes;
}

std::vector<IndexedKey> LkeyList::KeysToLocalize() {
    std::vector<IndexedKey> result;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        // Points into the vector, so the result holds only until keys_ grows or shrinks.
        result.push_back({std::to_string(i), &keys_[i]});
    }
    return result;
}

}  // namespace korv::localization
