#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/country.h"
#include "shared/profile/platform_store.h"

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
    struct NotificationSettings {
        std::vector<NotificationData> notificationInfo;
        BOOST_DESCRIBE_CLASS(NotificationSettings, (), (notificationInfo), (), ())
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
        BOOST_DESCRIBE_CLASS(ReturnBonusStage, (), (steps, gift, actionTargetUrl), (), ())
    };

    bool enabled = true;
    // The stores served (flags); every store by default.
    PlatformStore store = static_cast<PlatformStore>(-1);
    std::vector<ReturnBonusStage> stages;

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

    BOOST_DESCRIBE_CLASS(YandexPromoReturnBonusData, (BaseReturnBonusData),
                         (countries, activeFrom, activeTo, activateAfterLevel, minimalLifetime, requireAbsenceOf,
                          overheadGiftReadyIcon, overheadWaitingIcon),
                         (), ())
};

}  // namespace tamrows::configs
