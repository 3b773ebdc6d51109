#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/item_collection.h"
#include "shared/configs/catalog/progression/character_relation.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/record_collection.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/live/expeditions/node_events.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serializer_instance.h"
#include "shared/economy/inventory.h"

namespace tamrows::modules {

// One record per character whose relations have started, keyed by the character (stored under its
// item id); a stored entry whose character config is gone fails the load. Each record learns its
// character from the key; a record stored as null is dropped with a warning.
class CharacterRelations : public configs::RecordCollection<configs::CharacterRelationsData, configs::CharacterRelation> {
public:
    CharacterRelations() : RecordCollection("Relations", false) {}
};

namespace detail {

// The facts accessors that share a name with the relations' persisted field `fameLevel` and with
// the module's class: the module's field hides the one in its own scope and a member cannot bear
// its class's name, so the accessors are implemented here and forwarded to the module.
class RelationsFactsNames : public configs::IRelationsFacts {
public:
    std::int32_t fameLevel() const final { return FameLevelIndex(); }
    std::vector<const configs::CharacterRelation*> Relations() const final { return AllRecords(); }

protected:
    virtual std::int32_t FameLevelIndex() const = 0;
    // Every record, in collection order.
    virtual std::vector<const configs::CharacterRelation*> AllRecords() const = 0;
};

}  // namespace detail

// The player's relations with the game's characters: a record per character (relation points,
// level, last gift), the fame level those levels add up to, the character gifts (a limited number
// per UTC day) and the party mini-game played with one character. The character and expedition
// rules read it through configs::IRelationsFacts. A profile module: changed inside its requests
// and by Relation awards, on the profile's thread.
class Relations : public korv::Module<Relations>, public detail::RelationsFactsNames {
public:
    // The answer of a gift collection: the awards and the giving character (null when none gave).
    class CharacterGiftResponse : public Inventory::RewardsResponse {
    public:
        std::shared_ptr<configs::CharacterRelationsData> character;
        BOOST_DESCRIBE_CLASS(CharacterGiftResponse, (Inventory::RewardsResponse), (character), (), ())
    };

    CharacterRelations characters;
    // When the last character gift was generated.
    korv::Timestamp lastGift;
    // The character of the running party; null when no party runs.
    std::shared_ptr<configs::CharacterRelationsData> partyWithCharacter;
    // The result reached so far in the running party.
    configs::PartyCompleteResult currentPartyResult = configs::PartyCompleteResult::None;
    // When the last party started.
    korv::Timestamp lastPartyTime;
    // An index into the configured fame levels.
    std::int32_t fameLevel = 0;
    // Gifts generated on the UTC day of lastGift (the stored key is spelt so).
    std::int32_t gifstToday = 0;

    // Queries ------------------------------------------------------------------------------------
    const configs::CharacterRelation* Relation(const configs::CharacterRelationsData& character) const override;
    // The record of the character; null before its relations started.
    configs::CharacterRelation* Find(const configs::CharacterRelationsData& character) const;
    // The sum of every record's accumulated fame.
    std::int32_t fame() const;
    // 0 without a record, else the record's milestone.
    configs::MilestoneLevel GetMilestoneLevel(const configs::CharacterRelationsData& character) const;
    // Never when the current fame level has no gifts; the cooldown's end while gifts remain today;
    // otherwise the later of that and the start of the UTC day after lastGift.
    korv::Timestamp GetNextGiftTime() const;
    // The start of the UTC day after `time`.
    static korv::Timestamp NextUtcDay(korv::Timestamp time);
    // When the next party may start: lastPartyTime plus the party cooldown (NullReferenceException
    // without a loaded PartyData).
    korv::Timestamp nextPartyTime() const;
    // nextPartyTime has passed.
    bool canStartParty() const;

    // Changes ------------------------------------------------------------------------------------
    // Adds relation points to the character's record; nothing without a record (the points are
    // lost). Awards of Relation stacks land here.
    void AddRelation(const configs::CharacterRelationsData& character, std::int32_t amount);
    // The next character gift (a package stack), counting it for the day; "Gift not ready" within
    // the cooldown, "No gifts left for today" after the day's last gift (assertion errors).
    configs::ItemStack GenerateNextGift();

