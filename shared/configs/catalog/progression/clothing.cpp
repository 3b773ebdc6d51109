#include "shared/configs/catalog/progression/clothing.h"

#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::configs {

namespace {

constexpr float kPatternIconScale = 0.7f;

// The pattern icon of a clothing icon: composed over the background when the icon is set.
std::shared_ptr<Icon> PatternOf(const std::shared_ptr<Icon>& background, const std::shared_ptr<Icon>& clothes) {
    if (!clothes || !clothes->IsSet()) return nullptr;
    return Icon::Compose(background, clothes, kPatternIconScale);
}

}  // namespace

bool CollectionItem::Award(std::int32_t, const TransactionInfo&, std::int32_t&) { return true; }

void CollectionItem::Spend(std::int32_t, const TransactionInfo&, std::int32_t&) {}

const korv::ConfigType& AssetReferenceClothing::RecordType() { return korv::ConfigType::Of<AssetReferenceClothingRecord>(); }

void ClothingData::Init() {
    GameItem::Init();
    if (!requirePattern) return;
    patternIcon = PatternOf(patternBackground, icon);
    patternIconMale = PatternOf(patternBackground, alternativeMaleIcon);
}

}  // namespace tamrows::configs
