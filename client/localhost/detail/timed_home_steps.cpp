/*
 * Appends the steps for the trader, the plane, the research station and the ad placements, in that
 * order. Most commands are filled in while the script is built; the two that depend on the plane's
 * cargo are filled in from the stored profile just before they are sent. Apart from the clock
 * skip, each step gets an applies test here, which reads the stored modules anew and skips the
 * step when its moment has passed or its goods are lacking. Time checks use the profile's shifted
 * clock, so the skip to the research's end also moves the time that the later ad steps see.
 */
#include "client/localhost/detail/script_steps.h"

#include <algorithm>
#include <functional>

#include "client/localhost/detail/clock_steps.h"
#include "client/localhost/detail/payment_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/modules/commerce/advertisement.h"
#include "shared/modules/home/plane.h"
#include "shared/modules/home/research_station.h"
#include "shared/modules/home/trader.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/status.h"

namespace tamrows::client {

namespace {

using detail::ReadModule;
using detail::SkipClockTo;
using detail::StoredCount;
using detail::StoredNow;

// The sample content's trader, plane, research station and ad placements.
constexpr korv::ItemId kAdSkip = static_cast<korv::ItemId>(4102);
constexpr korv::ItemId kHomeChestAds = static_cast<korv::ItemId>(20484);
constexpr korv::ItemId kLuckyWheelAds = static_cast<korv::ItemId>(20485);

// The first stack of the plane's first slot still to deliver, or Nothing.
configs::ItemStack PlaneCargo(const korv::ProfileData& profile) {
    const auto plane = ReadModule<modules::Plane>(profile, "Plane");
    // The slots may be absent, empty or hold a null first entry; each case is ruled out before the
    // slot is read.
    if (!plane.slots || plane.slots->empty() || !plane.slots->front()) return configs::ItemStack::None;
    for (const configs::ItemStack& stack : plane.slots->front()->requiredItems) {
        // A stack at 0 has nothing left to deliver. With amounts 0, 4 and 2 the second stack is
        // returned, and the third only once the second is down to 0.
        if (stack.amount > 0) return stack;
    }
    // The same answer covers a plane without slots and a fully loaded first slot, so callers also
    // check that the plane is flying.
    return configs::ItemStack::None;
}

// Whether the stored plane is flying (started, not sent, its time not over).
bool PlaneFlying(const korv::ProfileData& profile) {
    const auto plane = ReadModule<modules::Plane>(profile, "Plane");
    // The end is exclusive: at exactly endTime the plane no longer counts as flying. The null test
    // comes first so that a plane never started is not compared with the clock.
    return !plane.endTime.IsNull() && !plane.planeSended && StoredNow(profile) < plane.endTime;
}

// Whether the stored trader is visiting.
bool TraderVisiting(const korv::ProfileData& profile) {
    const auto trader = ReadModule<modules::Trader>(profile, "Trader");
    // A null departure means no trader has been generated yet; the generating step tests for the
    // same null.
    return !trader.departure.IsNull() && StoredNow(profile) < trader.departure;
}

// The stored progress of an ad placement, or null.
std::shared_ptr<modules::AdvertisementProgress> AdProgress(const korv::ProfileData& profile, korv::ItemId placement) {
    return ReadModule<modules::Advertisement>(profile, "Advertisement")
        .GetProgress(*configs::GameData::Get<configs::AdvertisementData>(placement));
}

// A rewarded ad of the placement, watched or skipped.
ScriptCommand AdStep(std::string name, korv::ItemId placement, bool skipped) {
    // Watched and skipped ads send the same command and differ only in isSkipped; the caller adds
    // the applies test.
    modules::Advertisement::TakeReward take;
    take.data = configs::GameData::Get<configs::AdvertisementData>(placement);
    take.isSkipped = skipped;
    take.networkName = "local";
    take.costUsd = 0.01f;
    return ScriptCommand::Of(std::move(name), take);
}

}  // namespace

// The first trader: an order cancelled (it is replaced) and one filled, which pays the trader's
// only reward slot and ends the visit. The plane started, its cargo bought, delivered and the
// plane sent. A research started, the clock moved past its end and the research finished. The
// ad placements refreshed on the module's day, a chest ad watched and one skipped, the wheel
// spun.
void detail::AddTimedHomeSteps(std::vector<ScriptCommand>& script) {
    script.push_back(ScriptCommand::Of("generate the first trader", modules::Trader::GenerateTrader{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        return ReadModule<modules::Trader>(profile, "Trader").departure.IsNull();
    };
    // Cancels order 1 and leaves order 0 for the filling step below.
    modules::Trader::CancelOrder cancel;
    cancel.orderId = 1;
    script.push_back(ScriptCommand::Of("cancel a trader order", cancel));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto trader = ReadModule<modules::Trader>(profile, "Trader");
        // Both counters must still be 0, so a continued profile does not cancel a second order in
        // the same visit.
        return TraderVisiting(profile) && trader.cancelled == 0 && trader.filled == 0;
    };
    modules::Trader::CompleteOrder fill;
    fill.orderId = 0;
    script.push_back(ScriptCommand::Of("fill a trader order", fill));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto trader = ReadModule<modules::Trader>(profile, "Trader");
        if (!TraderVisiting(profile) || trader.filled != 0 || !trader.orders || trader.orders->empty()) return false;
        // The command names order 0 and the test reads the front of the list, so the two must stay
        // the same order. With a count of 3, holding 2 skips the step and holding 3 lets it run.
        const std::shared_ptr<TraderOrder> order = trader.orders->front();
        return order && order->item && StoredCount(profile, order->item->itemId) >= order->count;
    };

    script.push_back(ScriptCommand::Of("start the plane", modules::Plane::Start{}));
    script.back().applies = [](const korv::ProfileData& profile) { return ReadModule<modules::Plane>(profile, "Plane").endTime.IsNull(); };
    // The cargo is unknown while the script is built, so the purchase is prepared from the
    // profile. The session runs applies and prepare on the same profile, so both see the same
    // stack.
    script.push_back(ScriptCommand::Prepared<Inventory::Buy>("buy the plane's cargo", [](const korv::ProfileData& profile, Inventory::Buy& buy) {
        buy.stacks = {PlaneCargo(profile)};
    }));
    script.back().applies = [](const korv::ProfileData& profile) {
        const configs::ItemStack cargo = PlaneCargo(profile);
        // The whole stack is bought, not just the shortfall, and the cash test covers the whole
        // stack too: with 2 held of 5 needed, 5 are bought.
        return PlaneFlying(profile) && cargo.exists() && StoredCount(profile, cargo.ItemId()) < cargo.amount &&
               ReadModule<Inventory>(profile, "Inventory").cash() >= SharedUtils::GetCashCost(cargo);
    };
    script.push_back(ScriptCommand::Prepared<modules::Plane::CompleteOrder>(
        "load the plane", [](const korv::ProfileData& profile, modules::Plane::CompleteOrder& load) {
            // Slot 0 is the one PlaneCargo reads. One stack is loaded per step, so a first slot
            // with two open stacks still has cargo afterwards and the sending step is skipped.
            load.slotId = 0;
            load.item = PlaneCargo(profile).ItemId();
        }));
    script.back().applies = [](const korv::ProfileData& profile) {
        const configs::ItemStack cargo = PlaneCargo(profile);
        return PlaneFlying(profile) && cargo.exists() && StoredCount(profile, cargo.ItemId()) >= cargo.amount;
    };
    script.push_back(ScriptCommand::Of("send the plane", modules::Plane::Send{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        // PlaneCargo is also empty for a plane that never started, so the flying test is what
        // tells a loaded plane from none.
        return PlaneFlying(profile) && !PlaneCargo(profile).exists();
    };

    modules::ResearchStation::Start research;
    // Read while the script is built, so the configs must already be loaded and the station must
    // offer at least one item.
    research.item = configs::ResearchStationData::Instance()->items.front();
    script.push_back(ScriptCommand::Of("start a research", research));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto station = ReadModule<modules::ResearchStation>(profile, "ResearchStation");
        // A station is free only when it has neither an end time nor an item; the start also waits
        // for at least 10 money.
        return station.endTime.IsNull() && station.item.type == configs::StackType::Nothing && ReadModule<Inventory>(profile, "Inventory").money() >= 10;
    };
    // Passes a function instead of a time, because the end is only stored once the start step has
    // been played.
    script.push_back(SkipClockTo("wait for the research", [](const korv::ProfileData& profile) {
        return ReadModule<modules::ResearchStation>(profile, "ResearchStation").endTime;
    }));
    script.push_back(ScriptCommand::Of("finish the research", modules::ResearchStation::Finish{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const korv::Timestamp end = ReadModule<modules::ResearchStation>(profile, "ResearchStation").endTime;
        // The end is inclusive, so the research can be finished at the very second the clock was
        // moved to. The null test keeps an idle station from passing as finished.
        return !end.IsNull() && end <= StoredNow(profile);
    };

    script.push_back(ScriptCommand::Of("start the ads day", modules::Advertisement::UpdateNewDay{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const korv::Duration timezone = ReadModule<Status>(profile, "Status").timezone;
        // The current day is counted in the profile's own timezone, so the step runs once the
        // stored day lies before the player's today.
        return ReadModule<modules::Advertisement>(profile, "Advertisement").day.day < StoredNow(profile).Day(timezone);
    };
    modules::Advertisement::Update refresh;
    refresh.placements = {configs::GameData::Get<configs::AdvertisementData>(kHomeChestAds),
                          configs::GameData::Get<configs::AdvertisementData>(kLuckyWheelAds)};
    refresh.initial = true;
    script.push_back(ScriptCommand::Of("refresh the ad placements", refresh));
    // One command refreshes both placements, but only the chest's record decides whether it is
    // sent.
    script.back().applies = [](const korv::ProfileData& profile) { return AdProgress(profile, kHomeChestAds) == nullptr; };
    script.push_back(AdStep("watch a chest ad", kHomeChestAds, false));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto record = AdProgress(profile, kHomeChestAds);
        // The show count orders the two chest steps: 0 lets the watched ad run, 1 the skipped one,
        // and a higher count neither.
        return record && record->showCount == 0;
    };
    script.push_back(AdStep("skip a chest ad", kHomeChestAds, true));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto record = AdProgress(profile, kHomeChestAds);
        // Skipping also needs at least one kAdSkip item in the stored inventory.
        return record && record->showCount == 1 && StoredCount(profile, kAdSkip) >= 1;
    };
    script.push_back(AdStep("spin the ad wheel", kLuckyWheelAds, false));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto record = AdProgress(profile, kLuckyWheelAds);
        // The wheel has its own record and count, so the chest ads do not affect it.
        return record && record->showCount == 0;
    };
}

}  // namespace tamrows::client
