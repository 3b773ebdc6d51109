/*
 * Implements the avatar's outfit, clothing as an awardable item, and the choice of the active shop
 * collection. An outfit is an array indexed by clothing group: Worn reads it, Wear is the checked
 * way to write it, and the reset methods fill it from the loaded CharacterCustomization.
 * ClothingData keeps no ownership itself; it asks the current IAvatarFacts, where requirePattern
 * picks which of two owned lists is used. Pattern icons exist only after Init, and the icon
 * getters fall back to the plain icon without them.
 */
#include "shared/configs/catalog/progression/clothing.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/avatar_facts.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"
#include "shared/economy/transaction_info.h"
#include "shared/profile/requirement.h"

namespace tamrows::configs {

namespace {

constexpr float kPatternIconScale = 0.7f;

// The pattern icon of a clothing icon: composed over the background when the icon is set.
std::shared_ptr<Icon> PatternOf(const std::shared_ptr<Icon>& background, const std::shared_ptr<Icon>& clothes) {
    // A null result is meaningful to the callers: a null patternIcon makes PatternIcon use the
    // plain icon, and a null patternIconMale makes GetIcon use the basic one.
    if (!clothes || !clothes->IsSet()) return nullptr;
    return Icon::Compose(background, clothes, kPatternIconScale);
}

// Without avatar facts the answer is false, so GetIcon and resourceName then settle on the basic
// icon and the ordinary caption.
bool IsMale() {
    const IAvatarFacts* avatar = IAvatarFacts::Current();
    return avatar && avatar->avatarGender() == AvatarBody::Gender::Male;
}

}  // namespace

AvatarBody::AvatarBody() : clothes(static_cast<std::size_t>(ClothingGroupData::Last)) {}

AvatarBody::AvatarBody(Gender gender, Modification skin) : AvatarBody() {
    type = gender;
    modification = skin;
}

std::shared_ptr<ClothingData> AvatarBody::Worn(ClothingGroupType group) const {
    // The cast through an unsigned type turns None (-1) into 4294967295, so the single upper bound
    // check below also rejects negative groups.
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(group));
    return index < clothes.size() ? clothes[index] : nullptr;
}

void AvatarBody::Wear(ClothingGroupType group, std::shared_ptr<ClothingData> clothing) {
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(group));
    // Checked before the resize, so None or a group of 9 and above throws with the array
    // untouched. A stored array of 5 entries that gets a Hat (8) grows to 9, with null in 5 to 7.
    if (index >= static_cast<std::size_t>(ClothingGroupData::Last)) throw korv::IndexOutOfRangeException();
    if (index >= clothes.size()) clothes.resize(static_cast<std::size_t>(ClothingGroupData::Last));
    clothes[index] = std::move(clothing);
}

void AvatarBody::ValidateClothes() {
    const CharacterCustomization* customization = CharacterCustomization::Instance();
    if (customization == nullptr) return;
    // The lower of both counts is needed: Wear throws for index 9, so a customization with 10
    // groups would otherwise fail in the loop. Groups the customization does not list keep what
    // they have.
    const std::size_t groups = std::min(customization->groups.size(), static_cast<std::size_t>(ClothingGroupData::Last));
    for (std::size_t index = 0; index < groups; ++index) {
        const auto group = static_cast<ClothingGroupType>(index);
        const std::shared_ptr<ClothingData> worn = Worn(group);
        if (!worn || !worn->CanEquipOn(type)) ResetClothingToDefault(group);
    }
}

// Without a customization this still calls Wear with null and so empties the group, whereas
// ValidateClothes and ResetAllClothingToDefault return early and leave the outfit alone. A type of
// Any (-1) becomes a huge index and also yields null.
void AvatarBody::ResetClothingToDefault(ClothingGroupType group) {
    std::shared_ptr<ClothingData> fallback;
    const CharacterCustomization* customization = CharacterCustomization::Instance();
    const auto index = static_cast<std::size_t>(static_cast<std::uint32_t>(group));
    const auto gender = static_cast<std::size_t>(static_cast<std::uint32_t>(type));
    if (customization && index < customization->groups.size() && gender < customization->groups[index].defaults.size()) {
        fallback = customization->groups[index].defaults[gender];
    }
    Wear(group, std::move(fallback));
}

