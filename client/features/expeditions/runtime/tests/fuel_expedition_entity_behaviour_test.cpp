/*
 * Drives a fuel hearth entity through a simulated scene and checks which look it shows, whether it
 * accepts fuel, what a tap floats and which scene requests it makes. The shared fixture builds the
 * config, the player's record and the entity in that order, then runs frames so that the behaviour
 * has settled before a test looks at it. A test then changes the gate, the record or the clock and
 * runs frames before it reads the result.
 */
#include "client/features/expeditions/runtime/fuel_expedition_entity_behaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/entity_views.h"
#include "engine/physics/shapes.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client::testing {
namespace {

using configs::testing::MakeNode;

// The lagoon with a fuel hearth (object 3, at the screen centre, its default look "Lit" and its
// timeout look "Cold") burning wood, behind a gate node; the lagoon's record holds a fuel production
// unless `withRecord` is false. The player holds one wood.
struct HearthWorld {
    explicit HearthWorld(bool withRecord = true) {
        w.balance->energy.energyIcon = std::make_shared<Icon>();
        // Every icon row skin draws the world's one row template.
        std::vector<ObjectTemplateReference>& rows = GlobalContent::Instance()->worldUiIconLists;
        while (rows.size() < 6) rows.push_back(rows.front());
        recipes->fuels = {{configs::ItemStack::Item(wood.get(), 1), 5}};
        recipes->pointsForResult = 10;
        recipes->result = configs::ItemStack::Money(3);
        recipes->cooldown = korv::Duration::Minutes(1);
        w.entities.world.lagoon->fuelProduction = recipes;
        w.entities.world.configs->Reload({w.entities.world.home, w.entities.world.lagoon, wood, recipes});
        // The recipes go into the lagoon's config in either case; with withRecord false only the
        // player's record lacks its production, which the behaviour shows as a null host().
        if (withRecord) w.record->fuelProduction = std::make_shared<configs::FuelProductionBuilding>();
        w.profile.inventory.RawAdd(wood, 1);
        w.Run({gate});
        entity.radius = 1;
        // On the ray through the screen centre, with a solid box around it, so that TapCentre has
        // something to hit.
        entity.Owner().localPosition = w.AlongRay({960, 540}, 100);
        entity.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 2};
        entity.defaultView = &w.entities.View(entity, "Lit");
        (void)w.entities.View(entity, "Cold");
        hearth.gate = ConfigComponentRef(gate);
        hearth.gateLockedMessage = korv::localization::Lkey<>("Hearth.Locked", "locked");
        hearth.timeoutView = "Cold";
        // Attached and activated only now, when both looks, the gate and the timeout look are set;
        // the two frames let the first look settle.
        w.entities.Attach(entity);
        entity.Owner().SetActive(true);
        w.Frames(2);
    }
    // Undoes the constructor's assignment to the lagoon config. The body runs before the members
    // are destroyed, so w can still be used here.
    ~HearthWorld() { w.entities.world.lagoon->fuelProduction = nullptr; }

    // Gives "none" when no view is active, so a missing look fails a comparison instead of
    // dereferencing null.
    std::string Look() const {
        const EntityViewBase* view = entity.GetActiveView();
        return view != nullptr ? view->Owner().name : "none";
    }
    // Writes the completion into the running expedition by the gate's fileId instead of sending a
    // request. The caller still has to run a frame before it reads the look.
    void CompleteGate() {
        w.running->completed.Set(gate->fileId, true);
        w.expedition.NotifyChanges();
        w.scenes.NotifyChanges();
    }

