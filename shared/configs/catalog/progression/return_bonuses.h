#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/ilkey.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/country.h"
#include "shared/profile/platform_store.h"
#include "shared/profile/requirement.h"

namespace korv {
class Random;
}

namespace tamrows {
class TransactionSource;
}

namespace tamrows::configs {

class SimpleOffer;

// The comeback reward of players returning after a long absence, and the reminders sent while
// they are away (one loaded).
class ComebackBonusData : public GameItemSingleton<ComebackBonusData> {
public:
    // One reminder notification.
    struct NotificationData {
        korv::localization::Lkey<> text;
        korv::Duration absenceDuration;
        // Sent only while a comeback reward can still be collected.
        bool checkRewards = false;
        // Timed from the account's creation, and sent at most once.
        bool showOnce = false;
        BOOST_DESCRIBE_CLASS(NotificationData, (), (text, absenceDuration, checkRewards, showOnce), (), ())
    };
    // The reminders; their texts form a keyed list of localization keys (key i: entry i's text).
    struct NotificationSettings : korv::localization::ILkeyCollection {
        std::vector<NotificationData> notificationInfo;

        // The index type: int.
        const std::type_info& keyType() const override { return typeid(std::int32_t); }
        // Entry i's text under "i", for every entry in order.
        std::vector<korv::localization::IndexedKey> KeysToLocalize() override;

        BOOST_DESCRIBE_CLASS(NotificationSettings, (), (notificationInfo), (), ())
    };
    // One reminder to schedule: its text, how long from now, and the notification's icon name.
    struct Notification {
        korv::localization::Lkey<> key;
        korv::Duration delay;
        std::string iconName;
    };

    bool rewardEnabled = false;
    // The absence after which the comeback reward becomes collectible.
    korv::Duration absenceDuration;
    // How many comeback rewards a player can get in all.
    std::int32_t comebackMaxRewards = 0;
    // The icon name of the reminder notifications.
    std::string pushIconName;
    // Shown on return.
    Cutscene cutscene;
    std::vector<ItemStack> rewards;
    // Restarted after each comeback reward, for duration.
    std::shared_ptr<SimpleOffer> offer;
    korv::Duration duration = korv::Duration::Hours(12);
    NotificationSettings notificationSettings;

    // The reminders for the current player, one per notificationInfo entry in order, at the time of
    // the call: a showOnce entry is due at the account's creation + absenceDuration and left out once
    // that has come, any other entry is due in absenceDuration; a checkRewards entry is left out
    // unless rewardEnabled and the player has collected fewer than comebackMaxRewards rewards. Every
    // entry carries pushIconName. Inside a request or with a current profile.
    std::vector<Notification> GetNotificationsData() const;

    BOOST_DESCRIBE_CLASS(ComebackBonusData, (GameItemSingleton<ComebackBonusData>),
                         (rewardEnabled, absenceDuration, comebackMaxRewards, pushIconName, cutscene, rewards, offer, duration,
                          notificationSettings),
                         (), ())
};

// A new player's gift to be collected the next day (one loaded).
class ComeBackTomorrowData : public GameItemSingleton<ComeBackTomorrowData> {
public:
    std::int32_t activateAtLevel = 3;
    // The wait after activation.
    korv::Duration giftDelay;
    ItemStack gift;
    korv::localization::Lkey<> hintText;
    Cutscene activationCutscene;
    std::shared_ptr<Icon> overheadGiftReadyIcon;
    std::shared_ptr<Icon> overheadWaitingIcon;

    BOOST_DESCRIBE_CLASS(ComeBackTomorrowData, (GameItemSingleton<ComeBackTomorrowData>),
                         (activateAtLevel, giftDelay, gift, hintText, activationCutscene, overheadGiftReadyIcon,
                          overheadWaitingIcon),
                         (), ())
};

// The base of the staged return campaigns: stages of timed steps, each stage with its gift.
class BaseReturnBonusData : public GameItem {
public:
    // What a step does (flags).
    enum class StepAction : std::int32_t { ShowWindow = 1, RequestAction = 2, GiveGift = 4, FailNotCompleted = 8 };

    struct StageStep {
        StepAction action = static_cast<StepAction>(0);
        Cutscene introCutscene;
        // How long the step lasts.
        korv::Duration duration;
        BOOST_DESCRIBE_CLASS(StageStep, (), (action, introCutscene, duration), (), ())
    };
    struct ReturnBonusStage {
        std::vector<StageStep> steps;
        // The stage's reward.
        std::vector<ItemStack> gift;
        // The address the client opens for the stage's action (configured).
        std::string actionTargetUrl;