void AvatarBody::ResetAllClothingToDefault() {
    const CharacterCustomization* customization = CharacterCustomization::Instance();
    if (customization == nullptr) return;
    const std::size_t groups = std::min(customization->groups.size(), static_cast<std::size_t>(ClothingGroupData::Last));
    for (std::size_t index = 0; index < groups; ++index) ResetClothingToDefault(static_cast<ClothingGroupType>(index));
}

// Example for Coat (2): a Costume (7) that lists Coat is the answer on its own. If a worn Hat (8)
// lists Costume but not Coat, the Hat is visited first and marks slot 7, the Costume is skipped,
// and the Coat stays visible unless groups 6 to 3 hide it.
ClothingGroupType AvatarBody::GetClothingSuppressor(ClothingGroupType group) const {
    std::array<bool, static_cast<std::size_t>(ClothingGroupData::Last)> hidden{};
    const auto lists = [](const std::vector<ClothingGroupType>& groups, ClothingGroupType wanted) {
        return std::find(groups.begin(), groups.end(), wanted) != groups.end();
    };
    // Only groups with a higher number can hide a lower one, so for Hat (8) the loop body never
    // runs.
    for (std::int32_t index = ClothingGroupData::Last - 1; index > static_cast<std::int32_t>(group); --index) {
        const auto current = static_cast<ClothingGroupType>(index);
        const std::shared_ptr<ClothingData> worn = Worn(current);
        if (!worn || hidden[static_cast<std::size_t>(index)]) continue;
        if (lists(worn->hideClothings, group)) return current;
        for (const ClothingGroupType other : worn->hideClothings) {
            const auto slot = static_cast<std::size_t>(static_cast<std::uint32_t>(other));
            // The bound drops None and out-of-range entries of hideClothings, which would
            // otherwise write past the array.
            if (slot < hidden.size()) hidden[slot] = true;
        }
    }
    return ClothingGroupType::None;
}

// The array is copied but its pointers are shared, so both bodies refer to the same ClothingData
// objects.
std::shared_ptr<AvatarBody> AvatarBody::Clone() const { return std::make_shared<AvatarBody>(*this); }

bool CollectionItem::Award(std::int32_t, const TransactionInfo&, std::int32_t&) { return true; }

void CollectionItem::Spend(std::int32_t, const TransactionInfo&, std::int32_t&) {}

const korv::ConfigType& AssetReferenceClothing::RecordType() { return korv::ConfigType::Of<AssetReferenceClothingRecord>(); }

// The base initialisation runs first. An item that needs no pattern returns before composing,
// which leaves both pattern icons as they were.
void ClothingData::Init() {
    GameItem::Init();
    if (!requirePattern) return;
    patternIcon = PatternOf(patternBackground, icon);
    patternIconMale = PatternOf(patternBackground, alternativeMaleIcon);
}

std::shared_ptr<Icon> ClothingData::GetIcon(const std::shared_ptr<Icon>& basic, const std::shared_ptr<Icon>& male,
                                           AvatarBody::Gender gender) {
    // Tested first, so an item with one icon for both body types needs neither a profile nor an
    // avatar.
    if (!male) return basic;
    if (gender == AvatarBody::Gender::Any) {
        if (korv::Profile::current() == nullptr) return basic;
        gender = IsMale() ? AvatarBody::Gender::Male : AvatarBody::Gender::Female;
    }
    return gender == AvatarBody::Gender::Male ? male : basic;
}

std::shared_ptr<Icon> ClothingData::PatternIcon(AvatarBody::Gender gender) const {
    // The basic pattern icon decides alone: while it is null, the plain icons are used even for a
    // male body.
    return patternIcon ? GetIcon(patternIcon, patternIconMale, gender) : ClothesIcon(gender);
}

std::shared_ptr<Icon> ClothingData::RewardIcon() const {
    return requirePattern ? PatternIcon(AvatarBody::Gender::Any) : ClothesIcon(AvatarBody::Gender::Any);
}

// Any counts as not male here and gets `visual`; unlike GetIcon, the avatar's own gender is not
// looked up. The result refers to a member, so it must not outlive the item.
const AssetReferenceClothing& ClothingData::Visual(AvatarBody::Gender gender) const noexcept {
    return gender == AvatarBody::Gender::Male && visualMale.IsSet() ? visualMale : visual;
}

