#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/game_item_base.h"
#include "shared/profile/ab_test.h"
#include "shared/profile/country.h"
#include "shared/profile/platform_store.h"
#include "shared/profile/value_range.h"

namespace tamrows::configs {

class ABTest;

// What the authoring tool shows of an A/B test or action kind.
struct ABTestDescriptor {
    std::string description;
    // The tool may put several entries of this kind in one test.
    bool allowMultipleCopies = false;
};

// An A/B test or one of its actions: the key under which the A/B index files entries.
class IABTestOrAction {
public:
    virtual ~IABTestOrAction() = default;
    // The config the entry applies to; null for a global entry.
    virtual const korv::GameItemOrComponent* targetObject() const { return nullptr; }
    virtual ABTestDescriptor GetDescriptor() const = 0;
    // The test that decides the group; null for an action outside a test.
    virtual const ABTest* owner() const = 0;
};

// Which acquisition kinds may join a test (flags); -1 (ALL) is any.
enum class ABTestConditionFlags : std::int32_t {
    ALL = -1,
    Organic = 1,
    NonOrganic = 2,
};
BOOST_DESCRIBE_ENUM(ABTestConditionFlags, ALL, Organic, NonOrganic)

// Who may join a test: player level, grouping window, install time and account age, purchases,
// language, device, country, acquisition kind and store. Unset bounds do not restrict.
class ABTestCondition {
public:
    IntRange levelRange{};
    korv::Timestamp startGroupingTime;
    korv::Timestamp endGroupingTime;
    korv::Timestamp installTimeAfter;
    korv::Timestamp installTimeBefore;
    bool firstLoginOnly = false;
    korv::Duration lifetimeMin;
    korv::Duration lifetimeMax;
    korv::Duration noPurchasesFor;
    korv::Duration paymentsSumOver;
    IntRange paymentsSumRequirementCents{};
    ABTestConditionFlags flags = ABTestConditionFlags::ALL;
    PlatformStore store = static_cast<PlatformStore>(-1);
    std::vector<std::string> languages;
    std::vector<std::string> devices;
    std::vector<Country> countries;
    bool invertCountries = false;

    // The joining rule for the current player, checked in this order, the first failing rule
    // answering false: level (when levelRange.max is at least 1), the grouping window, install
    // time, account age and first login, no purchase within noPurchasesFor, the payment sum within
    // paymentsSumOver (an upper end of 0 or less is no bound), language, device model, country
    // (its absence from the list when invertCountries), acquisition kind (profile flag
    // IsNonOrganicUser) and store. Reads the Status, ProfileExtra and Inventory modules, and the
    // payments (IPaymentFacts) only when a payment rule is set. Throws NullReferenceException
    // without a current profile.
    bool Check(const std::optional<std::string>& deviceModel) const;
    // False when `min` is set and after `value`, or `max` is set and not after `value`.
    static bool CheckTimestampRange(korv::Timestamp value, korv::Timestamp min, korv::Timestamp max) noexcept;
    // The same with a zero duration meaning no bound.
    static bool CheckDurationRange(korv::Duration value, korv::Duration min, korv::Duration max) noexcept;

    BOOST_DESCRIBE_CLASS(ABTestCondition, (),
                         (levelRange, startGroupingTime, endGroupingTime, installTimeAfter, installTimeBefore, firstLoginOnly,
                          lifetimeMin, lifetimeMax, noPurchasesFor, paymentsSumOver, paymentsSumRequirementCents, flags, store,
                          languages, devices, countries, invertCountries),
                         (), ())
};

// When a test stops applying: after `disableTime`, or for accounts not older than
// `maxPlayerLifetime` (zero: no such rule). A stopped test keeps its records.
class ABTestStopper : public tamrows::ABTestStopper {
public:
    korv::Timestamp disableTime;
    korv::Duration maxPlayerLifetime;

    // True once disableTime has passed; else, with maxPlayerLifetime set, when it is at least the
    // current player's account age (Status.lifetime).
    bool IsStopped() const override;

    BOOST_DESCRIBE_CLASS(ABTestStopper, (), (disableTime, maxPlayerLifetime), (), ())
};

// One action of an A/B test: stands in for a config, or switches a feature, for the players the
// test puts in a group of 1 or more.
class ABTestAction : public GameItemComponent, public IABTestOrAction {
public:
    // The containing test; null when the owner is not a test.
    const ABTest* owner() const override;

    BOOST_DESCRIBE_CLASS(ABTestAction, (GameItemComponent), (), (), ())
};

// An A/B test: who may join (condition), how a joining player gets a group (selector), when it
// stops (stopper), whether it is joined only on request; its actions are its elements. Init fills
// the profile core's view (id, stopper) from these fields.
class ABTest : public GameItemContainer<ABTestAction>, public tamrows::ABTest, public IABTestOrAction {
public:
    // Null: everybody may join.
    std::shared_ptr<ABTestCondition> condition;
    // Null: never stops.
    std::shared_ptr<ABTestStopper> stopper;
    // (The selector and manualStart are the profile core's members, described here.)

    const ABTest* owner() const override { return this; }
    // The condition's Check; true without a condition.
    bool CanStart(const std::optional<std::string>& deviceModel) const override;
    void Init() override;

    BOOST_DESCRIBE_CLASS(ABTest, (GameItemContainer<ABTestAction>), (condition, selector, stopper, manualStart), (), ())
};

// A test that does nothing by itself; the generic group readers read its group.
class ABTestDummy : public ABTest {
public:
    ABTestDescriptor GetDescriptor() const override { return {"Сам по себе ничего не делает", true}; }

    BOOST_DESCRIBE_CLASS(ABTestDummy, (ABTest), (), (), ())
};

// A test that switches a feature of its target on for the players in a group of 1 or more.
class ABTestTrigger : public ABTest {
public:
    std::shared_ptr<korv::GameItemOrComponent> target;

    const korv::GameItemOrComponent* targetObject() const override { return target.get(); }
    ABTestDescriptor GetDescriptor() const override { return {"Триггерный аб тест включающий какую то фичу", true}; }

    // True when the first applying trigger test registered for the target puts the current
    // player in a group of 1 or more.
    static bool TriggerActive(const korv::GameItemOrComponent* target);

    BOOST_DESCRIBE_CLASS(ABTestTrigger, (ABTest), (target), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTest)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestAction)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestCondition)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestConditionFlags)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestDummy)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestStopper)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ABTestTrigger)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::ABTestAction>)
