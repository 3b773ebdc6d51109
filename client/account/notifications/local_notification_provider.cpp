/*
 * Works out which local notifications to schedule, with their times and texts. GetNotifications
 * goes through the configured templates, asks MakeTrigger for each one's base time, adds the
 * template's shift and creates its queued copies. NotificationPlacement then arranges all
 * candidates within the player's hours and the configured limits, and a last check drops what
 * still lies outside those hours. The night-user flag, fixed in the constructor, decides which
 * hours apply.
 */
#include "client/account/notifications/local_notification_provider.h"

#include <algorithm>
#include <utility>

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

#include "client/account/notifications/notification_placement.h"
#include "client/account/notifications/push_icons_cache.h"
#include "client/features/expeditions/behaviours/expedition_timer_gift.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/kernel/engine_seams.h"
#include "client/startup/initialization.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/daily_bonus.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/bonuses/daily_bonus.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/status.h"

namespace tamrows::client {

namespace {

using configs::NotificationTrigger;

// The default text option pick: the engine's global random value scaled to the count.
std::int32_t PickNotificationText(std::int32_t count) {
    const auto index = static_cast<std::int32_t>(Engine::RandomValue() * static_cast<float>(count));
    // With 4 options a random value of 0.5 gives index 2, while 1.0 would give 4 and is clamped to
    // 3. The count must be at least 1, or the clamp's bounds would be reversed.
    return std::clamp(index, 0, count - 1);
}

std::string EventCaptionText(const configs::GameEventData& gameEvent) { return gameEvent.caption.ToString(); }

// The earliest end still in the future among the running time-pressing expedition events that a
// chain start-up started (chainStarted) or not; among equal ends the one found last.
const configs::GameEventProgress* EarliestTimepressingEnd(bool chainStarted, korv::Timestamp now) {
    const configs::GameEventProgress* best = nullptr;
    korv::Timestamp bestEnd;
    for (const configs::GameEventProgress* record : modules::GameEvents::InstanceReadonly().Records()) {
        if (record == nullptr || record->state != configs::GameEventProgressState::Active) continue;
        // Records of other event kinds fail the cast and are skipped. A successful cast also shows
        // that the key is not null, which callers rely on when they dereference it.
        const auto* gameEvent = dynamic_cast<const configs::TimepressingExpeditionEventData*>(record->key.get());
        if (gameEvent == nullptr) continue;
        const auto startup = gameEvent->GetStartup(*record);
        // A missing start-up also makes the cast yield null, so such a record counts as not
        // started by a chain.
        const bool byChain = std::dynamic_pointer_cast<configs::ChainGameEventStartup>(startup) != nullptr;
        if (byChain != chainStarted) continue;
        const korv::Timestamp end = record->timeEnd();
        if (end <= now) continue;
        // With ends at 12:00, 10:00 and 10:00 again, the third record is returned, because an
        // equal end replaces the earlier find.
        if (best == nullptr || end <= bestEnd) {
            best = record;
            bestEnd = end;
        }
    }
    return best;
}

}  // namespace

// An empty pick is replaced by the engine-based default, so pick_ can be called without a check.
LocalNotificationProvider::LocalNotificationProvider(std::shared_ptr<PushIconsCache> iconsCache, IndexPicker pick)
    : iconsCache_(std::move(iconsCache)), pick_(pick ? std::move(pick) : IndexPicker(&PickNotificationText)) {
    const Status& status = Status::InstanceReadonly();
    const std::int32_t hour = status.created.Hour(status.timezone);
    // Hours 23 and 0 to 5 count as night: 22 and 6 do not. The flag is not recomputed later, so a
    // changed timezone takes effect only in a new provider.
    userIsNightUser_ = hour < 6 || hour > 22;
}

void LocalNotificationProvider::GetAllowedHours(std::int32_t& allowedFromHour, std::int32_t& allowedToHour) const {
    allowedFromHour = userIsNightUser_ ? 11 : 9;
    allowedToHour = userIsNightUser_ ? 22 : 20;
}

korv::Timestamp LocalNotificationProvider::MakeTrigger(NotificationTrigger trigger, std::string& localeParam,
                                                       std::string& linkParam) const {
    // Cleared first so that each early return leaves both strings empty, whatever the caller
    // passed in.
    localeParam.clear();
    linkParam.clear();
    const korv::Timestamp now = korv::Timestamp::Now();
    switch (trigger) {
        case NotificationTrigger::EventChainTPEStart: {
            const configs::TimepressingEventChain* chain = configs::TimepressingEventChain::Instance();
            if (chain == nullptr) return korv::Timestamp::Null;
            // Filled by GetNextChainStartup with the time left until the start, which is added to
            // now below.
            korv::Duration before;
            const auto startup = chain->GetNextChainStartup(before);
            if (startup == nullptr) return korv::Timestamp::Null;
            // Without an owner the start time is still returned, just with no caption or link.
            if (const configs::GameEventData* gameEvent = startup->owner()) {
                localeParam = EventCaptionText(*gameEvent);
                linkParam = gameEvent->name();
            }
            return now + before;
        }
        case NotificationTrigger::RegularTPEStart: {
            const modules::GameEvents& events = modules::GameEvents::InstanceReadonly();
            const configs::TimepressingExpeditionEventData* best = nullptr;
            korv::Timestamp bestStart;
            for (const auto& gameEvent : configs::GameData::All<configs::TimepressingExpeditionEventData>()) {
                if (gameEvent == nullptr) continue;
                const auto [startup, start] = gameEvent->GetNextCalendarStartup();
                // The null test comes first because the checks below dereference the start-up.
                // Events with no start ahead of them, whether never, unset or already passed, are
                // left out.
                if (startup == nullptr || start == korv::Timestamp::Never || start.IsNull() || start.Passed()) continue;
                // Requirements are tested as they stand at this call, not as they may be when the
                // event starts.
                if (!gameEvent->GetBaseRequirement().met() || !startup->GetStartupSpecificRequirement().met()) continue;
                if (events.HasStarted(*startup) || !gameEvent->EventExistsForCurrentPlayer(*startup)) continue;
                // The strict comparison keeps the first event found among equal starts, unlike the
                // search for the earliest end, which keeps the last.
                if (best == nullptr || start < bestStart) {
                    best = gameEvent.get();
                    bestStart = start;
                }
            }
            if (best == nullptr) return korv::Timestamp::Null;
            localeParam = EventCaptionText(*best);
            linkParam = best->name();
            return bestStart;
        }
        case NotificationTrigger::EventChainTPEEnd:
        // Both end triggers share one search; the flag passed to it selects events started by a
        // chain or the rest.
        case NotificationTrigger::RegularTPEEnd: {
            const configs::GameEventProgress* record =
                EarliestTimepressingEnd(trigger == NotificationTrigger::EventChainTPEEnd, now);
            if (record == nullptr) return korv::Timestamp::Null;
            localeParam = EventCaptionText(*record->key);
            linkParam = record->key->name();
            return record->timeEnd();
        }
        case NotificationTrigger::DailyBonus: {
            // The bonus must be configured and its prerequisite met; the time itself comes from
            // the bonus module, and both strings stay empty.
            const auto data = configs::DailyBonusData::Instance();
            if (data == nullptr || !data->prerequisite().met()) return korv::Timestamp::Null;
            return modules::DailyBonus::InstanceReadonly().nextRewardTime();
        }
        case NotificationTrigger::TimerGiftReady: {
            const ExpeditionSystem* expeditions = ExpeditionSystem::Instance();
            if (expeditions == nullptr) return korv::Timestamp::Null;
            korv::Timestamp best;
            std::shared_ptr<ExpeditionTimerGift> found;
            for (const auto& gift : expeditions->ActiveNodesOfType<ExpeditionTimerGift>()) {
                const auto& record = gift->progress();
                // A gift with no record, or whose time has already come, has nothing left to
                // announce.
                if (record == nullptr || record->t <= now) continue;
                // Keeps the earliest time; on a tie the gift found later wins.
                if (found == nullptr || record->t <= best) {
                    found = gift;
                    best = record->t;
                }
            }
            if (found == nullptr) return korv::Timestamp::Null;
            // This trigger sets only the link, so its texts get no argument.
            if (found->nodeTimerGift != nullptr) linkParam = found->nodeTimerGift->id();
            return best;
        }
        case NotificationTrigger::EnergyRestored: {
            const EnergyWrapper energy = Inventory::InstanceReadonly().Energy(configs::EnergyType::Normal);
            const std::int32_t amount = energy.count();
            const std::int32_t max = energy.max();
            // With energy full there is nothing to wait for, and the product below would be zero
            // or negative.
            if (amount >= max) return korv::Timestamp::Null;
            // The restoration time is multiplied by the missing units: 10 of 30 at 5 minutes each
            // gives now plus 100 minutes.
            return now + energy.config().restoration() * (max - amount);
        }
        case NotificationTrigger::Reconversion:
            // There is no event to wait for, so the delay comes wholly from the template's
            // shiftFromBaseTime.
            return now;
        case NotificationTrigger::BattlePassStart:
        // Listed without a time of their own, these leave the switch and end in the warning below,
        // as would a value outside the enumeration.
        case NotificationTrigger::BattlePassEnd:
            break;
    }
    korv::Logger::Current().LogWarning(
        fmt::format("[NotificationSystem] Unknown push trigger {0}", boost::describe::enum_to_string(trigger, "")));
    return korv::Timestamp::Null;
}

std::vector<std::shared_ptr<configs::Notification>> LocalNotificationProvider::GetNotifications(bool debugDump) const {
    const configs::NotificationConfig* config = configs::NotificationConfig::Instance();
    if (config == nullptr) return {};
    const korv::Timestamp now = korv::Timestamp::Now();
    const bool lowMemory = Initialization::IsLowMemory();

    // 1 and 2: the candidates, templates in configuration order.
    std::vector<std::shared_ptr<configs::Notification>> candidates;
    for (const auto& data : config->elements) {
        if (data == nullptr) continue;
        // Collects the causes for a debug dump. In a normal run each rejection skips the template,
        // so the text stays empty for what gets through.
        std::string reason;
        if (lowMemory && !data->allowedInLowMemory) {
            if (!debugDump) continue;
            reason += "Blocked by low memory. ";
        }
        // A template without text options has nothing to show.
        if (data->textOptions.empty() || data->countInQueue <= 0) continue;
        std::string localeParam;
        std::string linkParam;
        korv::Timestamp base = MakeTrigger(data->notificationTrigger, localeParam, linkParam);
        if (base.IsNull()) {
            if (!debugDump) continue;
            // A dump still needs a time to show the template at, so the current one is used.
            base = now;
            reason += "No event. ";
        }
        const korv::Timestamp time = base + data->shiftFromBaseTime;
        const std::optional<std::string> parameter =
            localeParam.empty() ? std::nullopt : std::optional<std::string>(localeParam);
        // The copies of a template all begin with the same time; keeping them apart is left to the
        // placement.
        for (std::int32_t i = 0; i < data->countInQueue; ++i) {
            korv::localization::LStringPtr header;
            korv::localization::LStringPtr message;
            std::string iconName;
            // Drawn anew for each copy, so two copies of one template may carry different texts
            // and icons.
            data->GetRandomText(parameter, header, message, iconName, pick_);
            std::string iconPath;
            // Both a missing cache and an icon without a path end in an empty path; the
            // notification is still created.
            if (iconsCache_ != nullptr) iconPath = iconsCache_->GetPath(iconName).value_or(std::string());
            // Texts and icon path belong to this copy and are moved, while linkParam is needed
            // again by the next round of the loop and is passed without a move.
            auto notification = std::make_shared<configs::Notification>(
                data, std::move(message), std::move(header), time, data->id(), std::move(iconPath), linkParam,
                data->AndroidChannelIdOverride(), data->AndroidIconNameOverride());
            notification->debugInfo = reason;
            candidates.push_back(std::move(notification));
        }
    }

    std::int32_t from = 0;
    std::int32_t to = 0;
    // The same two hours feed the placement and the warning text below, so the log shows the
    // limits that were applied.
    GetAllowedHours(from, to);
    NotificationPlacement placement{now, Status::InstanceReadonly().timezone, from, to, config->minDelayAfterExit,
                                    config->maxNotificationsPerDay};
    // 3 to 6: placement and the per-day cap.
    std::vector<std::shared_ptr<configs::Notification>> accepted = placement.Place(std::move(candidates), debugDump);

    // 7: validation.
    std::erase_if(accepted, [&](const std::shared_ptr<configs::Notification>& notification) {
        if (placement.InAllowedHours(notification->time)) return false;
        korv::Logger::Current().LogWarning(fmt::format("Notification {0} is out of allowed hours: {1}", notification->id,
                                                       notification->time.ToString()) +
                                           fmt::format(", allowed from {0}, to {1}, is night user {2}", from, to,
                                                       userIsNightUser_ ? "True" : "False"));
        return true;
    });
    return accepted;
}

}  // namespace tamrows::client
