#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "shared/localization/lkey.h"

namespace korv::localization {

// A family of keys indexed by values of TKey: Lkey<> keys, or Lkey<TArg> keys with one typed
// argument. Missing keys are made on demand by GetKey; the static key pass names every key (every
// value of a described enumeration index type gets one). Main thread.
template <class TKey, class... TArg>
class LkeyCollection final : public ILkeyCollection {
    static_assert(sizeof...(TArg) <= 1, "collection keys take at most one argument type");

public:
    using KeyType = Lkey<TArg...>;

    // Stores the key declared from `placeholder` (generated) under `index`. Throws
    // std::invalid_argument when the index already has a key.
    void Add(const TKey& index, const std::string& placeholder) {
        if (!keys_.emplace(index, KeyType(placeholder)).second) {
            throw std::invalid_argument("An item with the same key has already been added. Key: " + IndexText(index));
        }
    }
    // The stored key, or null when the index has none.
    const KeyType* operator[](const TKey& index) const {
        const auto found = keys_.find(index);
        return found == keys_.end() ? nullptr : &found->second;
    }
    // The stored key; when absent, a new generated key whose placeholder is the index's text form,
    // stored and returned.
    KeyType& GetKey(const TKey& index) {
        auto found = keys_.find(index);
        if (found == keys_.end()) {
            found = keys_.emplace(index, KeyType(IndexText(index))).first;
        }
        return found->second;
    }
    // The stored index values.
    std::vector<TKey> GetKeys() const {
        std::vector<TKey> indexes;
        for (const auto& entry : keys_) {
            indexes.push_back(entry.first);
        }
        return indexes;
    }
    std::size_t size() const { return keys_.size(); }

    const std::type_info& keyType() const override { return typeid(TKey); }
    std::vector<IndexedKey> KeysToLocalize() override {
        std::vector<IndexedKey> result;
        if constexpr (std::is_enum_v<TKey> && boost::describe::has_describe_enumerators<TKey>::value) {
            boost::mp11::mp_for_each<boost::describe::describe_enumerators<TKey>>([&](auto enumerator) {
                result.push_back({enumerator.name, &GetKey(enumerator.value)});
            });
        } else {
            for (auto& entry : keys_) {
                result.push_back({IndexText(entry.first), &entry.second});
            }
        }
        return result;
    }

    // The text form of an index value: an enumeration value's name, an integer's decimal text.
    static std::string IndexText(const TKey& index) { return TemplateValueText(ToTemplateValue(index)); }

private:
    std::map<TKey, KeyType> keys_;
};

// A list of keys indexed by position.
class LkeyList final : public ILkeyCollection {
public:
    LkeyList() = default;
    // `keyCount` generated keys whose placeholders are "0", "1", ...
    explicit LkeyList(int keyCount);

    // The key at `index`; throws std::out_of_range outside the list.
    Lkey<>& GetKey(int index);
    // The integers 0 to count-1.
    std::vector<int> GetKeys() const;
    std::vector<Lkey<>>& keys() { return keys_; }

    const std::type_info& keyType() const override { return typeid(std::int32_t); }
    std::vector<IndexedKey> KeysToLocalize() override;

private:
    std::vector<Lkey<>> keys_;
};

}  // namespace korv::localization