        // Awards gift, each stack expanded once (Inventory::ExpandAward), in one transaction with
        // this source. Inside a request.
        void Award(const TransactionSource* source) const;

        BOOST_DESCRIBE_CLASS(ReturnBonusStage, (), (steps, gift, actionTargetUrl), (), ())
    };

    bool enabled = true;
    // The stores served (flags); every store by default.
    PlatformStore store = static_cast<PlatformStore>(-1);
    std::vector<ReturnBonusStage> stages;

    // The 32 symbols of promo codes: the upper-case letters without I and O, and the digits 2 to 9,
    // so that no two symbols are easily mistaken for each other.
    static constexpr std::string_view CodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // How many symbols follow the prefix of a promo code.
    static constexpr std::int32_t CodeLength = 6;

    // Whether the campaign may start now: `enabled` here.
    virtual bool ActiveNow() const { return enabled; }
    // The transaction source of stage gifts: ReturnBonusGift here.
    virtual const TransactionSource* awardSource() const;
    // What still blocks the campaign: the store condition here.
    virtual tamrows::Requirement Requirement() const { return tamrows::Requirement::Platform(store); }

    // `count` distinct promo codes drawn from a generator seeded with `seed` (never the profile's), in
    // the order they were first drawn: the same seed and prefix give the same codes. For tests and
    // tools; a real campaign takes GenerateSecureCodes. Empty for a count below 1;
    // ArgumentOutOfRangeException when more codes are asked than CodeLength symbols can make.
    static std::vector<std::string> GenerateCodes(std::int32_t count, std::int32_t seed, const std::string& prefix);
    // As GenerateCodes, with every symbol from the cryptographic generator (OpenSSL), for the codes
    // of a real campaign. InvalidOperationException when the generator fails.
    static std::vector<std::string> GenerateSecureCodes(std::int32_t count, const std::string& prefix);
    // `prefix` followed by CodeLength symbols, each one draw Next(32) of `random` into CodeAlphabet.
    static std::string RandomCode(korv::Random& random, const std::string& prefix);

    BOOST_DESCRIBE_NESTED_ENUM(StepAction, ShowWindow, RequestAction, GiveGift, FailNotCompleted)
    BOOST_DESCRIBE_CLASS(BaseReturnBonusData, (GameItem), (enabled, store, stages), (), ())
};

// A return campaign of a partner store's promotion, whose action is redeeming a promo code.
class YandexPromoReturnBonusData : public BaseReturnBonusData {
public:
    // The promo-code type that counts as this campaign's action.
    static constexpr std::int32_t PromoCodeType = 1;

    // The login countries served; empty: all.
    std::vector<Country> countries;
    korv::Timestamp activeFrom;
    // Unset: no end.
    korv::Timestamp activeTo;
    std::int32_t activateAfterLevel = 0;
    // The least account age.
    korv::Duration minimalLifetime;
    // Offered only while the player holds less than this.
    ItemStack requireAbsenceOf;
    std::shared_ptr<Icon> overheadGiftReadyIcon;
    std::shared_ptr<Icon> overheadWaitingIcon;

    // `enabled` and Requirement met.
    bool ActiveNow() const override;
    // YandexPromoGift.
    const TransactionSource* awardSource() const override;
    // The store, level (activateAfterLevel), account age (minimalLifetime), start (activeFrom) and
    // item absence (requireAbsenceOf) requirements, then the end condition (activeTo unset or in the
    // future) and the country condition (countries empty or holding the player's login country),
    // combined in this order with the requirement conjunction. Against the current profile.
    tamrows::Requirement Requirement() const override;
    // One line per condition of Requirement, "Platform: ", "Level: ", "Lifetime: ", "Active time
    // from: ", "Item absence: ", "Active time to: ", "Country: ", each followed by "True" when the
    // condition holds and "False" when not, joined by "\n" (none after the last). Diagnostics.
    std::string DumpActivationInfo() const;

    BOOST_DESCRIBE_CLASS(YandexPromoReturnBonusData, (BaseReturnBonusData),
                         (countries, activeFrom, activeTo, activateAfterLevel, minimalLifetime, requireAbsenceOf,
                          overheadGiftReadyIcon, overheadWaitingIcon),
                         (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BaseReturnBonusData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BaseReturnBonusData::ReturnBonusStage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BaseReturnBonusData::StageStep)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::BaseReturnBonusData::StepAction)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ComeBackTomorrowData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ComebackBonusData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ComebackBonusData::NotificationData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ComebackBonusData::NotificationSettings)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::ComeBackTomorrowData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::ComebackBonusData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::YandexPromoReturnBonusData)
