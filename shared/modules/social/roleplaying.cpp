/*
 * Answers which clothes and patterns the player owns and may wear, and carries out the requests
 * that change the avatar, the names, the wardrobe and the progress through shop sets. Ownership is
 * decided by pointer identity in the wardrobe and patterns lists, or by availability for
 * auto-unlocked pieces, and the equip and set checks build on those answers. Requests check their
 * input first, then run a transaction where one is needed, and then change the module or dispatch
 * an event. Set progress lives in curCollection and curCompleted, which UpdateActiveByTimer moves
 * forward and CompleteCollection marks as done.
 */
#include "shared/modules/social/roleplaying.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <boost/describe/enum_to_string.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/events/leaderboard_utilities.h"
#include "shared/modules/social/detail/user_text.h"
#include "shared/economy/shared_utils.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/stat_event.h"

namespace tamrows::modules {

namespace {

using configs::AvatarBody;
using configs::ClothingData;
using configs::ClothingGroupType;

bool Holds(const std::vector<std::shared_ptr<ClothingData>>& list, const ClothingData& clothing) {
    // Compares addresses, not item ids, so a second object describing the same item would not
    // count as owned. A null entry in the list never matches.
    return std::any_of(list.begin(), list.end(), [&](const auto& owned) { return owned.get() == &clothing; });
}

const ClothingData& Required(const std::shared_ptr<ClothingData>& clothes) {
    if (!clothes) throw korv::NullReferenceException("No clothes given");
    return *clothes;
}

}  // namespace

korv::localization::StaticKeyClass Roleplaying::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "Roleplaying";
    type.nameSpace = "Modules";
    type.fields = {StaticKeyField::Key("DefaultName", DefaultName),
                   StaticKeyField::Key("DefaultNameInLeaderboards", DefaultNameInLeaderboards),
                   StaticKeyField::Key("DefaultNameInLeaderboardsOther", DefaultNameInLeaderboardsOther)};
    return type;
}

bool Roleplaying::UserHasClothes(const ClothingData& clothing) const {
    // With autoUnlock and requirePattern both set, the wardrobe still decides, because the piece
    // has to be crafted first. Only autoUnlock without a pattern skips the list.
    if (!clothing.autoUnlock || clothing.requirePattern) return Holds(wardrobe, clothing);
    return SharedUtils::Availible(&clothing);
}

bool Roleplaying::UserHasPattern(const ClothingData& clothing) const {
    if (Holds(patterns, clothing)) return true;
    return clothing.requirePattern && clothing.autoUnlock && SharedUtils::Availible(&clothing);
}

bool Roleplaying::CanEquip(const ClothingData& clothing, AvatarBody::Gender gender) const {
    return UserHasClothes(clothing) && clothing.CanEquipOn(gender);
}

// Index in body.clothes doubles as the group number: a piece of group 3 found at index 2 is
// returned at once, even if the player owns it.
std::shared_ptr<ClothingData> Roleplaying::CheckUnavailibleClothings(const AvatarBody& body) const {
    for (std::size_t index = 0; index < body.clothes.size(); ++index) {
        const std::shared_ptr<ClothingData>& piece = body.clothes[index];
        if (!piece) continue;
        const auto group = static_cast<ClothingGroupType>(index);
        if (piece->clothingType != group) return piece;
        // Worn means the very same object in the same group of the current avatar, which lets a
        // player keep a piece that CanEquip would now refuse.
        const bool worn = character && character->Worn(group) == piece;
        if (!worn && !CanEquip(*piece, body.type)) return piece;
    }
    return nullptr;
}

bool Roleplaying::OwnsSetPiece(const ClothingData& clothing) const {
    return clothing.requirePattern ? UserHasPattern(clothing) : UserHasClothes(clothing);
}

ClothesCollectionState Roleplaying::GetCollectionState(const configs::ClothingShopSet* set) const {
    if (set == nullptr || set != ActiveShopSet()) return ClothesCollectionState::None;
    // Tested before ownership, otherwise a fully owned set would become Collectable again after
    // its reward was taken.
    if (curCompleted) return ClothesCollectionState::Finished;
    for (const configs::ClothingShopEntry& entry : set->entries) {
        // An entry without clothing can never be owned, so it keeps the set Active.
        if (!entry.clothing || !OwnsSetPiece(*entry.clothing)) return ClothesCollectionState::Active;
    }
    return ClothesCollectionState::Collectable;
}

const configs::ClothingShopSet* Roleplaying::ActiveShopSet() {
    const configs::ClothingShop* shop = configs::ClothingShop::Instance();
    return shop ? shop->GetActiveShopSet() : nullptr;
}

void Roleplaying::UpdateActiveByTimer() {
    const configs::ClothingShop* shop = configs::ClothingShop::Instance();
    const configs::ClothingShopSet* set = shop ? shop->GetActiveShopSetByTimer() : nullptr;
    if (set == nullptr) {
        // curCollection stays as it is, so if the same set is reported again, the check below
        // returns early and it remains done.
        curCompleted = true;
        return;
    }
    // Only a later start replaces the current set. With curCollection at 100, a set starting at
    // 100 or 90 leaves curCompleted untouched, while one starting at 200 becomes current.
    if (curCollection >= set->starts) return;
    curCollection = set->starts;
    // A set without entries counts as done here, since all_of is true for an empty range.
    curCompleted = std::all_of(set->entries.begin(), set->entries.end(),
                               [this](const configs::ClothingShopEntry& entry) { return entry.clothing && OwnsSetPiece(*entry.clothing); });
}

