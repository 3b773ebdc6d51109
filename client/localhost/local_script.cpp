#include "client/localhost/local_script.h"

#include <algorithm>
#include <functional>

#include "client/localhost/detail/bonus_steps.h"
#include "client/localhost/detail/clock_steps.h"
#include "client/localhost/detail/daily_and_online_bonus_steps.h"
#include "client/localhost/detail/event_steps.h"
#include "client/localhost/detail/party_and_pass_steps.h"
#include "client/localhost/detail/script_steps.h"
#include "client/localhost/detail/social_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/modules/home/orderboard.h"
#include "shared/runtime/game_time.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/modules/progression/season_pass.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

namespace {

using detail::ReadModule;
using detail::StoredNow;
using detail::SkipClockTo;

// The sample content's first item (Wood).
constexpr korv::ItemId kSampleItem = static_cast<korv::ItemId>(4097);

// The global documents of the sample content (content/global/): the news item with a gift, the
// promo code and the compensation.
constexpr const char* kNewsWithGift = "65a1f0000000000000000001";
constexpr const char* kPromoCode = "LOCALPLAY";
constexpr const char* kPromoCodeId = "65a1f0000000000000000002";
constexpr const char* kCompensation = "65a1f0000000000000000003";

korv::ObjectId Id(const char* text) { return *korv::ObjectId::TryParse(text); }

// Whether the profile's mailbox (a new one when it has none yet) answers true.
bool MailboxSays(const korv::ProfileData& profile, const std::function<bool(const modules::Mailbox&)>& question) {
    modules::Mailbox mailbox;
    if (const korv::Bytes* bytes = profile["Mailbox"]) korv::Serialization::Deserialize(*bytes, mailbox);
    return question(mailbox);
}

bool Holds(const std::vector<korv::ObjectId>& ids, const korv::ObjectId& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The news gift and the promo code while not yet taken; the compensation's mail while the mailbox
// holds it (a compensation reaches only players created before it started).
void AddMailSteps(std::vector<ScriptCommand>& script) {
    modules::Mailbox::ClaimNewsReward news;
    news.id = Id(kNewsWithGift);
    script.push_back(ScriptCommand::Of("claim the news gift", news));
    script.back().applies = [](const korv::ProfileData& profile) {
        return MailboxSays(profile, [](const modules::Mailbox& mailbox) { return !mailbox.IsNewsRewarded(Id(kNewsWithGift)); });
    };

    modules::Mailbox::ClaimPromoCode promo;
    promo.code = kPromoCode;
    script.push_back(ScriptCommand::Of("claim the promo code", promo));
    script.back().applies = [](const korv::ProfileData& profile) {
        return MailboxSays(profile, [](const modules::Mailbox& mailbox) { return !Holds(mailbox.promoCodesRewarded, Id(kPromoCodeId)); });
    };

    modules::Mailbox::AcceptMail accept;
    accept.guids = {kCompensation};
    script.push_back(ScriptCommand::Of("accept the compensation mail", accept));
    script.back().applies = [](const korv::ProfileData& profile) {
        return MailboxSays(profile, [](const modules::Mailbox& mailbox) { return mailbox.mailbox.ContainsKey(kCompensation); });
    };
}

// The order in the board's slot, or null (an empty slot or a board without it).
std::shared_ptr<Order> OrderIn(const modules::Orderboard& board, std::size_t slot) {
    const auto slots = board.Slots();
    return slot < slots.size() ? slots[slot] : nullptr;
}

// Whether the player holds everything the order in the slot asks for.
bool CanCollect(const korv::ProfileData& profile, std::size_t slot) {
    const std::shared_ptr<Order> order = OrderIn(ReadModule<modules::Orderboard>(profile, "Orderboard"), slot);
    if (!order) return false;
    const Inventory inventory = ReadModule<Inventory>(profile, "Inventory");
    return std::all_of(order->required.begin(), order->required.end(), [&](const configs::ItemStack& stack) {
        return inventory.ItemCount(stack.ItemId()) >= stack.amount;
    });
}

// Last: the test account's clock moved past the season's end and the season finished, awarding
// the free rewards left.
void AddSeasonEnd(std::vector<ScriptCommand>& script) {
    script.push_back(SkipClockTo("wait for the season's end", [](const korv::ProfileData& profile) {
        const auto pass = ReadModule<modules::SeasonPass>(profile, "SeasonPass");
        return pass.currentStartup ? pass.endTime : korv::Timestamp();
    }));
    script.push_back(ScriptCommand::Of("finish the season", modules::SeasonPass::Finish{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto pass = ReadModule<modules::SeasonPass>(profile, "SeasonPass");
        return pass.currentStartup && pass.endTime <= StoredNow(profile);
    };
}

}  // namespace

korv::Timestamp detail::StoredNow(const korv::ProfileData& profile) {
    return korv::GameTime::realtime() + StoredTimeDiff(&profile);
}

korv::Duration StoredTimeDiff(const korv::ProfileData* profile) {
    if (!profile || !(*profile)["Status"]) return korv::Duration::Zero;
    return ReadModule<Status>(*profile, "Status").timeDiff;
}

std::vector<ScriptCommand> LocalScript(const std::string& deviceId) {
    std::vector<ScriptCommand> script;

    Status::AuthRequest login;
    login.auth = AuthData::Device(deviceId);
    login.platform = "Standalone";
    login.lastId = deviceId;
    // A test account: its clock may be moved on (Cheat.UpdateTimeDiff) where a step waits.
    login.cheater = true;
    script.push_back(ScriptCommand::Of("login", login));
    script.back().login = true;

    Status::UpdateSettings settings;
    settings.lang = "English";
    script.push_back(ScriptCommand::Of("choose the language", settings));

    Status::SetMediaSource source;
    source.source = "local-host";
    script.push_back(ScriptCommand::Of("record the media source", source));

    ProfileExtra::SetFlagRequest flag;
    flag.flag = ProfileFlag::MusicDisabled;
    flag.value = true;
    script.push_back(ScriptCommand::Of("turn the music off", flag));

    ProfileExtra::CollectOneTimeAward award;
    award.award = OneTimeAward::LogIn;
    script.push_back(ScriptCommand::Of("collect the log-in award", award));
    script.back().applies = [](const korv::ProfileData& profile) {
        return !ReadModule<ProfileExtra>(profile, "ProfileExtra").OneTimeAwardCollected(OneTimeAward::LogIn);
    };

    // Spends soft currency on a few items while the player can afford them.
    Inventory::Buy buy;
    buy.stacks = {configs::ItemStack::Item(configs::GameData::Get<configs::ItemData>(kSampleItem).get(), 4)};
    script.push_back(ScriptCommand::Of("buy wood", buy));
    script.back().applies = [stacks = buy.stacks](const korv::ProfileData& profile) {
        std::int32_t price = 0;
        for (const auto& stack : stacks) price += SharedUtils::GetCashCost(stack);
        return ReadModule<Inventory>(profile, "Inventory").cash() >= price;
    };

    AddMailSteps(script);
    detail::AddProgressionStarts(script);
    detail::AddCartEventStart(script);
    detail::AddHomeSceneSteps(script);
    detail::AddProgressionRewards(script);
    detail::AddExpeditionSteps(script);
    detail::AddWagonSteps(script);
    detail::AddProductionSteps(script);
    detail::AddCommerceSteps(script);
    detail::AddTamrowerAndReturnBonusSteps(script);
    detail::AddPartyAndPassSteps(script);

    // Completes the order of the board's first slot twice while the player holds what it asks for
    // (the new-player experience's first orders, whose experience takes the player to the level
    // where orders can be thrown away).
    for (const char* name : {"collect an order", "collect the next order"}) {
        modules::Orderboard::CollectOrder collect;
        collect.id = 0;
        script.push_back(ScriptCommand::Of(name, collect));
        script.back().applies = [](const korv::ProfileData& profile) { return CanCollect(profile, 0); };
    }
    detail::AddSprintSteps(script);

    for (const char* name : {"level up", "level up again", "level up once more"}) {
        script.push_back(ScriptCommand::Of(name, Inventory::LevelUpRequest{}));
        script.back().applies = [](const korv::ProfileData& profile) {
            return ReadModule<Inventory>(profile, "Inventory").AvailableLevelUp();
        };
    }

    // Throws the last order of the first board away once the level allows it; its replacement waits
    // out the board's cooldown, so a continued profile does not throw it away again.
    constexpr std::int32_t kCancelLevel = 4;
    modules::Orderboard::ResetOrder reset;
    reset.id = 2;
    script.push_back(ScriptCommand::Of("throw an order away", reset));
    script.back().applies = [](const korv::ProfileData& profile) {
        const std::shared_ptr<Order> order = OrderIn(ReadModule<modules::Orderboard>(profile, "Orderboard"), 2);
        return order && order->cooldown.IsNull() && ReadModule<Inventory>(profile, "Inventory").level >= kCancelLevel;
    };

    detail::AddAvatarAndSocialSteps(script);
    detail::AddTimedHomeSteps(script);
    detail::AddGameEventSteps(script);
    detail::AddComebackSteps(script);
    detail::AddDailyAndOnlineBonusSteps(script);

    AddSeasonEnd(script);
    return script;
}

}  // namespace tamrows::client
