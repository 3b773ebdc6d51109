#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/progression/avatar_facts.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// How far the player is with a clothing-shop set.
enum class ClothesCollectionState : std::int32_t { None = 0, Active = 1, Collectable = 2, Finished = 3 };
BOOST_DESCRIBE_ENUM(ClothesCollectionState, None, Active, Collectable, Finished)

namespace detail {

// The facts accessors that share a name with the module's persisted fields (`curCollection`,
// `curCompleted`): the module's fields hide these names in its own scope, so the accessors are
// implemented here and forwarded to the module.
class RoleplayingFactsNames : public configs::IAvatarFacts, public configs::IRoleplayingFacts {
public:
    korv::Timestamp curCollection() const final { return CurrentSetStart(); }
    bool curCompleted() const final { return CurrentSetDone(); }

protected:
    virtual korv::Timestamp CurrentSetStart() const = 0;
    virtual bool CurrentSetDone() const = 0;
};

}  // namespace detail

// The player's avatar and wardrobe: the nick, the manor's name, the avatar as worn, the clothes and
// patterns owned, and the clothing-shop set that is current for the player. Clothes come from the
// tailor (crafted from a pattern), from the clothing shop (a pattern or a piece) or unlock by
// themselves; owning a whole set lets the player collect its reward once. The clothing rules read
// and change it through IAvatarFacts and IRoleplayingFacts. A profile module: changed only inside
// its requests, its validation and the rules that run inside requests, on the profile's thread.
class Roleplaying : public korv::Module<Roleplaying>, public detail::RoleplayingFactsNames {
public:
    static constexpr std::string_view kModuleName = "Roleplaying";

    // The name shown while the nick is null or empty, and the names of the player and of the
    // others in leaderboards while theirs are empty.
    static inline korv::localization::Lkey<> DefaultName = "Player";
    static inline korv::localization::Lkey<> DefaultNameInLeaderboards = "You";
    static inline korv::localization::Lkey<> DefaultNameInLeaderboardsOther = "Player";
    // The class as the static key pass sees it ("Misc.Roleplaying." + field name).
    static korv::localization::StaticKeyClass KeyClass();

    // The longest nick or manor name accepted, in UTF-16 code units: far above any name field of
    // the client, so only crafted requests reach it.
    static constexpr std::size_t kMaxNameLength = 128;

    std::optional<std::string> nick;
    std::optional<std::string> manorName;
    // The avatar as the player wears it; null only in a stored profile that lacks it (validation
    // creates it).
    std::shared_ptr<configs::AvatarBody> character;
    // Owned clothes and owned patterns, in the order they came.
    std::vector<std::shared_ptr<configs::ClothingData>> wardrobe;
    std::vector<std::shared_ptr<configs::ClothingData>> patterns;
    // Obsolete: the start of the last completed set (moved into curCollection by Validate).
    korv::Timestamp lastCollection;
    // The start of the clothing-shop set that is current for the player.
    korv::Timestamp curCollection;
    // The current set's reward was collected, or the set counted as done.
    bool curCompleted = false;

    // Queries ------------------------------------------------------------------------------------
    // A piece that must be obtained (no auto-unlock, or made from a pattern): the wardrobe holds
    // it; an auto-unlocked piece without a pattern: its requirement is met.
    bool UserHasClothes(const configs::ClothingData& clothing) const override;
    // The patterns hold it; else, for an auto-unlocked pattern piece, its requirement is met.
    bool UserHasPattern(const configs::ClothingData& clothing) const override;
    // The player has the piece and it fits the body type.
    bool CanEquip(const configs::ClothingData& clothing, configs::AvatarBody::Gender gender) const;
    // The first piece of `body`, in group order, that sits in a group other than its own, or that
    // the player may not equip while the avatar worn now has another piece in that group; null when
    // every piece is allowed (a piece already worn stays allowed).
    std::shared_ptr<configs::ClothingData> CheckUnavailibleClothings(const configs::AvatarBody& body) const;
    // None for a null set or one that is not the active set; Finished once completed; Active while
    // a piece of the set is not owned; else Collectable.
    ClothesCollectionState GetCollectionState(const configs::ClothingShopSet* set) const;
    // The active set of the loaded clothing shop (ClothingShop::GetActiveShopSet); null without one.
    static const configs::ClothingShopSet* ActiveShopSet();

    // Changes ------------------------------------------------------------------------------------
    // Makes the set running by the clock current: none running marks the current one done; a set
    // that started after the current one becomes current, done when every piece of it is already
    // owned (a set owned in full at its start gives no reward).
    void UpdateActiveByTimer();
    // After loading: creates a missing avatar, validates its clothes, and moves the obsolete
    // lastCollection forward into curCollection (as done).
    void Validate() override;
    // A new profile: a female, white avatar wearing each group's default; then the base hook.
    void ServerCreate() override;

