#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/config_field_values.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/special_reward.h"

namespace korv {
class ConfigType;
}

namespace tamrows::configs {

class ExpeditionNode;
class PlayerEntityData;

// The clothing group an item is worn in; one item per group.
enum class ClothingGroupType : std::int32_t {
    None = -1, Hairs = 0, Shirt = 1, Coat = 2, Pants = 3, Boots = 4, Backpack = 5, FaceAccessory = 6, Costume = 7, Hat = 8,
};
BOOST_DESCRIBE_ENUM(ClothingGroupType, None, Hairs, Shirt, Coat, Pants, Boots, Backpack, FaceAccessory, Costume, Hat)

class ClothingData;

// The player's avatar: body type, skin modification and one clothing item per group. The
// Roleplaying module keeps the avatar the player wears; leaderboard records and personal mail
// carry copies. A value persisted field by field (type, modification, clothes); the clothing
// operations read the loaded CharacterCustomization. The profile's thread.
class AvatarBody {
public:
    // The body type a clothing item fits; Any fits both.
    enum class Gender : std::int32_t { Female = 0, Male = 1, Any = -1 };
    BOOST_DESCRIBE_NESTED_ENUM(Gender, Female, Male, Any)
    // The skin of the avatar.
    enum class Modification : std::int32_t { White = 0, Black = 1, Asian = 2, Latino = 3, Arabian = 4, Mannequin = 5 };
    BOOST_DESCRIBE_NESTED_ENUM(Modification, White, Black, Asian, Latino, Arabian, Mannequin)

    Gender type = Gender::Female;
    Modification modification = Modification::White;
    // Indexed by ClothingGroupType; null for nothing worn in the group. A new body has one null
    // entry per group; a stored one may hold fewer or more, and the operations read past its end
    // as nothing worn.
    std::vector<std::shared_ptr<ClothingData>> clothes;

    AvatarBody();
    AvatarBody(Gender gender, Modification skin);

    // The item worn in the group; null for nothing, for a group past the array or for None.
    std::shared_ptr<ClothingData> Worn(ClothingGroupType group) const;
    // Puts the item in the group, growing the array to the group count when it is shorter.
    void Wear(ClothingGroupType group, std::shared_ptr<ClothingData> clothing);

    // For every group of the loaded CharacterCustomization: a group with nothing worn or with an
    // item restricted to the other body type gets the group's default for this body type.
    // Nothing without a loaded CharacterCustomization.
    void ValidateClothes();
    // Puts the group's default item for the body type (entry `type` of the group's defaults; null
    // when absent, without the customization or for a body of type Any).
    void ResetClothingToDefault(ClothingGroupType group);
    // ResetClothingToDefault for every group of the customization.
    void ResetAllClothingToDefault();
    // The group whose worn item hides `group`: walking the groups from the last down to the one
    // above `group`, skipping empty groups and groups hidden by an item met before, the first item
    // whose hideClothings lists `group` answers; every group a visited item hides counts as hidden
    // from then on. None when nothing hides it.
    ClothingGroupType GetClothingSuppressor(ClothingGroupType group) const;
    // A copy with the same type and modification and its own clothes array.
    std::shared_ptr<AvatarBody> Clone() const;

    BOOST_DESCRIBE_CLASS(AvatarBody, (), (type, modification, clothes), (), ())
};

// The item a collection chest of an expedition node holds. As a special reward it is shown with
// its own icon and caption and holds no amount.
class CollectionItem : public GameItem, public ISpecialReward {
public:
    // Does nothing; the award is accepted.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // Does nothing.
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    std::int32_t resourceCount() const override { return 0; }
    std::shared_ptr<Icon> resourceIcon() const override { return icon; }
    korv::localization::Lkey<> resourceName() const override { return caption; }
    korv::localization::Lkey<> resourceDescription() const override { return caption; }
    SpecialRewardType type() const override { return SpecialRewardType::Collection; }

