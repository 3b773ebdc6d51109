/*
 * Expresses a component's identity, its owner's item id plus its own file id, as text, hash input
 * and a packed number. The owner half comes from SetOwned, so that must run before Pack; Unpack
 * finds the component again through the loaded configuration.
 */
#include "shared/configs/catalog/game_item_component.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/type_name.h"
#include "shared/profile/hasher.h"

namespace tamrows::configs {

std::string FileIdName(korv::FileId fileId) {
    return fileId == korv::FileId::None ? std::string("None") : std::to_string(static_cast<std::int32_t>(fileId));
}

std::string GameItemComponent::id() const { return (owner ? owner->id() : std::string()) + "." + FileIdName(fileId); }

std::string GameItemComponent::displayName() const {
    return korv::SimpleTypeName(typeid(*this)) + " " + FileIdName(fileId);
}

void GameItemComponent::Hash(Hasher& hasher) const {
    // An orphan adds only its file id.
    if (owner) owner->Hash(hasher);
    hasher.Add(static_cast<std::int32_t>(fileId));
}

std::int32_t GameItemComponent::sourceId() const { return static_cast<std::int32_t>(ToItemId(owner)); }

void GameItemComponent::SetOwned(GameItem* newOwner, std::int32_t newIndex) {
    owner = newOwner;
    index = newIndex;
    // Runs last so that an Init override can already use owner and index.
    Init();
}

std::int64_t GameItemComponent::Pack(const GameItemComponent* component) {
    if (component == nullptr) return 0;
    if (component->owner == nullptr) {
        throw korv::NotSupportedException("GameItemComponent " + component->sheetName() + " is orphaned");
    }
    // Going through uint32 prevents sign extension; otherwise a negative item id would fill the
    // high half with ones and destroy the file id. File id 3 and item id 5 pack to 3 * 2^32 + 5 =
    // 12884901893.
    const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(component->fileId)) << 32;
    const auto low = static_cast<std::uint64_t>(static_cast<std::uint32_t>(component->owner->itemId));
    return static_cast<std::int64_t>(high | low);
}

std::shared_ptr<GameItemComponent> GameItemComponent::Unpack(std::int64_t packed) {
    if (packed == 0) return nullptr;
    const auto bits = static_cast<std::uint64_t>(packed);
    // Narrowing to 32 bits drops the file id half, so 12884901893 gives item id 5 here and file id
    // 3 after the shift below.
    const auto itemId = static_cast<korv::ItemId>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
    const auto fileId = static_cast<korv::FileId>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)));
    auto container = GameData::Get<GameItemContainer<>>(itemId, false);
    return container ? container->GetRaw(fileId) : nullptr;
}

}  // namespace tamrows::configs
