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
#include "shared/configs/catalog/ingame_action_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {

// What produces a local notification.
enum class NotificationTrigger : std::int32_t {
    EventChainTPEStart = 20,
    RegularTPEStart = 30,
    EventChainTPEEnd = 40,
    RegularTPEEnd = 50,
    DailyBonus = 60,
    TimerGiftReady = 70,
    EnergyRestored = 80,
    BattlePassStart = 90,
    BattlePassEnd = 100,
    Reconversion = 200,
};
BOOST_DESCRIBE_ENUM(NotificationTrigger, EventChainTPEStart, RegularTPEStart, EventChainTPEEnd, RegularTPEEnd, DailyBonus,
                    TimerGiftReady, EnergyRestored, BattlePassStart, BattlePassEnd, Reconversion)

// One template of a local (device) notification: its trigger, alternative texts, scheduling
// constraints, the action run when it is opened and its reward. The client schedules it.
class LocalNotificationData : public GameItemComponent {
public:
    // One alternative text: the source texts of header and body, and the large icon's name.
    struct Text {
        std::string headerPlaceholder;
        std::string messagePlaceholder;
        std::string largeIconName;
        BOOST_DESCRIBE_CLASS(Text, (), (headerPlaceholder, messagePlaceholder, largeIconName), (), ())
    };

    // The template's name; part of its text keys.
    std::string editorName;
    bool allowedInLowMemory = false;
    std::vector<Text> textOptions;
    std::int32_t priority = 0;
    std::int32_t countInQueue = 1;
    NotificationTrigger notificationTrigger = NotificationTrigger::EventChainTPEStart;
    korv::Duration minSilenceAround;
    korv::Duration shiftFromBaseTime;
    korv::Duration maxNotificationPostpone = korv::Duration::Days(1);
    std::shared_ptr<IngameActionRef> action;
    std::vector<ItemStack> reward;
    korv::Duration minDelayBetweenRewards;

    // "push.local.{editorName}.{idx}.header" or ".message".
    std::string MakeKey(std::int32_t idx, bool header) const;
    // Every option's header key, then its message key, option by option.
    std::vector<std::string> GetKeys() const;
    // "energy" for the EnergyRestored trigger, else none.
    std::optional<std::string> AndroidChannelIdOverride() const;
    std::optional<std::string> AndroidIconNameOverride() const { return AndroidChannelIdOverride(); }
    std::string displayName() const override { return editorName; }

    BOOST_DESCRIBE_CLASS(LocalNotificationData, (GameItemComponent),
                         (editorName, allowedInLowMemory, textOptions, priority, countInQueue, notificationTrigger, minSilenceAround,
                          shiftFromBaseTime, maxNotificationPostpone, action, reward, minDelayBetweenRewards),
                         (), ())
};

class NotificationConfig;
using NotificationConfigBase = GameItemContainerSingleton<NotificationConfig, LocalNotificationData>;

// The notification templates (its elements) and the global scheduling limits. Exactly one is
// loaded; Instance is published before the templates are owned.
class NotificationConfig : public NotificationConfigBase {
public:
    std::int32_t maxNotificationsWeakDevice = 0;
    std::int32_t maxNotificationsDefault = 0;
    std::int32_t maxNotificationsPerDay = 5;
    // The time budget of one scheduling pass, in milliseconds.
    std::int32_t maxScheduleDurationMs = 750;
    // The shortest delay between leaving the game and the first notification.
    korv::Duration minDelayAfterExit = korv::Duration::Hours(1);

    BOOST_DESCRIBE_CLASS(NotificationConfig, (NotificationConfigBase),
                         (maxNotificationsWeakDevice, maxNotificationsDefault, maxNotificationsPerDay, maxScheduleDurationMs,
                          minDelayAfterExit),
                         (), ())
};

}  // namespace tamrows::configs
