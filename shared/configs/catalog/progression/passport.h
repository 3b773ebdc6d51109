#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/has_prerequisites.h"

namespace tamrows::configs {

class ExpeditionNode;
class PassportData;
class PassportExercise;
class SceneData;

// A config sold through a custom purchase (CustomUnlockPurchaseData): it decides the purchase's
// pre-processing and completion. The profile's thread, inside the payment requests.
class ICustomPurchasable {
public:
    virtual ~ICustomPurchasable() = default;
    // The purchase is one this config sells.
    virtual bool CanHandlePurchase(const IPurchaseData* purchase) const = 0;
    virtual bool CalculatePreProcessInfo(const IPurchaseData* purchase, PaymentPreProcessInfo& info) const = 0;
    virtual bool Purchase(const IPurchaseData* purchase, const TransactionInfo& transaction, PaymentPreProcessInfo& info) const = 0;
};

// The state of a player's passport: Started 0, Active 1 (bought), Finished 2.
enum class PassportState : std::int32_t { Started = 0, Active = 1, Finished = 2 };
BOOST_DESCRIBE_ENUM(PassportState, Started, Active, Finished)

// The player's record of one passport, kept by the "Passport" module; its least form, serialized
// field by field.
class PassportProgress {
public:
    PassportState state = PassportState::Started;
    // Bonus rewards are given with each exercise.
    bool IsBonusEnable = false;
    korv::Timestamp startTime;
    // The purchase group at the start: selects every exercise's reward set.
    std::int32_t purchaseGroup = 0;
    std::vector<std::shared_ptr<PassportExercise>> completedExercises;

    BOOST_DESCRIBE_CLASS(PassportProgress, (), (state, IsBonusEnable, startTime, purchaseGroup, completedExercises), (), ())
};

// What the passport rules read and change of the "Passport" module; the module implements it.
// Null without that module (or when it does not provide these facts): no records.
class IPassportFacts {
public:
    virtual ~IPassportFacts() = default;
    // The passport's record; null when it was never started.
    virtual PassportProgress* GetProgress(const PassportData& passport) = 0;

    static IPassportFacts* CurrentForUpdate();
};

// A purchase whose pre-processing and completion are forwarded to a config sold through it (an
// ICustomPurchasable item or component, such as a passport).
class CustomUnlockPurchaseData : public PurchaseData {
public:
    std::shared_ptr<korv::GameItemOrComponent> purchasable;

    // The purchasable's; false when it is not an ICustomPurchasable.
    bool CalculatePreProcessInfo(PaymentPreProcessInfo& info) const override;
    float GetCurrencyValue(CurrencyType) const override { return 0.0f; }
    // The purchasable's; when that succeeds the base purchase runs and the answer is true.
    bool Purchase(const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;
    BOOST_DESCRIBE_CLASS(CustomUnlockPurchaseData, (PurchaseData), (purchasable), (), ())
};

// The rewards of a passport exercise for one purchase group.
struct PassportReward {
    std::vector<ItemStack> rewards;
    // Paid in addition when the passport was bought within its bonus time.
    std::vector<ItemStack> bonusRewards;
    BOOST_DESCRIBE_CLASS(PassportReward, (), (rewards, bonusRewards), (), ())
};

// The base of the passport's exercises; each pays its reward once.
class PassportExercise : public GameItemComponent {
public:
    // Shown as a chapter heading.
    bool isChapter = false;
    // Indexed by purchase group.
    std::vector<PassportReward> passportRewards;
    AssetReference<Sprite> background;
    std::shared_ptr<Icon> icon;

    // The exercise's own condition; every kind gives its own (false here: the base is never
    // loaded by itself, yet stays constructible, since stored records hold exercises by reference).
    virtual bool CanComplete() const { return false; }
    // The passportRewards entry at the purchase group of its passport's record (the fallback group
    // without one), clamped; empty rewards for an empty list.
    PassportReward GetReward() const;