    ExpeditionWorld w;
    std::shared_ptr<configs::ItemData> wood = configs::testing::MakeItem<configs::ItemData>(0x6401, "wood");
    std::shared_ptr<configs::FuelProductionData> recipes = configs::testing::MakeItem<configs::FuelProductionData>(0x6402, "hearth");
    std::shared_ptr<configs::ENodeCharacterMilestone> gate = MakeNode<configs::ENodeCharacterMilestone>(1, "gate");
    // Members initialise in declaration order: entity needs w and hearth needs entity, so neither
    // may move above what it uses. Both exist before the constructor body sets their fields.
    EntityController& entity = w.entities.Entity("Hearth", SceneId{3});
    FuelExpeditionEntityBehaviour& hearth = entity.Owner().Add<FuelExpeditionEntityBehaviour>();
};

TEST(FuelExpeditionEntityBehaviour, BehindAnUncompletedGateTheHearthIsColdAndATapFloatsTheLockedMessage) {
    HearthWorld h;
    EXPECT_EQ(h.hearth.production(), h.recipes.get()) << "the scene's fuel production";
    EXPECT_EQ(h.Look(), "Cold");
    EXPECT_FALSE(h.hearth.canAddAnything());
    EXPECT_STREQ(NodeWorld::Overhead(h.entity), "none");
    h.w.TapCentre();
    h.w.Frames(1);
    ASSERT_FALSE(h.w.entities.floated.empty());
    EXPECT_EQ(h.w.entities.floated.back(), "Hearth: locked");

    h.CompleteGate();
    h.w.Frames(1);
    EXPECT_EQ(h.Look(), "Lit");
    EXPECT_TRUE(h.hearth.canAddAnything());
    EXPECT_STREQ(NodeWorld::Overhead(h.entity), "icons");
}

TEST(FuelExpeditionEntityBehaviour, WhileEverySlotCoolsTheHearthIsColdUntilTheCurrentSlotsCooldownEnds) {
    HearthWorld h;
    // An empty reference takes the gate out of play, so the cooldowns alone decide the look.
    h.hearth.gate = ConfigComponentRef();
    const korv::Timestamp end(h.w.clock.now + 60);
    // All three slots end at now + 60. After Advance(59) one is left and the look stays Cold;
    // Advance(1) reaches the end exactly, which already counts as over.
    h.w.record->fuelProduction->cooldown = {end, end, end};
    h.w.scenes.NotifyChanges();
    h.w.Frames(1);
    EXPECT_EQ(h.Look(), "Cold");
    h.w.Advance(59);
    EXPECT_EQ(h.Look(), "Cold");
    h.w.Advance(1);
    EXPECT_EQ(h.Look(), "Lit") << "redrawn at the cooldown's end";
    EXPECT_TRUE(h.hearth.canAddAnything());
}

TEST(FuelExpeditionEntityBehaviour, WithoutARecordTheHearthIsColdAndTheRequestsNameItsScene) {
    HearthWorld h(false);
    EXPECT_EQ(h.hearth.host(), nullptr);
    EXPECT_EQ(h.Look(), "Cold");
    // The gate is still uncompleted here, so the silence comes from the absent record and not from
    // an open gate.
    h.w.TapCentre();
    h.w.Frames(1);
    EXPECT_TRUE(h.w.entities.floated.empty()) << "the gate message needs a record";

    const auto speedup = std::dynamic_pointer_cast<modules::Scenes::SpeedupFuel>(h.hearth.SpeedupRequest());
    ASSERT_NE(speedup, nullptr);
    EXPECT_EQ(speedup->scene, h.w.entities.world.lagoon);
    EXPECT_TRUE(h.w.Sent<modules::Scenes::SpeedupFuel>().empty()) << "the caller sends it";
    // Unlike SpeedupRequest, which only builds its request, AddFuel sends its own, so this one is
    // read from the sent list.
    auto added = h.hearth.AddFuel(0, &h.entity.Owner());
    const auto sent = h.w.Sent<modules::Scenes::AddFuel>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->scene, h.w.entities.world.lagoon);
    EXPECT_EQ(sent[0]->fuelIndex, 0);
    h.w.AnswerNext();
    h.w.Frames(1);
    EXPECT_TRUE(added.IsCompleted());
}

}  // namespace
}  // namespace tamrows::client::testing
