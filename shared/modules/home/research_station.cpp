/*
 * Runs a station that researches one item at a time, with its whole state in `item` and `endTime`.
 * Start checks the request against the station config, sets both fields and takes the cost; Finish
 * pays out the item and sets the end time to Null, which marks the station as idle. Validate
 * resets a stored item that no longer validates.
 */
#include "shared/modules/home/research_station.h"

#include <algorithm>
#include <memory>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/home/detail/loaded_config.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"

namespace tamrows::modules {

using configs::ResearchStationData;

namespace {

TransactionInfo ResearchTransaction(const ResearchStationData& station) {
    return TransactionInfo(&TransactionSource::Research, station.itemId, korv::FileId::None);
}

}  // namespace

void ResearchStation::Validate() {
    // An empty item is a valid idle state. Otherwise item and timer are cleared together, so no
    // timer is left running for a dropped item.
    if (item.EqualWithAmount(configs::ItemStack::None) || item.Validate2()) return;
    item = configs::ItemStack::None;
    endTime = korv::Timestamp::Null;
}

void ResearchStation::Start::Process(ResearchStation& module, Inventory::RewardsResponse&) {
    const std::shared_ptr<ResearchStationData> station = detail::RequireLoaded<ResearchStationData>("research station");
    const auto listed = std::find(station->items.begin(), station->items.end(), item);
    if (listed == station->items.end()) Fail("Research items miss match. Possible cheating");
    // An idle station has to get past this check too, which is why Null is tested separately
    // further down.
    if (!module.endTime.Passed()) Fail("Can`t start research: prev item in progress");
    const Inventory& inventory = Inventory::InstanceReadonly();
    // Every cost is checked before any state changes; the spending itself comes last.
    for (const configs::ItemStack& cost : listed->cost) {
        if (!inventory.Enough(cost)) Fail("Can`t start research: Not enough money");
    }
    const TransactionInfo transaction = ResearchTransaction(*station);
    // A research that is done but was never finished keeps its result for the player.
    if (!module.endTime.IsNull()) transaction.Award(module.item);
    // Must follow the award above, which still needs the previous item.
    module.endTime = korv::Timestamp::Now() + listed->duration;
    module.item = listed->item;
    transaction.Spend(listed->cost);
}

void ResearchStation::Finish::Process(ResearchStation& module, Inventory::RewardsResponse&) {
    const std::shared_ptr<ResearchStationData> station = detail::RequireLoaded<ResearchStationData>("research station");
    const bool done = module.endTime.Passed();
    // Refuses an idle station, and a running research when no cash is offered.
    if (module.endTime.IsNull() || (!done && cash == 0)) Fail("Can`t finish research: item not ready");
    if (!done) {
        const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
        if (!global) throw korv::NullReferenceException("No global settings are loaded");
        global->Speedup(configs::SpeedupType::ResearchStation, module.endTime, cash, *station);
    } else if (cash > 0) {
        TransactionInfo(&TransactionSource::Speedup, station->itemId, korv::FileId::None).SpendCash(cash);
    }
    // Null makes a second Finish fail and stops the next Start from awarding again, although
    // `item` keeps its old value.
    module.endTime = korv::Timestamp::Null;
    ResearchTransaction(*station).Award(module.item);
}

}  // namespace tamrows::modules
