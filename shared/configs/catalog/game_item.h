#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_field_values.h"
#include "shared/configs/catalog/config_interfaces.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/string_converter.h"
#include "shared/runtime/game_item_base.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/icon.h"

namespace tamrows {
class Hasher;
}

namespace tamrows::configs {

template <class T>
class GameItemSerializer;

// A config item: an immutable balance object loaded from the packed configuration and identified
// by its itemId. Items are equal when their ids are. Shared read-only by every profile once the
// configuration is initialised.
class GameItem : public korv::GameItemBase, public IConfigId, public ISourceTag {
public:
    // The localized display name.
    korv::localization::Lkey<> caption;
    // The item's icon sprite; null or unset for none.
    std::shared_ptr<Icon> icon;

    // The text id (the key text of the item id unless the item has its own).
    const std::string& id() const noexcept { return itemIdAsString(); }
    // The asset name.
    const std::string& sheetName() const noexcept { return GameItemBase::name(); }

    // Both null, or both set with equal ids.
    static bool Equals(const GameItem* a, const GameItem* b) noexcept {
        return a == b || (a != nullptr && b != nullptr && a->itemId == b->itemId);
    }
    friend bool operator==(const GameItem& a, const GameItem& b) noexcept { return a.itemId == b.itemId; }
    // The item id.
    std::int32_t GetHashCode() const noexcept { return static_cast<std::int32_t>(itemId); }
    // The name.
    virtual std::string ToString() const { return sheetName(); }
    // Adds the item (its id) to a profile hash builder.
    virtual void Hash(Hasher& hasher) const;

    std::string GetId() const override { return id(); }
    const std::string& name() const override { return GameItemBase::name(); }
    std::optional<std::string> sourceType() const override { return std::nullopt; }
    std::int32_t sourceId() const override { return static_cast<std::int32_t>(itemId); }
    std::int32_t sourceExtra() const override { return 0; }

    BOOST_DESCRIBE_CLASS(GameItem, (korv::GameItemBase), (caption, icon), (), ())
};

// The item's id; None for null.
inline korv::ItemId ToItemId(const GameItem* item) noexcept { return item ? item->itemId : korv::ItemId::None; }

// Config items as text for the configuration tooling: an item is its text id (the empty text for
// null); a text is the loaded item whose id is ToItemId(text), or null when there is none.
class GameItemConverter final : public korv::StringConverterOf<std::shared_ptr<GameItem>> {
public:
    std::string To(const std::shared_ptr<GameItem>& value) const override;
    std::shared_ptr<GameItem> From(std::string_view text) const override;
};

}  // namespace tamrows::configs

// References to items inside persisted data are written as their ids (GameItemSerializer).
template <>
struct korv::SerializationTraits<tamrows::configs::GameItem> {
    template <class U>
    using CustomSerializer = tamrows::configs::GameItemSerializer<U>;
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItem)
