#include "client/localhost/detail/script_steps.h"

#include <algorithm>
#include <functional>

#include "client/localhost/detail/clock_steps.h"
#include "client/localhost/detail/payment_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

namespace {

using detail::ReadModule;
using detail::SkipClockTo;

// The sample expedition (the lagoon trip) and its scene: node 1 gives access to the lagoon, node 3
// completes when the lagoon's two reeds are cleared, node 4 when the player holds two planks, node 5
// finishes the trip; node 2 is the trip's shells, converted to money when the trip is closed.
constexpr korv::ItemId kSampleExpedition = static_cast<korv::ItemId>(12296);
constexpr korv::ItemId kLagoon = static_cast<korv::ItemId>(12295);
constexpr korv::FileId kAccessNode{1};
constexpr korv::FileId kClearingNode{3};
constexpr korv::FileId kPossessionNode{4};
constexpr korv::FileId kFinishNode{5};
constexpr SceneId kReeds[] = {SceneId{1}, SceneId{2}};
constexpr CloudId kReedsCell{0};

// The stored expedition module's view of the sample expedition.
struct SampleTrip {
    modules::Expedition module;
    std::shared_ptr<configs::ExpeditionData> config;

    explicit SampleTrip(const korv::ProfileData& profile)
        : module(ReadModule<modules::Expedition>(profile, "Expedition")),
          config(configs::GameData::Get<configs::ExpeditionData>(kSampleExpedition)) {}
    const configs::ExpeditionProgress* record() const { return module.GetExpeditionProgress(*config); }
    bool Finished() const { return !module.completed.GetOrDefault(config).IsNull(); }
    bool Done(korv::FileId node) const { return record() && record()->completed[node]; }
    // Whether the trip is completed and its shut-down timer runs.
    bool Closing() const { return record() && !record()->closeTimer.IsNull(); }
};

// A predicate on the stored sample trip.
template <class TRule>
std::function<bool(const korv::ProfileData&)> OnTrip(TRule rule) {
    return [rule](const korv::ProfileData& profile) { return rule(SampleTrip(profile)); };
}

}  // namespace

// Plays the sample expedition once: starts it, travels through its access node, clears the reeds
// until the clearing node completes by their events, completes the rest and the expedition, waits
// for its shut-down timer (the test account's clock moves on) and closes it.
void detail::AddExpeditionSteps(std::vector<ScriptCommand>& script) {
    const auto expedition = configs::GameData::Get<configs::ExpeditionData>(kSampleExpedition);
    const auto lagoon = configs::GameData::Get<configs::SceneData>(kLagoon);

    modules::Expedition::StartExpedition start;
    start.expedition = expedition;
    script.push_back(ScriptCommand::Of("start the expedition", start));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return !trip.record() && !trip.Finished(); });

    modules::Scenes::Warp warp;
    warp.sceneAccess = (*expedition)[kAccessNode];
    script.push_back(ScriptCommand::Of("sail to the lagoon", warp));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return trip.record() && !trip.Done(kAccessNode); });

    modules::Expedition::StartNode clearing;
    clearing.node = (*expedition)[kClearingNode];
    script.push_back(ScriptCommand::Of("start clearing the reeds", clearing));
    script.back().applies = OnTrip([](const SampleTrip& trip) {
        return trip.Done(kAccessNode) && !trip.Done(kClearingNode) &&
               !trip.module.GetNodeProgress(*(*trip.config)[kClearingNode]);
    });

    for (const SceneId reed : kReeds) {
        modules::Scenes::Clear clear;
        clear.scene = lagoon;
        clear.obstacle = ObjectWithGroup{reed, kReedsCell};
        clear.energy = 2;
        script.push_back(ScriptCommand::Of("clear a reed", clear));
        script.back().applies = [lagoon, reed](const korv::ProfileData& profile) {
            const SampleTrip trip(profile);
            const auto scenes = ReadModule<modules::Scenes>(profile, "Scenes");
            const configs::SceneProgress* progress = scenes.FindProgress(lagoon.get());
            return trip.record() && !trip.Done(kClearingNode) && progress && !progress->cleared[reed];
        };
    }

    modules::Expedition::CompleteNode possession;
    possession.node = (*expedition)[kPossessionNode];
    script.push_back(ScriptCommand::Of("bring the planks", possession));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return trip.Done(kClearingNode) && !trip.Done(kPossessionNode); });

    modules::Expedition::CompleteNode finish;
    finish.node = (*expedition)[kFinishNode];
    script.push_back(ScriptCommand::Of("finish the trip", finish));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return trip.Done(kPossessionNode) && !trip.Done(kFinishNode); });

    modules::Expedition::CompleteExpedition complete;
    complete.expedition = expedition;
    script.push_back(ScriptCommand::Of("complete the expedition", complete));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return trip.Done(kFinishNode) && !trip.Closing(); });

    script.push_back(SkipClockTo("wait for the trip's shut-down", [](const korv::ProfileData& profile) {
        const SampleTrip trip(profile);
        return trip.record() ? trip.record()->closeTimer : korv::Timestamp();
    }));

    modules::Expedition::CloseExpedition close;
    close.expedition = expedition;
    script.push_back(ScriptCommand::Of("close the expedition", close));
    script.back().applies = OnTrip([](const SampleTrip& trip) { return trip.Closing(); });
}

}  // namespace tamrows::client
