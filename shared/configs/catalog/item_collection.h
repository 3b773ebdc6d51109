#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/game_item.h"
#include "shared/framework/core/item_id_extensions.h"
#include "shared/framework/core/system_errors.h"
#include "shared/profile/collection.h"

namespace tamrows::configs {

// Config item keys of a collection are the same key when their item ids are equal.
struct ItemKeyHash {
    template <class T>
    std::size_t operator()(const std::shared_ptr<T>& item) const noexcept {
        return std::hash<std::int32_t>()(static_cast<std::int32_t>(ToItemId(item.get())));
    }
};
struct ItemKeyEqual {
    template <class A, class B>
    bool operator()(const std::shared_ptr<A>& a, const std::shared_ptr<B>& b) const noexcept {
        return GameItem::Equals(a.get(), b.get());
    }
};

// A collection keyed by config items of class TType (compared by item id). An entry is stored
// under the item's id text (its 8 hexadecimal digits, "0001F00D"); a stored name is read back as
// the config of class TType with the id of its first 8 characters. In delete mode an element whose
// config no longer exists is skipped at load (and so dropped at the next save); otherwise the load
// fails with GameDataException "<TType> id:<key> not found in configs".
template <class TType, class TValue>
class ItemCollection : public Collection<std::shared_ptr<TType>, TValue, ItemKeyHash, ItemKeyEqual> {
    using Base = Collection<std::shared_ptr<TType>, TValue, ItemKeyHash, ItemKeyEqual>;

public:
    explicit ItemCollection(bool deleteNonExistingItems = false) : throwOnNotFound(!deleteNonExistingItems) {}

    using Base::operator[];
    using Base::Set;
    using Base::TryGetValue;

    // The value of the config with that id (GameDataException when there is no such TType).
    TValue operator[](korv::ItemId id) const { return Base::operator[](GameData::As<TType>(id, true)); }
    // Stores the value under the config with that id (GameDataException when there is no such
    // TType). Shared logic only.
    void Set(korv::ItemId id, TValue value) { Base::Set(GameData::As<TType>(id, true), std::move(value)); }
    // The value of the config with that id; false and the zero value when there is no such config
    // or no entry.
    bool TryGetValue(korv::ItemId id, TValue& value) const {
        const std::shared_ptr<TType> key = GameData::As<TType>(id, false);
        if (!key) {
            value = TValue{};
            return false;
        }
        return Base::TryGetValue(key, value);
    }
    // The value stored for the key's id, else `def` (a null key finds nothing).
    TValue GetOrDefault(const std::shared_ptr<TType>& key, TValue def = TValue{}) const {
        TValue value{};
        return TryGetValue(ToItemId(key.get()), value) ? value : def;
    }

    // Whether a stored element without config fails the load (false in delete mode).
    bool throwOnNotFound;

protected:
    std::string KeyToString(const std::shared_ptr<TType>& key) const override {
        if (!key) throw korv::NullReferenceException();
        return key->itemIdAsString();
    }
    std::optional<std::shared_ptr<TType>> StringToKey(std::string_view name) const override {
        std::shared_ptr<TType> item = GameData::Get<TType>(korv::ItemIdExtensions::ToItemId(name), throwOnNotFound);
        if (!item) return std::nullopt;
        return item;
    }
};

}  // namespace tamrows::configs