bool ClothingData::CanEquipOn(AvatarBody::Gender gender) const noexcept {
    return genderRestriction == AvatarBody::Gender::Any || gender == AvatarBody::Gender::Any || gender == genderRestriction;
}

Requirement ClothingData::requirement() const {
    return Requirement::Level(requrieLevel) & Requirement::ExpeditionNode(prerequisite.get(), false) &
           Requirement::NpeRequirement(requireNpe);
}

bool ClothingData::Award(std::int32_t, const TransactionInfo& info, std::int32_t& after) {
    // Answered before the avatar lookup, so an auto-unlocked item can be awarded without the
    // Roleplaying module. Nothing is added to the owned lists, and `after` keeps the caller's
    // value.
    if (autoUnlock) return true;
    IAvatarFacts* avatar = IAvatarFacts::CurrentForUpdate();
    if (avatar == nullptr) throw korv::InvalidOperationException("Clothing cannot be awarded without the Roleplaying module");
    const auto& owned = avatar->ownedClothes(requirePattern);
    // Ownership is compared by address, not by itemId, so the owned list has to hold this very
    // object to be recognised.
    if (std::any_of(owned.begin(), owned.end(), [this](const auto& clothing) { return clothing.get() == this; })) {
        ItemStack compensation = duplicateCompensationOverride;
        // The item's own override wins, then the global default. Without loaded GlobalConfigs the
        // compensation stays None and is still passed to info.Award.
        if (compensation == ItemStack::None) {
            const GlobalConfigs* global = GlobalConfigs::Instance();
            compensation = global ? global->clothingDuplicateDefaultCompensation : ItemStack::None;
        }
        info.Award(compensation);
        return false;
    }
    // The list stores shared pointers and `this` is a raw one, so the owning pointer is fetched by
    // itemId. The amount is ignored: an award of 3 adds one item and sets `after` to 1, the most
    // resourceCount reports.
    avatar->AddOwnedClothes(requirePattern, GameData::Get<ClothingData>(itemId, true));
    after = 1;
    return true;
}

void ClothingData::Spend(std::int32_t, const TransactionInfo&, std::int32_t&) {
    throw korv::InvalidOperationException("Cannot spend clothing");
}

std::int32_t ClothingData::resourceCount() const {
    const IAvatarFacts* avatar = IAvatarFacts::Current();
    if (avatar == nullptr) return 0;
    const auto& owned = avatar->ownedClothes(requirePattern);
    return std::any_of(owned.begin(), owned.end(), [this](const auto& clothing) { return clothing.get() == this; }) ? 1 : 0;
}

korv::localization::Lkey<> ClothingData::resourceName() const {
    if (!maleCaption.empty() && IsMale()) return maleCaption;
    return caption;
}

// The match is by exact start time, so `starts` acts as the key of a collection; if two sets share
// it, the later one in the list wins. The pointer leads into shopSets and is valid only while that
// vector is unchanged.
const ClothingShopSet* ClothingShop::GetActiveShopSet() const {
    const IAvatarFacts* avatar = IAvatarFacts::Current();
    const korv::Timestamp current = avatar ? avatar->curCollection() : korv::Timestamp();
    for (auto set = shopSets.rbegin(); set != shopSets.rend(); ++set) {
        if (set->starts != current) continue;
        // An ended set is still returned until the player completes it. Once completed, the search
        // stops here with null instead of trying earlier sets.
        if (set->ends <= korv::Timestamp::Now() && avatar && avatar->curCompleted()) return nullptr;
        return &*set;
    }
    return nullptr;
}

const ClothingShopSet* ClothingShop::GetActiveShopSetByTimer() const {
    const korv::Timestamp now = korv::Timestamp::Now();
    for (auto set = shopSets.rbegin(); set != shopSets.rend(); ++set) {
        // The end is exclusive. With sets running 10 to 20 and 15 to 25 in that order, time 17
        // gives the second because the search runs backwards, and at 25 neither matches.
        if (set->starts <= now && now < set->ends) return &*set;
    }
    return nullptr;
}

}  // namespace tamrows::configs