    // Requests -----------------------------------------------------------------------------------
    // Raises the fame level as long as the fame reaches the next level, awarding each level.
    class LevelUpFame : public Request<Inventory::RewardsResponse> {
    public:
        void Process(Relations& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(LevelUpFame, (Request<Inventory::RewardsResponse>), (), (), ())
    };
    // Generates the next gift and lets a character give it.
    class CollectCharacterGift : public Request<CharacterGiftResponse> {
    public:
        void Process(Relations& module, CharacterGiftResponse& response) override;
        BOOST_DESCRIBE_CLASS(CollectCharacterGift, (Request<CharacterGiftResponse>), (), (), ())
    };
    // Starts the relations with a character, or raises its level when its points suffice.
    class UpgradeLevel : public Request<Inventory::RewardsResponse> {
    public:
        std::shared_ptr<configs::CharacterRelationsData> character;
        void Process(Relations& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(UpgradeLevel, (Request<Inventory::RewardsResponse>), (character), (), ())
    };

    // Starts a party with the character, replacing a running one without result: after the
    // cooldown, or paying the time left through the global speed-up rule when `cash` is not 0
    // (negative: speed-up items; positive: premium currency, the shortage error when below the
    // price). "Party is not ready" within the cooldown without cash, "Character not valid" without
    // a character. Dispatches PartyStartedEvent.
    class StartParty : public Request<> {
    public:
        std::shared_ptr<configs::CharacterRelationsData> character;
        std::int32_t cash = 0;
        void Process(Relations& module) override;
        BOOST_DESCRIBE_CLASS(StartParty, (Request<>), (character, cash), (), ())
    };
    // Stores the result the running party reached so far ("Party is not active" without one); the
    // result is the client's and is not checked.
    class UpdatePartyProgress : public Request<> {
    public:
        configs::PartyCompleteResult result = configs::PartyCompleteResult::None;
        void Process(Relations& module) override;
        BOOST_DESCRIBE_CLASS(UpdatePartyProgress, (Request<>), (result), (), ())
    };
    // Ends the running party with the client's result ("Party is not active" without one): the
    // party settings' entry of the result pays the relation points with the party's character and
    // its rewards. A result without an entry fails with ArgumentOutOfRangeException before any
    // change. Dispatches PartyCompletedEvent.
    class FinishParty : public Request<Inventory::RewardsResponse> {
    public:
        configs::PartyCompleteResult completeResult = configs::PartyCompleteResult::None;
        void Process(Relations& module, Inventory::RewardsResponse& response) override;
        BOOST_DESCRIBE_CLASS(FinishParty, (Request<Inventory::RewardsResponse>), (completeResult), (), ())
    };

    BOOST_DESCRIBE_CLASS(Relations, (),
                         (characters, lastGift, partyWithCharacter, currentPartyResult, lastPartyTime, fameLevel, gifstToday), (),
                         ())

protected:
    std::int32_t FameLevelIndex() const override { return fameLevel; }
    std::vector<const configs::CharacterRelation*> AllRecords() const override;
};

}  // namespace tamrows::modules

KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::CharacterRelation)
template <>
struct korv::SerializationTraits<tamrows::modules::Relations> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Relations::CharacterGiftResponse)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Relations::LevelUpFame)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Relations::CollectCharacterGift)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Relations::UpgradeLevel)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Relations::StartParty)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Relations::UpdatePartyProgress)
KORV_PUBLIC_SET_SERIALIZATION(tamrows::modules::Relations::FinishParty)

// Made once, in a source file of the library (see KORV_EXTERN_SERIALIZER).
KORV_EXTERN_SERIALIZER(tamrows::modules::CharacterRelations)
KORV_EXTERN_SERIALIZER(tamrows::modules::Relations)
KORV_EXTERN_SERIALIZER(tamrows::modules::Relations::CharacterGiftResponse)
KORV_EXTERN_SERIALIZER(tamrows::modules::Relations::CollectCharacterGift)
KORV_EXTERN_SERIALIZER(tamrows::modules::Relations::FinishParty)
KORV_EXTERN_SERIALIZER(tamrows::modules::Relations::LevelUpFame)
KORV_EXTERN_SERIALIZER(tamrows::modules::Relations::StartParty)
KORV_EXTERN_SERIALIZER(tamrows::modules::Relations::UpdatePartyProgress)
KORV_EXTERN_SERIALIZER(tamrows::modules::Relations::UpgradeLevel)
