/*
 * Appends the login, the account's first settings and purchases, and the level-ups to a script.
 * The requests are filled in while the script is built, whereas an applies test runs later against
 * the stored profile it is handed. A step can thus be left out when the profile already has its
 * result or cannot afford it.
 */
#include "client/localhost/detail/script_steps.h"

#include <cstdint>

#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

namespace {

using detail::ReadModule;

// The sample content's first item (Wood).
constexpr korv::ItemId kSampleItem = static_cast<korv::ItemId>(4097);

}  // namespace

void detail::AddLoginSteps(std::vector<ScriptCommand>& script, const std::string& deviceId) {
    Status::AuthRequest login;
    login.auth = AuthData::Device(deviceId);
    login.platform = "Standalone";
    login.lastId = deviceId;
    // A test account: its clock may be moved on (Cheat.UpdateTimeDiff) where a step waits.
    login.cheater = true;
    script.push_back(ScriptCommand::Of("login", login));
    // Here and below, back() is the command pushed just above; another push in between would set
    // the property on the wrong step.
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
    // The award can be collected once, so a continued profile that already has it does not ask
    // again.
    script.back().applies = [](const korv::ProfileData& profile) {
        return !ReadModule<ProfileExtra>(profile, "ProfileExtra").OneTimeAwardCollected(OneTimeAward::LogIn);
    };

    // Spends soft currency on a few items while the player can afford them.
    Inventory::Buy buy;
    // The item is looked up while the script is being built, so the configs must be loaded before
    // this method is called.
    buy.stacks = {configs::ItemStack::Item(configs::GameData::Get<configs::ItemData>(kSampleItem).get(), 4)};
    script.push_back(ScriptCommand::Of("buy wood", buy));
    // The stacks are captured by copy because the test runs after the local request is gone.
    script.back().applies = [stacks = buy.stacks](const korv::ProfileData& profile) {
        std::int32_t price = 0;
        // Adds up the cost of each stack. Should the stack of four cost 40, a player with 40 cash
        // passes the test below and one with 39 does not.
        for (const auto& stack : stacks) price += SharedUtils::GetCashCost(stack);
        return ReadModule<Inventory>(profile, "Inventory").cash() >= price;
    };
}

void detail::AddLevelUps(std::vector<ScriptCommand>& script) {
    // Each of the three steps has its own test against the stored profile, so a player with fewer
    // levels available sends fewer requests.
    for (const char* name : {"level up", "level up again", "level up once more"}) {
        script.push_back(ScriptCommand::Of(name, Inventory::LevelUpRequest{}));
        script.back().applies = [](const korv::ProfileData& profile) {
            return ReadModule<Inventory>(profile, "Inventory").AvailableLevelUp();
        };
    }
}

}  // namespace tamrows::client
