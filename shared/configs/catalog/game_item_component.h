#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_interfaces.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/config_ids.h"
#include "shared/runtime/game_item_base.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {
class Hasher;
}

namespace tamrows::configs {

class GameItem;
template <class T>
class GameItemComponentSerializer;

// A sub-object of a container config item, identified by its owner and its fileId (unique within
// the owner). Owner and index are stamped by the owner's initialisation; otherwise read-only.
class GameItemComponent : public korv::GameItemOrComponent, public IConfigId, public ISourceTag {
public:
    // The component's id within its owner.
    korv::FileId fileId = korv::FileId::None;
    // The container holding the component (run time; set by SetOwned, null while orphaned). The
    // container owns its elements, so this is a plain back pointer.
    GameItem* owner = nullptr;
    // The component's position in the owner's elements (run time).
    std::int32_t index = 0;

    // The owner's text id, "." and the file id ("None" for 0); an orphan has an empty owner part.
    std::string id() const;
    // The asset name.
    const std::string& sheetName() const noexcept { return assetName; }
    // The component's class name, a blank and the file id.
    std::string displayName() const override;
    virtual std::string ToString() const { return displayName(); }
    // Adds the owner's id, then the file id, to a profile hash builder.
    void Hash(Hasher& hasher) const;

    std::string GetId() const override { return id(); }
    const std::string& name() const override { return assetName; }
    std::optional<std::string> sourceType() const override { return std::nullopt; }
    std::int32_t sourceId() const override;
    std::int32_t sourceExtra() const override { return static_cast<std::int32_t>(fileId); }

    // Stamps owner and index, then runs Init. Configuration initialisation only.
    void SetOwned(GameItem* newOwner, std::int32_t newIndex);
    // The component's own initialisation, run once it is owned; the base does nothing.
    virtual void Init() {}

    // The packed id: fileId in the high 32 bits, the owner's item id (unsigned) in the low ones; 0
    // for null. An orphan throws NotSupportedException "GameItemComponent <name> is orphaned".
    static std::int64_t Pack(const GameItemComponent* component);
    // The component of a packed id: null for 0, for an id whose container is not loaded, or for a
    // file id the container does not hold. Never throws for missing configs.
    static std::shared_ptr<GameItemComponent> Unpack(std::int64_t packed);

    BOOST_DESCRIBE_CLASS(GameItemComponent, (korv::GameItemOrComponent), (fileId), (), ())
};

// The text form of a file id: its decimal number, "None" for 0.
std::string FileIdName(korv::FileId fileId);

// The component's file id; None for null.
inline korv::FileId ToFileId(const GameItemComponent* component) noexcept {
    return component ? component->fileId : korv::FileId::None;
}

}  // namespace tamrows::configs

// References to components inside persisted data are written as packed ids.
template <>
struct korv::SerializationTraits<tamrows::configs::GameItemComponent> {
    template <class U>
    using CustomSerializer = tamrows::configs::GameItemComponentSerializer<U>;
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemComponent)