    BOOST_DESCRIBE_CLASS(PassportExercise, (GameItemComponent), (isChapter, passportRewards, background, icon), (), ())
};

// Completed by opening the passport.
class FirstOpenExercise : public PassportExercise {
public:
    bool CanComplete() const override { return true; }
    BOOST_DESCRIBE_CLASS(FirstOpenExercise, (PassportExercise), (), (), ())
};

// Completed at a player level.
class LevelPassportExercise : public PassportExercise {
public:
    std::int32_t level = 0;
    // The player's level is at least level.
    bool CanComplete() const override;
    BOOST_DESCRIBE_CLASS(LevelPassportExercise, (PassportExercise), (level), (), ())
};

// Completed with an expedition node; scene is the location shown.
class ExpeditionCompleteExercise : public PassportExercise {
public:
    std::shared_ptr<ExpeditionNode> node;
    std::shared_ptr<SceneData> scene;
    // The node is completed.
    bool CanComplete() const override;
    BOOST_DESCRIBE_CLASS(ExpeditionCompleteExercise, (PassportExercise), (node, scene), (), ())
};

// A bought progression booklet of exercises (elements, in display order).
class PassportData : public GameItemContainer<PassportExercise>, public IHasPrerequisites, public ICustomPurchasable {
public:
    // The purchase of one purchase group and its advertised extra value.
    struct PassportPurchaseInfo {
        std::shared_ptr<CustomUnlockPurchaseData> purchase;
        std::int32_t profit = 0;
        BOOST_DESCRIBE_CLASS(PassportPurchaseInfo, (), (purchase, profit), (), ())
    };

    std::shared_ptr<Icon> inactiveIcon;
    // Both must hold before the passport can start.
    NewPlayerExperienceProgression npePrerequisite = NewPlayerExperienceProgression::None;
    std::shared_ptr<ExpeditionNode> prerequisite;
    // A purchase within this time after the start unlocks the bonus rewards.
    korv::Duration bonusDuration = korv::Duration::Days(7);
    // After its completion the passport is withdrawn.
    std::shared_ptr<ExpeditionNode> deactivateNode;
    // When not zero, an unbought passport is withdrawn this long after its start.
    korv::Duration duration;
    AssetReference<Sprite> banner;
    // Indexed by the player's purchase group.
    std::vector<PassportPurchaseInfo> purchasesInfo;
    // The purchase group used before the player has a progress record.
    std::int32_t purchaseGroupFallback = 0;
    // The passport's screen.
    AssetReferenceScene skin;

    // The prerequisite node's, then the onboarding step's requirement.
    Requirement requirement() const override;
    // While started, unbought and with a duration: the time start + duration; otherwise the
    // completion of deactivateNode.
    Requirement deactivateRequirement() const;
    // The purchasesInfo entry at the record's purchase group (the fallback group without a
    // record), clamped; null for an empty list.
    const PassportPurchaseInfo* GetPurchaseInfo() const;
    // The player's record; null without one.
    PassportProgress* GetProgress() const;

    // The purchase, mapped back through the player's purchase-replacement test, is one of
    // purchasesInfo.
    bool CanHandlePurchase(const IPurchaseData* purchase) const override;
    // False without a record or unless Started; else the passport becomes info's purchasable and
    // the rewards of every exercise that can complete now are added (with the bonus rewards while
    // the bonus time runs).
    bool CalculatePreProcessInfo(const IPurchaseData* purchase, PaymentPreProcessInfo& info) const override;
    // False without a record; a Finished passport awards info's rewards in the transaction;
    // otherwise the bonus is enabled when the bonus time runs, and the passport becomes Active.
    bool Purchase(const IPurchaseData* purchase, const TransactionInfo& transaction, PaymentPreProcessInfo& info) const override;

    BOOST_DESCRIBE_CLASS(PassportData, (GameItemContainer<PassportExercise>),
                         (inactiveIcon, npePrerequisite, prerequisite, bonusDuration, deactivateNode, duration, banner,
                          purchasesInfo, purchaseGroupFallback, skin),
                         (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::PassportProgress> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CustomUnlockPurchaseData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ExpeditionCompleteExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::FirstOpenExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::PassportExercise>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LevelPassportExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PassportData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PassportData::PassportPurchaseInfo)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PassportExercise)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::PassportReward)
