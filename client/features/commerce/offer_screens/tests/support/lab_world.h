#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "client/features/commerce/offer_screens/lab_offer_screen.h"
#include "client/features/commerce/offers/tests/support/offer_world.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/lab_offer.h"

namespace tamrows::client::testing {

// The offer world with a lab offer and its screen built as its scene file would hold it: three
// tubes (a bar, a completed mark and a rewards list each), the energy and main bars, the running
// and ended looks, the buttons and the rewards plate; the reward screen loaded for the main prize.
//
// The lab: energy steps of 5 energy each, feeding tube 1 (6 points), tube 1 (6), tube 2 (6) and
// tube 1 (6). Tube 1 has two steps of 10 points (the first pays 3 cash and 4 main-prize points),
// tube 2 one step of 6 points (2 cash), tube 3 one step of 10.
class LabWorld {
public:
    using Lab = configs::LabOffer;
    using Tube = Lab::LabOfferTubeType;

    LabWorld() {
        lab = configs::testing::MakeItem<Lab>(0x7A01, "Lab");
        Lab::LabOfferSegment segment;
        for (Tube type : {Tube::TubePoints1, Tube::TubePoints1, Tube::TubePoints2, Tube::TubePoints1}) {
            segment.energySteps.push_back(Lab::LabOfferStep{type, 6, 5});
        }
        segment.tubeSteps.resize(3);
        segment.tubeSteps[0].steps = {{10, {configs::ItemStack::Cash(3), configs::ItemStack::Special(lab.get(), 4)}},
                                      {10, {configs::ItemStack::Cash(1)}}};
        segment.tubeSteps[1].steps = {{6, {configs::ItemStack::Cash(2)}}};
        segment.tubeSteps[2].steps = {{10, {configs::ItemStack::Cash(5)}}};
        segment.mainReward = {configs::ItemStack::Cash(50)};
        lab->segments = {Dependency<Lab::LabOfferSegment>(0, segment)};
        w.flow.world.configs->Reload(
            {w.flow.world.home, w.flow.world.lagoon, w.flow.pricepoints, w.flow.purchases, w.simple, w.other, w.rush, w.noAds, lab});

        engine::core::ObjectTable& table = w.flow.world.table();
        screen = &ReadScreen<LabOfferScreen>(table, "LabOfferScreen", [&table](LabOfferScreen& s, engine::core::SceneObject& o) {
            auto bar = [&table, &o](const char* name) {
                ProgressBar made;
                made.bar = &table.Create(name, &o).Add<engine::ui::UiRect>();
                return made;
            };
            s.energyProgress = bar("Energy");
            s.mainProgress = bar("Main");
            for (const char* name : {"Tube1", "Tube2", "Tube3"}) {
                LabOfferScreen::TubeView tube;
                tube.progress = bar(name);
                tube.completed = &table.Create("Completed", &o);
                engine::core::SceneObject& rewards = table.Create("Rewards", &o);
                tube.rewardsList = ItemStackList(&table.Create("Item", &rewards).Add<ItemStackView>());
                s.tubes.push_back(tube);
            }
            s.activeGO = &table.Create("Active", &o);
            s.inactiveGO = &table.Create("Inactive", &o);
            s.closeButton = &table.Create("Close", &o);
            s.helpButton = &table.Create("Help", &o);
            s.finisRewardsPlate = &table.Create("Plate", &o);
        });
        (void)LoadBareScreen<RewardScreen>(table, "RewardScreen");
    }

    // The record with the progress, ending in a day (or ended an hour ago).
    void Record(std::int32_t energyPoints, std::int32_t energyStep, std::vector<std::int32_t> points, std::vector<std::int32_t> steps,
                bool ended = false) {
        auto info = w.Record(lab, configs::OfferState::Active, w.In(ended ? -3600 : 86400));
        Lab::LabOfferProgress progress;
        progress.energyPoints = energyPoints;
        progress.energyStep = energyStep;
        progress.pointsByTube = std::move(points);
        progress.stepByTube = std::move(steps);
        info->data.Set(progress);
    }
    // Opens the screen, plays the interaction it sends (if any) as the server would, and lets the
    // replay run for `frames` frames.
    void Open(int frames = 900) {
        LabOfferScreen::Show(lab);
        w.flow.world.Frames(5);
        PlayAll();
        w.flow.world.Frames(frames);
    }
    // Plays every pending request as the local server's session would.
    void PlayAll() {
        while (!w.flow.world.sender->pending.empty()) w.flow.world.PlayNextLocally();
    }
    std::vector<modules::Offers::InteractWithOffer*> Interactions() const {
        return w.flow.world.Sent<modules::Offers::InteractWithOffer>();
    }
    float Fill(std::size_t tube) const { return screen->tubes[tube].progress.anchorValue(); }
    bool Completed(std::size_t tube) const { return screen->tubes[tube].completed->ActiveSelf(); }
    bool RewardsShown(std::size_t tube) const { return screen->tubes[tube].rewardsList.container()->ActiveSelf(); }
    // The fill a bar shows for a part of its total (a started bar shows at least a tenth).
    static float Shown(float part) { return part < 0.01f ? 0.0f : 0.1f + 0.9f * part; }

    OfferWorld w;
    std::shared_ptr<Lab> lab;
    LabOfferScreen* screen = nullptr;
};

}  // namespace tamrows::client::testing
