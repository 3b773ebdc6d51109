#pragma once

#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/config_ids.h"

namespace korv {

class TypeRegistrar;

// The base of every config item and config component.
class GameItemOrComponent : public DataAsset {
public:
    // The name shown for the object; the asset name by default.
    virtual std::string displayName() const { return assetName; }

    BOOST_DESCRIBE_CLASS(GameItemOrComponent, (DataAsset), (), (), ())
};

// The base of every config item: identified by its itemId, with its key text and name. Loaded
// items are held by shared pointers, so an item's Init may hand out owning pointers to itself.
class GameItemBase : public GameItemOrComponent, public std::enable_shared_from_this<GameItemBase> {
public:
    ItemId itemId = ItemId::None;

    const std::string& itemIdAsString() const noexcept { return _itemIdAsString; }
    const std::string& name() const noexcept { return _name; }

    // The item's own initialisation, run by InitGameItem; the base does nothing.
    virtual void Init() {}
    // Takes the asset name as the item's name, fills the key text with the id's 8 upper-case
    // hexadecimal digits when it is empty, then runs Init. Start-up thread (config loading).
    void InitGameItem();

private:
    std::string _itemIdAsString;
    std::string _name;

    BOOST_DESCRIBE_CLASS(GameItemBase, (GameItemOrComponent), (itemId), (), (_itemIdAsString, _name))
};

// Declares the framework's config bases (the data asset, GameItemOrComponent, GameItemBase) as
// config types of the library "Korv.Extended"; called from that library's registration function.
void RegisterConfigBaseTypes(TypeRegistrar& registrar);

}  // namespace korv
