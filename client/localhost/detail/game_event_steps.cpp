/*
 * Builds the commands that take the sample game event and the rating from start to end. The
 * configs decide which commands are pushed: a missing shop, battle pass, leaderboard or rating
 * drops its own steps. Each command's predicate then checks the stored profile, so steps already
 * done are passed over. The order matters: purchases and rewards need a running event, and the
 * stops and the rating's finish need the clock that the wait step moves on.
 */
#include "client/localhost/detail/script_steps.h"

#include <algorithm>
#include <functional>

#include "client/localhost/detail/clock_steps.h"
#include "client/localhost/detail/event_steps.h"
#include "client/localhost/detail/payment_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/modules/events/game_events.h"
#include "shared/modules/events/ratings.h"
#include "shared/configs/live/events/event_battle_pass.h"
#include "shared/configs/live/events/event_leaderboards.h"
#include "shared/configs/live/events/event_shops.h"
#include "shared/configs/live/events/ratings.h"
#include "shared/economy/inventory.h"

namespace tamrows::client {

namespace {

using detail::ReadModule;
using detail::SkipClockTo;
using detail::StoredNow;

// The sample content's game event (a calendar start-up, a scored leaderboard, a shop and a battle
// pass) and its calendar rating; both end on 2029-01-01.
constexpr korv::ItemId kSampleEvent = static_cast<korv::ItemId>(26200);
std::shared_ptr<configs::GameEventData> SampleEvent() { return configs::GameData::Get<configs::GameEventData>(kSampleEvent, false); }
// Takes the first rating listed; null when there is no ratings config or its list is empty.
std::shared_ptr<configs::Rating> SampleRating() {
    const configs::RatingsGlobalConfig* ratings = configs::RatingsGlobalConfig::Instance();
    return ratings && !ratings->elements.empty() ? ratings->elements.front() : nullptr;
}

// The stored storage of the running sample event's component, as T; null outside a run.
template <class T, class TAsk>
bool AskStorage(const korv::ProfileData& profile, korv::FileId component, TAsk ask) {
    // Outside a run this returns false without calling `ask`. A null that does reach `ask`
    // therefore means the event runs but holds no such storage, which the callers read as nothing
    // bought or collected so far.
    return detail::AskEvent(profile, kSampleEvent, [&](configs::GameEventProgress* record) {
        if (!record || record->state != configs::GameEventProgressState::Active) return false;
        korv::AnyObjectWrapper* slot = record->GetComponentStorage(component);
        return ask(slot ? slot->TryGetPtr<T>() : nullptr);
    });
}

// The latest end of the sample events' calendar start-ups among those running; null when none runs.
korv::Timestamp RunningEventsEnd(const korv::ProfileData& profile) {
    // With both events running the later end wins, so one clock move reaches both stops. With one
    // running, its end has to win over the other's null, which needs a null Timestamp to order
    // before real dates.
    return std::max(detail::RunningEventEnd(profile, kSampleEvent), detail::RunningEventEnd(profile, detail::kCartEvent));
}

}  // namespace

// The game event and the rating: the event started once, its shop and battle pass used and its
// leaderboard place read while it runs, the rating started in its window; then the clock moved to
// the running events' end, the event and the order-wagon event stopped and the rating finished.
void detail::AddGameEventSteps(std::vector<ScriptCommand>& script) {
    const auto gameEvent = SampleEvent();
    // Without the sample event nothing is added, the rating steps and the order-wagon stop
    // included.
    if (!gameEvent) return;
    const auto startup = gameEvent->GetComponent<configs::CalendarGameEventStartup>();
    const auto shop = gameEvent->GetComponent<configs::GameEventShopSystem>();
    const auto pass = gameEvent->GetComponent<configs::GameEventBattlePassSystem>();
    const auto scoring = gameEvent->GetComponent<configs::GameEventScoringSystemWithLeaderboards>();

    modules::GameEvents::StartGameEvent start;
    start.startup = startup;
    script.push_back(ScriptCommand::Of("start the game event", start));
    // The end date is copied into the predicate. A record in any state blocks the start, so a
    // continued profile does not start the event again.
    script.back().applies = [end = startup ? startup->endDate : korv::Timestamp()](const korv::ProfileData& profile) {
        return StoredNow(profile) < end &&
               detail::AskEvent(profile, kSampleEvent, [](const configs::GameEventProgress* record) { return !record; });
    };

    // Both levels are checked because front() on an empty list is undefined.
    if (shop && !shop->shops.empty() && !shop->shops.front().shopItems.empty()) {
        modules::GameEvents::Buy buy;
        buy.shop = shop;
        buy.shopItem = shop->shops.front().shopItems.front();
        script.push_back(ScriptCommand::Of("buy in the event shop", buy));
        // Any earlier purchase in this shop system rules the step out, not just one of this item.
        script.back().applies = [fileId = shop->fileId, price = buy.shopItem.price](const korv::ProfileData& profile) {
            return ReadModule<Inventory>(profile, "Inventory").cash() >= price.amount &&
                   AskStorage<configs::GameEventShopStorage>(profile, fileId, [](const configs::GameEventShopStorage* storage) {
                       return !storage || storage->purchased.size() == 0;
                   });
        };
    }

    if (pass) {
        modules::GameEvents::CollectBattlePassReward collect;
        collect.system = pass;
        // Must match the free[0] index tested in the predicate below; change the two together.
        collect.step = 0;
        script.push_back(ScriptCommand::Of("collect the event pass's first step", collect));
        script.back().applies = [fileId = pass->fileId](const korv::ProfileData& profile) {
            return AskStorage<configs::GameEventBattlePassSystemData>(
                profile, fileId, [](const configs::GameEventBattlePassSystemData* storage) { return !storage || !storage->free[0]; });
        };
    }

    if (scoring) {
        modules::GameEvents::GetLeaderboardPlace place;
        place.leaderboards = scoring;
        script.push_back(ScriptCommand::Of("read the event's leaderboard place", place));
        // Nothing stored marks the place as read, so this step applies on each pass while the
        // event runs.
        script.back().applies = [](const korv::ProfileData& profile) { return detail::EventRunning(profile, kSampleEvent); };
    }

    const auto rating = SampleRating();
    if (rating) {
        modules::Ratings::StartRating startRating;
        startRating.rating = rating;
        startRating.startTime = rating->StartDate();
        startRating.endTime = rating->EndDate();
        script.push_back(ScriptCommand::Of("start the rating", startRating));
        script.back().applies = [end = rating->EndDate()](const korv::ProfileData& profile) {
            // A stored rating of any kind blocks the start, not only this one.
            return StoredNow(profile) < end && !ReadModule<modules::Ratings>(profile, "Ratings").rating;
        };
    }

    // Has to come before the stops, whose predicates want end <= now. The rating's end is not part
    // of RunningEventsEnd; its finish becomes due with this move because it shares the events' end
    // date.
    script.push_back(SkipClockTo("wait for the game event's end", &RunningEventsEnd));
    modules::GameEvents::StopGameEvent stop;
    stop.gameEvent = gameEvent;
    script.push_back(ScriptCommand::Of("stop the game event", stop));
    script.back().applies = [](const korv::ProfileData& profile) {
        const korv::Timestamp end = detail::RunningEventEnd(profile, kSampleEvent);
        // A null end means the event is not running, so there is nothing to stop.
        return !end.IsNull() && end <= StoredNow(profile);
    };
    // Placed here to use the same clock move as the sample event's stop.
    detail::AddCartEventStop(script);

    script.push_back(ScriptCommand::Of("finish the rating", modules::Ratings::FinishRating{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto ratings = ReadModule<modules::Ratings>(profile, "Ratings");
        // Compares with the end time stored in the module, not with the config's EndDate().
        return ratings.rating && ratings.endTime <= StoredNow(profile);
    };
}

}  // namespace tamrows::client
