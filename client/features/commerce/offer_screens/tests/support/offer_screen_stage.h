#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/commerce/bank/purchase_button.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offers/tests/support/offer_world.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/live/abtests/ab_tests_data.h"
#include "shared/configs/live/offers/purchases.h"

namespace tamrows::client::testing {

// The offer world over local play for one offer screen kind: the reward screen loaded (with its
// header and list), helpers that build purchase pairs and packages, and helpers that play or refuse the
// oldest pending request of a type (the requests before it answered with success). The factory's
// rows are put back afterwards.
class OfferScreenStage {
public:
    OfferScreenStage() {
        engine::core::ObjectTable& table = w.flow.world.table();
        reward = &ReadScreen<RewardScreen>(table, "RewardScreen", [&table](RewardScreen& s, engine::core::SceneObject& o) {
            s.header = &table.Create("Header", &o).Add<LText>();
            engine::core::SceneObject& awards = table.Create("Awards", &o);
            s.awardList.view = &AddRead<ItemStackView>(table.Create("Award", &awards));
        });
    }
    ~OfferScreenStage() { OfferScreenFactory::Reset(); }
    OfferScreenStage(const OfferScreenStage&) = delete;
    OfferScreenStage& operator=(const OfferScreenStage&) = delete;

    // Loads the world's configs with `more`, and builds the A/B test index afresh (an earlier test
    // of the binary may have left its own index over configs that are gone).
    void Load(std::vector<std::shared_ptr<korv::GameItemBase>> more) {
        const PaymentFlowWorld& flow = w.flow;
        std::vector<std::shared_ptr<korv::GameItemBase>> items{flow.world.home, flow.world.lagoon, flow.pricepoints, flow.purchases};
        items.insert(items.end(), more.begin(), more.end());
        w.flow.world.configs->Reload(items);
        System<configs::ABTestsData>::CreateSystem();
    }
    engine::core::ObjectTable& table() { return w.flow.world.table(); }
    void Frames(int n = 10) { w.flow.world.Frames(n); }

    // A purchase pair under `parent` (read as a scene file adds it, so copies point at their own
// parts): a purchase button (with a locked group) and nothing else.
    PurchaseButtonPair& Pair(engine::core::SceneObject& parent) {
        engine::core::SceneObject& root = table().Create("Pair", &parent);
        auto& pair = AddRead<PurchaseButtonPair>(root);
        engine::core::SceneObject& buy = table().Create("Buy", &root);
        buy.Add<engine::ui::UiRect>();
        buy.Add<engine::ui::SpriteImage>();
        auto& button = AddRead<PurchaseButton>(buy);
        button.lockedGroup = &table().Create("Locked", &buy);
        pair.purchaseButton = &button;
        return pair;
    }
    // An offer package at the small price awarding `cash`.
    std::shared_ptr<configs::OfferPurchaseData> Package(std::int32_t fileId, const std::string& id, std::int32_t cash) {
        auto package = configs::testing::MakeComponent<configs::OfferPurchaseData>(fileId, id);
        package->purchaseId = id;
        package->pricepoint = w.flow.small;
        package->rewards = {configs::ItemStack::Cash(cash), configs::ItemStack::Money(cash * 10)};
        return package;
    }

    // Answers the pending requests before the first one of type T; false when none is pending.
    template <class T>
    bool ReachPending() {
        auto& pending = w.flow.world.sender->pending;
        while (!pending.empty() && dynamic_cast<T*>(pending.front().get()) == nullptr) w.flow.world.sender->Answer(korv::SharedMessage());
        return !pending.empty();
    }
    // Plays the first pending request of type T on the profile, as the local server does.
    template <class T>
    void PlayLocally() {
        ASSERT_TRUE(ReachPending<T>()) << "no such request is pending";
        w.flow.world.PlayNextLocally();
        Frames();
    }
    // Fails the first pending request of type T.
    template <class T>
    void Refuse() {
        ASSERT_TRUE(ReachPending<T>()) << "no such request is pending";
        auto refused = w.flow.world.sender->pending.front();
        w.flow.world.sender->pending.pop_front();
        refused->Failure(std::make_exception_ptr(std::runtime_error("refused")));
        Frames();
    }
    template <class T>
    std::size_t SentCount() const {
        return w.flow.world.Sent<T>().size();
    }
    bool Locked() const { return w.flow.screens->locked(); }
    // The reward screen is showing under the header key.
    bool RewardShownUnder(const korv::localization::Lkey<>& key) const {
        if (!reward->IsFullyOpened() || reward->header.Get() == nullptr) return false;
        const auto* shown = dynamic_cast<const korv::localization::Lkey<>*>(reward->header->text().get());
        return shown != nullptr && shown->SameKey(key);
    }

    OfferWorld w;
    RewardScreen* reward = nullptr;
};

}  // namespace tamrows::client::testing
