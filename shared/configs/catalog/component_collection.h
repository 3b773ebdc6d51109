#pragma once

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/type_name.h"
#include "shared/framework/versioning/number_text.h"
#include "shared/profile/collection.h"

namespace tamrows::configs {

namespace detail {

// A signed 64-bit decimal number with optional surrounding white space and sign; nullopt for any
// other text.
inline std::optional<std::int64_t> TryParseInt64(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace detail

// A collection keyed by config components of class TType (compared as objects). An entry is
// stored under the decimal text of the component's packed id (fileId × 2^32 + the owner's item id
// taken unsigned: "12885028877"), read back by unpacking it. In delete mode an element that does
// not name a loaded TType (or is not a number) is skipped at load; otherwise the load fails with
// GameDataException "<TType> index:<name> not found in configs".
template <class TType, class TValue>
class ItemComponentCollection : public Collection<std::shared_ptr<TType>, TValue> {
public:
    explicit ItemComponentCollection(bool deleteNonExistingItems = false) : throwOnNotFound(!deleteNonExistingItems) {}

    // Whether an unresolvable stored element fails the load (false in delete mode).
    bool throwOnNotFound;

protected:
    std::string KeyToString(const std::shared_ptr<TType>& key) const override {
        return std::to_string(GameItemComponent::Pack(key.get()));
    }
    std::optional<std::shared_ptr<TType>> StringToKey(std::string_view name) const override {
        std::shared_ptr<TType> component;
        if (const std::optional<std::int64_t> packed = detail::TryParseInt64(name)) {
            component = std::dynamic_pointer_cast<TType>(GameItemComponent::Unpack(*packed));
        }
        if (component) return component;
        if (throwOnNotFound) {
            throw GameDataException(korv::SimpleTypeName(typeid(TType)) + " index:" + std::string(name) +
                                    " not found in configs");
        }
        return std::nullopt;
    }
};

// A collection keyed by the components of one container config: an entry is stored under the
// decimal text of the component's fileId ("3") and read back as the owner's component with that
// fileId; a name the owner has no component for is skipped, a name that is not a number fails
// the load with korv::FormatException.
template <class TType, class TValue>
class ComponentCollection : public Collection<std::shared_ptr<TType>, TValue> {
public:
    // Without owner (the serializer's factory needs one): reading a named element then throws
    // korv::NullReferenceException. Modules pass the owner.
    ComponentCollection() = default;
    // The container whose components are the keys.
    explicit ComponentCollection(std::shared_ptr<const GameItemContainer<TType>> container) : owner(std::move(container)) {}

    std::shared_ptr<const GameItemContainer<TType>> owner;

protected:
    std::string KeyToString(const std::shared_ptr<TType>& key) const override {
        if (!key) throw korv::NullReferenceException();
        return std::to_string(static_cast<std::int32_t>(key->fileId));
    }
    std::optional<std::shared_ptr<TType>> StringToKey(std::string_view name) const override {
        const auto fileId = static_cast<korv::FileId>(korv::ParseInt32(name));
        if (!owner) throw korv::NullReferenceException();
        std::shared_ptr<TType> component = (*owner)[fileId];
        if (!component) return std::nullopt;
        return component;
    }
};

}  // namespace tamrows::configs