    BOOST_DESCRIBE_CLASS(CollectionItem, (GameItem), (), (), ())
};

// The base of the client's clothing visual assets.
class ClothingBase : public korv::DataAsset {
public:
    BOOST_DESCRIBE_CLASS(ClothingBase, (korv::DataAsset), (), (), ())
};

// The stored form of a clothing visual reference: the asset's GUID as text (empty for none).
struct AssetReferenceClothingRecord {
    std::string assetGuid;
    BOOST_DESCRIBE_CLASS(AssetReferenceClothingRecord, (), (assetGuid), (), ())
};

// A reference to a clothing visual asset.
class AssetReferenceClothing : public AssetReference<ClothingBase> {
public:
    using AssetReference<ClothingBase>::AssetReference;
    // The record the packed configuration carries it as.
    static const korv::ConfigType& RecordType();
};

// One clothing item of the avatar, awarded into the wardrobe or, when it must be crafted, as its
// pattern. The avatar's state is the "Roleplaying" module's (IAvatarFacts). The icon and caption
// shown for it follow the avatar's body type: ClothesIcon(Any) and resourceName().
class ClothingData : public GameItem, public ISpecialReward, public IHasPrerequisites {
public:
    // The icon for male avatars; unset: the item's icon serves both.
    std::shared_ptr<Icon> alternativeMaleIcon;
    // The name for male avatars; an empty key uses the caption.
    korv::localization::Lkey<> maleCaption;
    ClothingGroupType clothingType = ClothingGroupType::Hairs;
    AssetReferenceClothing visual;
    AssetReferenceClothing visualMale;
    AvatarBody::Gender genderRestriction = AvatarBody::Gender::Any;
    // Groups hidden while this item is worn.
    std::vector<ClothingGroupType> hideClothings;
    // What a duplicate award pays instead; ItemStack.None: the global default.
    ItemStack duplicateCompensationOverride;
    bool premium = false;
    // Owned as soon as its requirement holds, without being awarded.
    bool autoUnlock = false;
    std::shared_ptr<ExpeditionNode> prerequisite;
    std::int32_t requrieLevel = 0;
    NewPlayerExperienceProgression requireNpe = NewPlayerExperienceProgression::None;
    // Obtained as a pattern and crafted at the tailor.
    bool requirePattern = false;
    std::shared_ptr<Icon> patternBackground;
    // Spent when crafting from the pattern.
    std::vector<ItemStack> craftPrice;

    // The pattern icons composed at initialisation (null when not composed).
    const std::shared_ptr<Icon>& composedPatternIcon() const noexcept { return patternIcon; }
    const std::shared_ptr<Icon>& composedPatternIconMale() const noexcept { return patternIconMale; }

    // Runs the base initialisation; for a pattern item composes the pattern icons of the icons that
    // are set (background with the icon scaled by 0.7). Every pass composes afresh.
    void Init() override;

    // basic when male is unset; a gender Any becomes the avatar's (basic without a current
    // profile); then male for Male, else basic.
    static std::shared_ptr<Icon> GetIcon(const std::shared_ptr<Icon>& basic, const std::shared_ptr<Icon>& male,
                                         AvatarBody::Gender gender);
    // GetIcon of the stored icon and alternativeMaleIcon.
    std::shared_ptr<Icon> ClothesIcon(AvatarBody::Gender gender) const { return GetIcon(icon, alternativeMaleIcon, gender); }
    // GetIcon of the composed pattern icons when there is one, else ClothesIcon.
    std::shared_ptr<Icon> PatternIcon(AvatarBody::Gender gender) const;
    // PatternIcon(Any) for a pattern item, else ClothesIcon(Any).
    std::shared_ptr<Icon> RewardIcon() const;
    // visualMale for Male when it is set, else visual.
    const AssetReferenceClothing& Visual(AvatarBody::Gender gender) const noexcept;
    // True when either side is Any or the two are equal.
    bool CanEquipOn(AvatarBody::Gender gender) const noexcept;

    // Level, then the prerequisite node, then the onboarding step.
    Requirement requirement() const override;

    // Adds the item to the patterns (pattern item) or the wardrobe and answers true; an owned item
    // pays its duplicate compensation (the global default for ItemStack.None) within `info` and
    // answers false; an auto-unlocked item changes nothing. InvalidOperationException without the
    // Roleplaying module's avatar facts.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // InvalidOperationException "Cannot spend clothing".
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // 1 when the owning list (patterns or wardrobe) holds the item, else 0.
    std::int32_t resourceCount() const override;
    std::shared_ptr<Icon> resourceIcon() const override { return RewardIcon(); }
    // maleCaption when it is not empty and the avatar is male, else the caption.
    korv::localization::Lkey<> resourceName() const override;
    korv::localization::Lkey<> resourceDescription() const override { return resourceName(); }
    SpecialRewardType type() const override { return SpecialRewardType::Clothing; }