void Roleplaying::Validate() {
    korv::Module<Roleplaying>::Validate();
    // Must come before ValidateClothes, which is called through this pointer.
    if (!character) character = std::make_shared<AvatarBody>();
    character->ValidateClothes();
    // Takes effect once: with lastCollection 200 and curCollection 0, the latter becomes 200, and
    // on the next load 200 < 200 is false, so curCompleted is no longer overwritten.
    if (curCollection < lastCollection) {
        curCompleted = true;
        curCollection = lastCollection;
    }
}

void Roleplaying::ServerCreate() {
    character = std::make_shared<AvatarBody>(AvatarBody::Gender::Female, AvatarBody::Modification::White);
    character->ValidateClothes();
    korv::Module<Roleplaying>::ServerCreate();
}

AvatarBody::Gender Roleplaying::avatarGender() const { return character ? character->type : AvatarBody::Gender::Female; }

// Appends without looking for duplicates; a repeated piece would not change what Holds answers.
void Roleplaying::AddOwnedClothes(bool pattern, std::shared_ptr<ClothingData> clothing) {
    (pattern ? patterns : wardrobe).push_back(std::move(clothing));
}

std::shared_ptr<ClothingData> Roleplaying::WornClothing(ClothingGroupType group) const {
    return character ? character->Worn(group) : nullptr;
}

void Roleplaying::UpdateProperties::Process(Roleplaying& module) {
    if (nick && !detail::IsAcceptableUserText(*nick, kMaxNameLength)) Fail("Invalid nick");
    if (manorName && !detail::IsAcceptableUserText(*manorName, kMaxNameLength)) Fail("Invalid manor name");
    if (character) {
        // Has to run before the assignment below: afterwards the new avatar would be compared with
        // itself and each piece in its own group would pass as worn.
        if (module.CheckUnavailibleClothings(*character)) Fail("Clothes cannot be equipped");
        // The module shares the request's object rather than copying it.
        module.character = character;
        StatEvent("AvatarChange").DetailJsonSingle(*character).Send();
        korv::ModuleBase::DispatchServerEvent(ClothesChangedEvent{});
    }
    if (nick) module.nick = nick;
    if (manorName) module.manorName = manorName;
    // The player's record in the leaderboards follows, also when nothing changed.
    LeaderboardUtilities::UpdateUserInfoInLeaderboards();
}

void Roleplaying::CraftClothes::Process(Roleplaying& module) {
    const ClothingData& piece = Required(clothes);
    if (module.UserHasClothes(piece)) Fail("Already has clothes", piece.itemId);
    if (!module.UserHasPattern(piece)) Fail("Does not have pattern", piece.itemId);
    // Paid before the wardrobe grows, so an exception from Spend leaves the piece unowned.
    TransactionInfo(&TransactionSource::ClothesCraft, piece.itemId, korv::FileId::None).Spend(piece.craftPrice);
    module.wardrobe.push_back(clothes);
    korv::ModuleBase::DispatchServerEvent(CraftClothesEvent{&piece});
}

void Roleplaying::PurchaseClothes::Process(Roleplaying& module, Inventory::RewardsResponse&) {
    const configs::ClothingShopSet* set = ActiveShopSet();
    if (set == nullptr) Fail("No active shop set");
    const ClothingData& piece = Required(clothes);
    // Looks at the stored list that fits the kind of piece, not at UserHasPattern or
    // UserHasClothes, so availability through auto-unlock does not block a purchase.
    if (Holds(piece.requirePattern ? module.patterns : module.wardrobe, piece)) Fail("Item already purchased", piece.itemId);
    const auto entry = std::find_if(set->entries.begin(), set->entries.end(),
                                    [&](const configs::ClothingShopEntry& candidate) { return candidate.clothing.get() == &piece; });
    if (entry == set->entries.end()) Fail("Clothes cannot be purchased now", piece.itemId);
    // The price comes from the set's entry, not from craftPrice. Unlike CraftClothes, this method
    // does not touch the lists itself; the piece is handed over as an award.
    TransactionInfo(&TransactionSource::ClothesShop, piece.itemId, korv::FileId::None)
        .Spend(entry->price)
        .Award(configs::ItemStack::Special(&piece, 1));
    korv::ModuleBase::DispatchServerEvent(PurchasePatternEvent{&piece});
}

void Roleplaying::UpdateActiveCollection::Process(Roleplaying& module) { module.UpdateActiveByTimer(); }

void Roleplaying::CompleteCollection::Process(Roleplaying& module, Inventory::RewardsResponse&) {
    const configs::ClothingShopSet* set = ActiveShopSet();
    const ClothesCollectionState state = module.GetCollectionState(set);
    // Also covers a missing set: GetCollectionState gives None for null, so set is not
    // dereferenced below.
    if (state != ClothesCollectionState::Collectable) {
        Fail(std::string("Collection cannot be collected: state = ") + boost::describe::enum_to_string(state, "?"));
    }
    TransactionInfo(&TransactionSource::ClothesCollection).Award(set->collectionRewards);
    // Set before the timer update, which may switch to a newer set and compute its own
    // curCompleted. In the reverse order, that new set would be marked done without its reward.
    module.curCompleted = true;
    module.UpdateActiveByTimer();
}

}  // namespace tamrows::modules
