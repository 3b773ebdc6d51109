#include "client/localhost/local_script.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/profile/economy/inventory.h"
#include "shared/profile/economy/shared_utils.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

namespace {

// The profile's stored module of that class, or a new one when it has none yet.
template <class TModule>
TModule ReadModule(const korv::ProfileData& profile, const char* name) {
    TModule module{};
    if (const korv::Bytes* bytes = profile[name]) korv::Serialization::Deserialize(*bytes, module);
    return module;
}

// The sample content's first item (Wood).
constexpr korv::ItemId kSampleItem = static_cast<korv::ItemId>(4097);

}  // namespace

std::vector<ScriptCommand> LocalScript(const std::string& deviceId) {
    std::vector<ScriptCommand> script;

    Status::AuthRequest login;
    login.auth = AuthData::Device(deviceId);
    login.platform = "Standalone";
    login.lastId = deviceId;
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

    script.push_back(ScriptCommand::Of("level up", Inventory::LevelUpRequest{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        return ReadModule<Inventory>(profile, "Inventory").AvailableLevelUp();
    };

    return script;
}

}  // namespace tamrows::client