    BOOST_DESCRIBE_CLASS(ClothingData, (GameItem),
                         (alternativeMaleIcon, maleCaption, clothingType, visual, visualMale, genderRestriction, hideClothings,
                          duplicateCompensationOverride, premium, autoUnlock, prerequisite, requrieLevel, requireNpe,
                          requirePattern, patternBackground, craftPrice),
                         (), (patternIcon, patternIconMale))

private:
    std::shared_ptr<Icon> patternIcon;
    std::shared_ptr<Icon> patternIconMale;
};

// One clothing group of the avatar editor.
struct ClothingGroupData {
    // The bounds of the group range: First up to, not including, Last.
    static constexpr std::int32_t First = 0;
    static constexpr std::int32_t Last = 9;

    std::shared_ptr<Icon> icon;
    // Indexed by AvatarBody::Gender: what a body wears in this group when nothing else is valid.
    std::vector<std::shared_ptr<ClothingData>> defaults;
    // 0 to 1: the chance that the randomiser puts the group's first item; 0 turns this off.
    float randomizerChanceNothing = 0.0f;

    BOOST_DESCRIBE_CLASS(ClothingGroupData, (), (icon, defaults, randomizerChanceNothing), (), ())
};

// The avatar customisation defaults (one loaded).
class CharacterCustomization : public GameItemSingleton<CharacterCustomization> {
public:
    // Entry i is ClothingGroupType i.
    std::vector<ClothingGroupData> groups;
    BOOST_DESCRIBE_CLASS(CharacterCustomization, (GameItemSingleton<CharacterCustomization>), (groups), (), ())
};

// A pattern for sale in a clothing collection.
struct ClothingShopEntry {
    std::shared_ptr<ClothingData> clothing;
    // The pattern's price.
    ItemStack price;
    BOOST_DESCRIBE_CLASS(ClothingShopEntry, (), (clothing, price), (), ())
};

// One time-limited clothing collection.
struct ClothingShopSet {
    std::vector<ClothingShopEntry> entries;
    korv::Timestamp starts;
    korv::Timestamp ends;
    // Paid once every entry's clothes are owned.
    std::vector<ItemStack> collectionRewards;
    BOOST_DESCRIBE_CLASS(ClothingShopSet, (), (entries, starts, ends, collectionRewards), (), ())
};

// The clothing shop with its collections (one loaded).
class ClothingShop : public GameItemSingleton<ClothingShop> {
public:
    // In authoring order.
    std::vector<ClothingShopSet> shopSets;
    // The tailor building where patterns are crafted.
    std::shared_ptr<PlayerEntityData> craftBuilding;
    // The icon of the running collection among the timed features.
    std::shared_ptr<Icon> setIcon;
    // The least time between two automatic showings of the collection screen.
    korv::Duration clothingSetCooldown = korv::Duration::Hours(24);

    // Searching from the last set, the one whose starts is the player's current collection; none
    // when no set matches, or when the match has ended and the player completed it.
    const ClothingShopSet* GetActiveShopSet() const;
    // Searching from the last set, the first that has started and not ended; none otherwise.
    const ClothingShopSet* GetActiveShopSetByTimer() const;

    BOOST_DESCRIBE_CLASS(ClothingShop, (GameItemSingleton<ClothingShop>), (shopSets, craftBuilding, setIcon, clothingSetCooldown),
                         (), ())
};

}  // namespace tamrows::configs

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::AvatarBody)

template <>
struct korv::ConfigValueTraits<tamrows::configs::AssetReferenceClothing, void>
    : tamrows::configs::detail::AssetReferenceTraits<tamrows::configs::AssetReferenceClothing> {};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AssetReferenceClothingRecord)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AvatarBody::Gender)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CharacterCustomization)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ClothingBase)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ClothingData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ClothingGroupData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ClothingGroupType)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ClothingShop)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ClothingShopEntry)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ClothingShopSet)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CollectionItem)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::CharacterCustomization>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::ClothingShop>)
