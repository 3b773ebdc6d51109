#include "client/localhost/local_script.h"

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/cheat.h"
#include "shared/profile/economy/inventory.h"
#include "shared/profile/economy/shared_utils.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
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

// The sample expedition (the lagoon trip), its scene and its nodes: the scene access, the clearing
// of the scene's two reeds, the possession of two planks and the finish.
constexpr korv::ItemId kSampleExpedition = static_cast<korv::ItemId>(12291);
constexpr korv::ItemId kSampleExpeditionScene = static_cast<korv::ItemId>(12290);
constexpr korv::FileId kAccessNode{1};
constexpr korv::FileId kClearingNode{3};
constexpr korv::FileId kPossessionNode{4};
constexpr korv::FileId kFinishNode{5};
constexpr SceneId kReeds[] = {SceneId{1}, SceneId{2}};
constexpr CloudId kReedsCell{0};

// The stored expedition module's view of the sample expedition.
struct SampleExpedition {
    modules::Expedition module;
    std::shared_ptr<configs::ExpeditionData> config;

    SampleExpedition(const korv::ProfileData& profile, std::shared_ptr<configs::ExpeditionData> expedition)
        : module(ReadModule<modules::Expedition>(profile, "Expedition")), config(std::move(expedition)) {}
    const configs::ExpeditionProgress* record() const { return module.GetExpeditionProgress(*config); }
    bool Finished() const { return !module.completed.GetOrDefault(config).IsNull(); }
    bool Done(korv::FileId node) const { return record() && record()->completed[node]; }
};

// Plays the sample expedition: starts it, travels through its access node, clears the reeds until
// the clearing node completes by their events, completes the rest and the expedition, moves the
// clock past the shut-down timer (where cheats are allowed) and closes it. Each step applies only
// while the expedition stands where the step expects it.
void AddExpeditionSteps(std::vector<ScriptCommand>& script) {
    const std::shared_ptr<configs::ExpeditionData> expedition = configs::GameData::Get<configs::ExpeditionData>(kSampleExpedition);
    const std::shared_ptr<configs::SceneData> lagoon = configs::GameData::Get<configs::SceneData>(kSampleExpeditionScene);
    const auto applies = [expedition](auto rule) {
        return [expedition, rule](const korv::ProfileData& profile) { return rule(SampleExpedition(profile, expedition)); };
    };

    modules::Expedition::StartExpedition start;
    start.expedition = expedition;
    script.push_back(ScriptCommand::Of("start the expedition", start));
    script.back().applies = applies([](const SampleExpedition& trip) {
        return !trip.record() && !trip.Finished();
    });

    modules::Scenes::Warp warp;
    warp.sceneAccess = (*expedition)[kAccessNode];
    script.push_back(ScriptCommand::Of("sail to the lagoon", warp));
    script.back().applies = applies([](const SampleExpedition& trip) { return trip.record() && trip.record()->closeTimer.IsNull(); });

    modules::Expedition::StartNode clearing;
    clearing.node = (*expedition)[kClearingNode];
    script.push_back(ScriptCommand::Of("start clearing the reeds", clearing));
    script.back().applies = applies([](const SampleExpedition& trip) {
        return trip.Done(kAccessNode) && !trip.Done(kClearingNode) && !trip.module.GetNodeProgress(*(*trip.config)[kClearingNode]);
    });

    for (const SceneId reed : kReeds) {
        modules::Scenes::Clear clear;
        clear.scene = lagoon;
        clear.obstacle = ObjectWithGroup{reed, kReedsCell};
        clear.energy = 2;
        script.push_back(ScriptCommand::Of("clear a reed", clear));
        script.back().applies = [expedition, lagoon, reed](const korv::ProfileData& profile) {
            const SampleExpedition trip(profile, expedition);
            const modules::Scenes scenes = ReadModule<modules::Scenes>(profile, "Scenes");
            const configs::SceneProgress* progress = scenes.FindProgress(lagoon.get());
            return trip.record() && !trip.Done(kClearingNode) && progress && !progress->cleared[reed];
        };
    }

    modules::Expedition::CompleteNode possession;
    possession.node = (*expedition)[kPossessionNode];
    script.push_back(ScriptCommand::Of("bring the planks", possession));
    script.back().applies = applies([](const SampleExpedition& trip) { return trip.Done(kClearingNode) && !trip.Done(kPossessionNode); });

    modules::Expedition::CompleteNode finish;
    finish.node = (*expedition)[kFinishNode];
    script.push_back(ScriptCommand::Of("finish the trip", finish));
    script.back().applies = applies([](const SampleExpedition& trip) { return trip.Done(kPossessionNode) && !trip.Done(kFinishNode); });

    modules::Expedition::CompleteExpedition complete;
    complete.expedition = expedition;
    script.push_back(ScriptCommand::Of("complete the expedition", complete));
    script.back().applies = applies([](const SampleExpedition& trip) { return trip.Done(kFinishNode) && trip.record()->closeTimer.IsNull(); });

    // The clock moves only where the build knows the cheats and the player is a test account.
    Cheat::UpdateTimeDiff later;
    later.diff = expedition->shutDownTimer + korv::Duration::Minutes(1);
    script.push_back(ScriptCommand::Of("move the clock past the shut-down timer", later));
    script.back().applies = [expedition](const korv::ProfileData& profile) {
        const SampleExpedition trip(profile, expedition);
        return korv::ModuleBase::ModuleExists("Cheat") && ReadModule<Status>(profile, "Status").cheater && trip.record() &&
               !trip.record()->closeTimer.IsNull();
    };

    modules::Expedition::CloseExpedition close;
    close.expedition = expedition;
    script.push_back(ScriptCommand::Of("close the expedition", close));
    // Before the timer has run out the request changes nothing.
    script.back().applies = applies([](const SampleExpedition& trip) { return trip.record() && !trip.record()->closeTimer.IsNull(); });
}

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

    AddExpeditionSteps(script);

    script.push_back(ScriptCommand::Of("level up", Inventory::LevelUpRequest{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        return ReadModule<Inventory>(profile, "Inventory").AvailableLevelUp();
    };

    return script;
}

}  // namespace tamrows::client