    // The facts the clothing rules read.
    configs::AvatarBody::Gender avatarGender() const override;
    const std::vector<std::shared_ptr<configs::ClothingData>>& ownedClothes(bool pattern) const override {
        return pattern ? patterns : wardrobe;
    }
    void AddOwnedClothes(bool pattern, std::shared_ptr<configs::ClothingData> clothing) override;
    std::shared_ptr<configs::ClothingData> WornClothing(configs::ClothingGroupType group) const override;

    // Requests -----------------------------------------------------------------------------------
    // Changes the avatar, the nick and the manor name; a null field stays as it is. A nick or a
    // manor name longer than kMaxNameLength UTF-16 code units, holding a control character or not
    // valid UTF-8 fails with "Invalid nick" or "Invalid manor name" before anything changes. An
    // avatar with a piece the player may not wear fails with "Clothes cannot be equipped"; a new
    // avatar sends "AvatarChange" (the body as JSON) and dispatches ClothesChangedEvent.
    class UpdateProperties : public Request<> {
    public:
        std::optional<std::string> nick;
        std::shared_ptr<configs::AvatarBody> character;
        std::optional<std::string> manorName;
        void Process(Roleplaying& module) override;
        BOOST_DESCRIBE_CLASS(UpdateProperties, (Request<>), (nick, character, manorName), (), ())
    };
    // Crafts a piece from its pattern, paying its craftPrice ("Already has clothes", "Does not
    // have pattern"); dispatches CraftClothesEvent.
    class CraftClothes : public Request<> {
    public:
        std::shared_ptr<configs::ClothingData> clothes;
        void Process(Roleplaying& module) override;
        BOOST_DESCRIBE_CLASS(CraftClothes, (Request<>), (clothes), (), ())
    };
    // Buys a piece (or its pattern) of the active set at the set's price ("No active shop set",
    // "Item already purchased", "Clothes cannot be purchased now"); dispatches
    // PurchasePatternEvent.
    class PurchaseClothes : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::ClothingData> clothes;
        void Process(Roleplaying& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(PurchaseClothes, (Request<Inventory::RewardsResponse>), (clothes), (), ())
    };
    // UpdateActiveByTimer.
    class UpdateActiveCollection : public Request<> {
    public:
        void Process(Roleplaying& module) override;
        BOOST_DESCRIBE_CLASS(UpdateActiveCollection, (Request<>), (), (), ())
    };
    // Collects the active set's reward while it is Collectable ("Collection cannot be collected:
    // state = " and the state's name otherwise), then UpdateActiveByTimer.
    class CompleteCollection : public Request<Inventory::RewardsResponse> {
    public:
        void Process(Roleplaying& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(CompleteCollection, (Request<Inventory::RewardsResponse>), (), (), ())
    };

    BOOST_DESCRIBE_CLASS(Roleplaying, (),
                         (nick, manorName, character, wardrobe, patterns, lastCollection, curCollection, curCompleted), (), ())

protected:
    korv::Timestamp CurrentSetStart() const override { return curCollection; }
    bool CurrentSetDone() const override { return curCompleted; }

private:
    // Whether the player owns the set's piece as the shop counts it (its pattern for a pattern
    // piece).
    bool OwnsSetPiece(const configs::ClothingData& clothing) const;
};

}  // namespace tamrows::modules

#define TAMROWS_ROLEPLAYING_TRAITS(Type) KORV_PUBLIC_SET_SERIALIZATION(Type)
TAMROWS_ROLEPLAYING_TRAITS(tamrows::modules::Roleplaying)
TAMROWS_ROLEPLAYING_TRAITS(tamrows::modules::Roleplaying::UpdateProperties)
TAMROWS_ROLEPLAYING_TRAITS(tamrows::modules::Roleplaying::CraftClothes)
TAMROWS_ROLEPLAYING_TRAITS(tamrows::modules::Roleplaying::PurchaseClothes)
TAMROWS_ROLEPLAYING_TRAITS(tamrows::modules::Roleplaying::UpdateActiveCollection)
TAMROWS_ROLEPLAYING_TRAITS(tamrows::modules::Roleplaying::CompleteCollection)
#undef TAMROWS_ROLEPLAYING_TRAITS

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::Roleplaying)
KORV_EXTERN_SERIALIZER(tamrows::modules::Roleplaying::CompleteCollection)
KORV_EXTERN_SERIALIZER(tamrows::modules::Roleplaying::CraftClothes)
KORV_EXTERN_SERIALIZER(tamrows::modules::Roleplaying::PurchaseClothes)
KORV_EXTERN_SERIALIZER(tamrows::modules::Roleplaying::UpdateActiveCollection)
KORV_EXTERN_SERIALIZER(tamrows::modules::Roleplaying::UpdateProperties)
