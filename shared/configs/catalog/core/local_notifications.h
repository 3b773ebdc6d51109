#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_component.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/ingame_action_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/plain_lkey.h"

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

    // Picks an option index in [0, count) for GetRandomText; count is at least 1. The client
    // passes its engine's unseeded generator (notifications never touch the profile's draws).
    using IndexPicker = std::function<std::int32_t(std::int32_t count)>;

    // "push.local.{editorName}.{idx}.header" or ".message".
    std::string MakeKey(std::int32_t idx, bool header) const;
    // Every option's header key, then its message key, option by option.
    std::vector<std::string> GetKeys() const;
    // The type of the keys GetKeys lists: text.
    const std::type_info& keyType() const noexcept { return typeid(std::string); }
    // The key of the first option whose header or message key is `key`, with that option's header
    // or message placeholder; none when no option has it (a key of another template, say).
    std::optional<korv::localization::Lkey<>> GetKey(const std::string& key) const;
    // The texts of one option chosen by `pick`: header and message keys with the option's
    // placeholders, plain when `parameter` is null, empty or white space, else with the one text
    // argument bound to it; `largeIconName` is the option's icon. A template without options has
    // no text: InvalidOperationException naming the template. A pick outside the options:
    // ArgumentOutOfRangeException. The client's main thread.
    void GetRandomText(const std::optional<std::string>& parameter, korv::localization::LStringPtr& header,
                       korv::localization::LStringPtr& message, std::string& largeIconName,
                       const IndexPicker& pick) const;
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

// A notification the client schedules from a template: when, its texts, its ids and link, the
// Android channel and small icon, and the template. A run-time value; never persisted.
class Notification {
public:
    // Orders notifications by time, earliest first; a null notification after every other one,
    // two nulls as equal.
    struct TimeComparer {
        // Negative, zero or positive as a sorts before, with or after b.
        std::int32_t Compare(const Notification* a, const Notification* b) const noexcept;
        bool operator()(const std::shared_ptr<Notification>& a, const std::shared_ptr<Notification>& b) const noexcept {
            return Compare(a.get(), b.get()) < 0;
        }
    };
    static constexpr TimeComparer timeComparer{};

    // Stores the values; `userdata` is the id, a missing channel is "other" and a missing icon
    // "def".
    Notification(std::shared_ptr<const LocalNotificationData> data, korv::localization::LStringPtr text,
                 korv::localization::LStringPtr header, korv::Timestamp time, std::string id, std::string largeIconPath,
                 std::string linkParam, std::optional<std::string> androidChannelId,
                 std::optional<std::string> androidIconName);

    korv::Timestamp time;
    korv::localization::LStringPtr header;
    korv::localization::LStringPtr text;
    std::string id;
    std::string largeIconPath;
    std::string linkParam;
    std::string userdata;
    std::string androidChannelId;
    std::string androidIconName;
    // The template.
    std::shared_ptr<const LocalNotificationData> data;
    std::string debugInfo;
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::NotificationConfig, tamrows::configs::LocalNotificationData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LocalNotificationData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::LocalNotificationData::Text)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NotificationConfig)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::NotificationTrigger)
