/*
 * Tests the merchant node's behaviour from its creation to its stop: the single start, the HUD
 * icon it provides and the screen that opens from the icon or from the map. MerchantWorld supplies
 * the node, the screen and the icon template. The tests differ in how far the start has gone,
 * since the map merchant counts as started once the record exists.
 */
#include "client/features/expeditions/behaviours/expedition_merchant.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/features/expeditions/map/merchant_hud_icon.h"
#include "client/features/expeditions/map/tests/support/merchant_world.h"
#include "client/features/expeditions/runtime/active_expedition.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/world_objects/clearing/map_object_behaviours.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client::testing {
namespace {

TEST(ExpeditionMerchant, TheFactoryMakesItAndItStartsTheNodeOnce) {
    MerchantWorld w;
    const std::shared_ptr<ExpeditionBehaviour> made = ActiveExpedition::FactoryBehaviour(w.node);
    auto* merchant = dynamic_cast<ExpeditionMerchant*>(made.get());
    ASSERT_NE(merchant, nullptr);
    EXPECT_EQ(merchant->merchantNode, w.node);
    made->UpdateProgress(nullptr);
    // Still without a record, but the start is already under way and must not be repeated.
    made->UpdateProgress(nullptr);
    EXPECT_EQ(w.Count<modules::Expedition::StartNode>(), 1u) << "a start at most once";
    // Playing the start creates the record; handing it over must not cause another request.
    w.PlayAll();
    made->UpdateProgress(w.RecordOf());
    EXPECT_EQ(w.Count<modules::Expedition::StartNode>(), 1u);
    ASSERT_NE(w.RecordOf(), nullptr);
    EXPECT_NE(w.RecordOf()->x.TryGetPtr<configs::ENodeMerchant::MerchantProgress>(), nullptr) << "the shared start made the merchant record";
    made->Stop();
}

TEST(ExpeditionMerchant, ItsHudIconOpensTheMerchantScreenAndGoesWhenTheNodeStops) {
    MerchantWorld w;
    w.StartMerchant();
    const std::vector<std::shared_ptr<ISpecialIconProvider>> providers = TemporaryEventSystem::Current().specialIconProviders();
    ASSERT_EQ(providers.size(), 1u);
    // Compares addresses after the cast to the interface, so the provider is the live merchant
    // itself.
    EXPECT_EQ(providers[0].get(), static_cast<ISpecialIconProvider*>(w.merchant.get()));

    // Beside the screen (a root object, as the screen is one here).
    engine::core::SceneObject& offers = w.entities.world.table().Create("Offers", w.screen->Owner().Parent());
    offers.Add<engine::ui::UiRect>();
    CustomizableMainScreenIcon* spawned = providers[0]->SpawnSpecialIcon(offers);
    auto* icon = dynamic_cast<MerchantHudIcon*>(spawned);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->data, w.merchant);
    EXPECT_EQ(&icon->Owner() == w.iconTemplate, false) << "a copy of the template";
    // A second call returns the same icon, so a redraw of the HUD does not add a copy.
    EXPECT_EQ(providers[0]->SpawnSpecialIcon(offers), spawned) << "the icon is reused";

    engine::ui::PointerData tap;
    icon->OnPointerClick(tap);
    w.Frames(10);
    ASSERT_TRUE(w.screen->visible());
    EXPECT_EQ(w.screen->node, w.node);

    // Stopping must both withdraw the provider and destroy the icon it spawned; the handle then
    // reads null.
    w.merchant->Stop();
    w.Frames(2);
    EXPECT_TRUE(TemporaryEventSystem::Current().specialIconProviders().empty());
    EXPECT_EQ(w.merchant->hudIcon.Get(), nullptr) << "the icon was destroyed";
}

TEST(ExpeditionMerchant, TheMapMerchantOpensTheScreenOnceTheNodeHasItsRecord) {
    MerchantWorld w;
    // Starts the system without playing the requests, so the behaviour exists while the node has
    // no record yet.
    w.Start({w.data}).Refresh();
    w.Frames(2);
    WorldObjectServices& services = WorldObjectServices::Current();
    const std::shared_ptr<ExpeditionBehaviour> live = w.system->GetNodeProcessor(w.node.get());
    ASSERT_NE(dynamic_cast<ExpeditionMerchant*>(live.get()), nullptr);
    EXPECT_FALSE(services.merchantStarted(*w.node)) << "the start is not answered yet";
    w.PlayAll(5);
    EXPECT_TRUE(services.merchantStarted(*w.node));
    // Goes through the world object services instead of the icon, and has to reach the same screen
    // with the same node.
    services.showMerchantScreen(*w.node);
    w.Frames(10);
    EXPECT_TRUE(w.screen->visible());
    EXPECT_EQ(w.screen->node, w.node);
}

}  // namespace
}  // namespace tamrows::client::testing
