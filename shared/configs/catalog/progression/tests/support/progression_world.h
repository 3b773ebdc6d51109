#pragma once

// A current profile for the progression rules: the A/B test profile (every module of the shared
// logic's start-up registration, a payments stand-in, a clock the test moves) plus stand-ins of the
// comeback, Tamrower, friends, relations, roleplaying and online-bonus modules, whose facts the test sets as plain
// fields, and the game events' stand-in holding the event records.

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shared/configs/catalog/progression/avatar_facts.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/configs/live/events/tests/support/game_events_stand_in.h"
#include "shared/runtime/module.h"
#include "shared/profile/status.h"

namespace tamrows::configs::testing {

class ComebackStandIn : public korv::Module<ComebackStandIn>, public IComebackFacts {
public:
    static constexpr std::string_view kModuleName = "ComebackBonus";
    std::int32_t collected = 0;
    std::int32_t CollectedRewardsCount() const override { return collected; }
};

class TamrowerStandIn : public korv::Module<TamrowerStandIn>, public ITamrowerFacts {
public:
    static constexpr std::string_view kModuleName = "TamrowerBonus";
    std::int32_t pointsValue = 0;
    // The test sizes this before setting bits, one bit per reward step. The tests do so by
    // assigning a fresh BitArray(2) for a programme of two steps.
    BitArray collected;
    korv::Timestamp lastGift;
    std::int32_t points() const override { return pointsValue; }
    const BitArray& collectedRewards() const override { return collected; }
    korv::Timestamp lastGiftCollected() const override { return lastGift; }
};

class FriendsStandIn : public korv::Module<FriendsStandIn>, public IFriendsFacts {
public:
    static constexpr std::string_view kModuleName = "Friends";
    std::vector<std::string> invitees;
    korv::Timestamp lastClick;
    const std::vector<std::string>& invited() const override { return invitees; }
    korv::Timestamp lastInviteClick() const override { return lastClick; }
};

class RelationsStandIn : public korv::Module<RelationsStandIn>, public IRelationsFacts {
public:
    static constexpr std::string_view kModuleName = "Relations";
    std::int32_t fame = 0;
    std::int32_t fameLevel() const override { return fame; }
};

class AvatarStandIn : public korv::Module<AvatarStandIn>, public IAvatarFacts {
public:
    static constexpr std::string_view kModuleName = "Roleplaying";
    AvatarBody::Gender gender = AvatarBody::Gender::Female;
    std::vector<std::shared_ptr<ClothingData>> wardrobe;
    std::vector<std::shared_ptr<ClothingData>> patterns;
    korv::Timestamp collection;
    bool completed = false;
    AvatarBody::Gender avatarGender() const override { return gender; }
    // Returns a reference to the live list, so a later AddOwnedClothes shows through it and may
    // invalidate iterators taken from it. That method picks the list by the same flag and does not
    // look for duplicates: adding one item twice lists it twice.
    const std::vector<std::shared_ptr<ClothingData>>& ownedClothes(bool pattern) const override { return pattern ? patterns : wardrobe; }
    void AddOwnedClothes(bool pattern, std::shared_ptr<ClothingData> clothing) override {
        (pattern ? patterns : wardrobe).push_back(std::move(clothing));
    }
    korv::Timestamp curCollection() const override { return collection; }
    bool curCompleted() const override { return completed; }
};

class OnlineBonusStandIn : public korv::Module<OnlineBonusStandIn>, public IOnlineBonusFacts {
public:
    static constexpr std::string_view kModuleName = "OnlineBonus";
    // Not owned: the test keeps the startup alive for as long as it is set here. Null stands for
    // no running bonus, whatever `ends` and `starts` hold.
    const OnlineBonusStartup* running = nullptr;
    korv::Timestamp ends;
    std::int32_t starts = 0;
    const OnlineBonusStartup* startup() const override { return running; }
    korv::Timestamp endTime() const override { return ends; }
    std::int32_t totalStartCount() const override { return starts; }
};

// Registers the shared logic and the stand-ins once per test program.
inline void RegisterProgressionWorldOnce() {
    // The static's initializer runs on the first call only, so each later profile in the same
    // program skips the registration.
    static const bool registered = [] {
        RegisterSharedLogicOnce();
        korv::ModuleBase::Register<ComebackStandIn>();
        korv::ModuleBase::Register<TamrowerStandIn>();
        korv::ModuleBase::Register<FriendsStandIn>();
        korv::ModuleBase::Register<RelationsStandIn>();
        korv::ModuleBase::Register<AvatarStandIn>();
        korv::ModuleBase::Register<OnlineBonusStandIn>();
        return true;
    }();
    (void)registered;
}

// Current while it lives; the clock starts at `now`.
class ProgressionProfile final : public korv::Profile {
public:
    // The comma expression registers the modules and then yields `now`, so registration is
    // finished before inner_ is constructed. The extra parentheses keep it a single argument. The
    // profile becomes current in the body, once all its members exist.
    explicit ProgressionProfile(korv::Timestamp now) : inner_((RegisterProgressionWorldOnce(), now)) {
        korv::Profile::SetCurrent(this);
    }
    // Leaves no current profile instead of bringing back an earlier one, so the lifetimes of two
    // such profiles should not overlap.
    ~ProgressionProfile() override { korv::Profile::SetCurrent(nullptr); }

    Status& status() { return inner_.Module<Status>(); }
    Inventory& inventory() { return inner_.inventory; }
    PaymentsStandIn& payments() { return inner_.payments; }
    void AdvanceTime(korv::Duration duration) { inner_.AdvanceTime(duration); }

    std::string id() const override { return inner_.id(); }
    korv::ModuleBase& GetModule(std::type_index type, bool readOnly) override {
        if (type == std::type_index(typeid(ComebackStandIn))) return comeback;
        if (type == std::type_index(typeid(TamrowerStandIn))) return tamrower;
        if (type == std::type_index(typeid(FriendsStandIn))) return friends;
        if (type == std::type_index(typeid(RelationsStandIn))) return relations;
        if (type == std::type_index(typeid(AvatarStandIn))) return avatar;
        if (type == std::type_index(typeid(OnlineBonusStandIn))) return onlineBonus;
        if (tamrows::GameEvents::StandsFor(type)) return events;
        return inner_.GetModule(type, readOnly);
    }
    using korv::Profile::GetModule;
    korv::Timestamp time() const override { return inner_.time(); }
    std::string hash() const override { return inner_.hash(); }
    void setHash(std::string_view value) override { inner_.setHash(value); }

    ComebackStandIn comeback;
    TamrowerStandIn tamrower;
    FriendsStandIn friends;
    RelationsStandIn relations;
    AvatarStandIn avatar;
    OnlineBonusStandIn onlineBonus;
    GameEventsStandIn events;

private:
    ABTestProfile inner_;
};

}  // namespace tamrows::configs::testing
