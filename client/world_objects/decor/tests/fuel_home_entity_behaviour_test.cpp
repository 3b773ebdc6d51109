/*
 * Checks the fuel hearth of the home: adding fuel, the speedup request it offers, and the tap that
 * opens its screen. HearthWorld sets up configs, wood, a flying icon template and a countable
 * sound, then either plays requests through the local rules or leaves them for the test to answer.
 * The tests follow a request from AddFuel to its answer and then look at what reached the overlay
 * canvas and the clip library. The services it installs are global, so its destructor takes them
 * down again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/presentation/item_drop_view.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/presentation_services.h"
#include "client/presentation/reward_icons.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world_objects/decor/fuel_home_entity_behaviour.h"
#include "client/world_objects/decor/tests/support/decoration_world.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/modules/home/fuel_recipes.h"

namespace tamrows::client::testing {
namespace {

// The home with a fuel hearth (scene id 3) whose fuel is wood: one wood gives `points` of the 10
// points a result (Money 6) needs. Requests played locally unless `byHand`; reward icons and UI
// sounds are observable.
class HearthWorld : public DecorationWorld {
public:
    explicit HearthWorld(std::int32_t points, bool byHand = false) : DecorationWorld(false) {
        profile.Add(fuel);
        configs::FuelProductionBuilding::SetRules(std::make_shared<modules::FuelProductionRules>());
        // With local play off, a request stays pending until the test answers it, which lets a
        // test choose an answer the rules would not give.
        world.sender->runLocally = !byHand;
        Own(3, {5, 5});
        // One wood is worth the whole need when points is 10, but with 4 it leaves the hearth at 4
        // of 10 and produces nothing.
        homeFuel->pointsForResult = 10;
        homeFuel->result = configs::ItemStack::Money(6);
        homeFuel->cooldown = korv::Duration::Hours(1);
        homeFuel->fuels = {{configs::ItemStack::Item(wood.get(), 1), points}};
        global->homeFuelProduction = homeFuel;
        // The configs are filled in before they are loaded, and the wood is put into the inventory
        // only after its config is loaded.
        Load({wood, homeFuel, hearth, global});
        hearth->OnSpawn(3);
        profile.inventory.RawAdd(wood, 3);

        // The flying icon template over the overlay canvas, and a sound manager with the clip.
        engine::core::SceneObject& overlay = world.table().Create("Overlay");
        screens->overayCanvas = &overlay;
        // The template sits outside the overlay, so Icons does not count it and sees only the
        // copies dropped onto the canvas.
        engine::core::SceneObject& drop = world.table().Create("ItemDrop");
        drop.SetActive(false);
        auto& view = drop.Add<ItemDropView>();
        view.icon = &world.table().Create("Icon", &drop).Add<engine::ui::SpriteImage>();
        content.itemDrop = &view;
        // The hook returns a reference to a member of this fixture, so it must not outlive it; the
        // destructor resets the services for that reason.
        PresentationServices::Current().globalContent = [this]() -> const PresentationContent& { return content; };
        balance->moneyIcon = std::make_shared<Icon>();
        IEconomyBalance::SetCurrent(balance);
        (void)AddMainAudio(world.table());
        // This local is the presentation content and hides the config member of the same name,
        // which was already loaded above.
        auto global = std::make_shared<GlobalContent>();
        global->sounds.fuelProductionComplete = complete.guid();
        GlobalContent::Install(global);
    }
    // Runs before the members and the base fixture are destroyed, so the global services let go of
    // this fixture's objects while those still exist.
    ~HearthWorld() {
        configs::FuelProductionBuilding::SetRules(nullptr);
        GlobalContent::Install(nullptr);
        IEconomyBalance::SetCurrent(nullptr);
        PresentationServices::Reset();
    }

    // Counts the icons that are on the canvas at this moment, so it has to be read after the
    // frames in which a drop would appear.
    std::size_t Icons() const { return screens->overayCanvas->FindAllInChildren<ItemDropView>(true).size(); }

    modules::FuelRecipes fuel;
    std::shared_ptr<configs::ItemData> wood = configs::testing::MakeItem<configs::ItemData>(0x6301, "wood");
    std::shared_ptr<configs::FuelProductionData> homeFuel = configs::testing::MakeItem<configs::FuelProductionData>(0x6302, "home fuel");
    std::shared_ptr<configs::FuelProductionData> hearth = configs::testing::MakeItem<configs::FuelProductionData>(0x6303, "hearth");
    std::shared_ptr<configs::GlobalConfigs> global = configs::testing::MakeItem<configs::GlobalConfigs>(0x6304, "global");
    PresentationContent content;
    ClipLibrary library;
    // Must stay declared after library, because its initializer asks the library for the clip and
    // members are initialized in order of declaration.
    AssetReference<AudioClip> complete = library.Clip("complete", 1);
};

TEST(FuelHomeEntityBehaviour, AFuelAnswerWithoutRewardsDropsNoIconsAndPlaysNoSound) {
    {
        // Played by the local rules: too few points make no result.
        HearthWorld w(4);
        // The entity uses id 3, the same id the fixture owned in the map, so that attaching finds
        // the hearth's record.
        EntityController& entity = w.Entity("Hearth", 3);
        auto& hearth = entity.Owner().Add<FuelHomeEntityBehaviour>();
        hearth.data = w.hearth;
        w.Attach(entity);
        ASSERT_NE(hearth.host(), nullptr);
        engine::core::SceneObject& button = w.world.table().Create("Fuel button", w.screens->overayCanvas.Get());
        w.world.Run(hearth.AddFuel(0, &button));
        // Extra frames give a wrongly started drop or sound time to show up before the counts are
        // checked.
        w.Frames(2);
        const auto sent = w.Sent<modules::FuelRecipes::AddFuel>();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->building, SceneId{3});
        EXPECT_EQ(sent[0]->fuelIndex, 0);
        // One wood added 4 points to an empty hearth, which is below 10, so the points stay and no
        // Money is paid.
        EXPECT_EQ(hearth.host()->fuel, 4);
        EXPECT_EQ(w.Icons(), 0u);
        EXPECT_EQ(w.library.loads, 0) << "no complete sound";
    }
    {
        // An answer without rewards: the same, also when the hearth made a result on the server.
        HearthWorld w(10, true);
        EntityController& entity = w.Entity("Hearth", 3);
        auto& hearth = entity.Owner().Add<FuelHomeEntityBehaviour>();
        hearth.data = w.hearth;
        w.Attach(entity);
        engine::core::SceneObject& button = w.world.table().Create("Fuel button", w.screens->overayCanvas.Get());
        // The task is kept rather than run to its end, since it can only complete once the answer
        // below arrives.
        auto added = hearth.AddFuel(1, &button);
        w.AnswerRewards({});
        w.Frames(2);
        ASSERT_TRUE(added.IsCompleted());
        EXPECT_EQ(w.Icons(), 0u);
        EXPECT_EQ(w.library.loads, 0);
        // SpeedupRequest only builds the message; the cast gives null if it is of another type,
        // which the next check catches.
        const auto speedup = std::dynamic_pointer_cast<modules::FuelRecipes::Speedup>(hearth.SpeedupRequest());
        ASSERT_NE(speedup, nullptr);
        EXPECT_EQ(speedup->building, SceneId{3});
        EXPECT_TRUE(w.Sent<modules::FuelRecipes::Speedup>().empty()) << "the caller sends it";

        // The fixture does see a drop and the sound.
        RewardIcons::SpawnRewards({configs::ItemStack::Money(6)}, button, nullptr, RewardSpawnAnimation::Drop);
        home_detail::PlayGlobalSound(&GlobalSounds::fuelProductionComplete);
        w.Frames(1);
        EXPECT_GT(w.Icons(), 0u);
        EXPECT_GT(w.library.loads, 0);
    }
}

TEST(FuelHomeEntityBehaviour, TheTapOpensTheHearthScreenOnTheBuilding) {
    HearthWorld w(10);
    IFuelEntityBehaviour* opened = nullptr;
    // The opener only notes which hearth it was given, so the test needs no real screen. It is
    // installed after the world is built and dropped by the world's destructor.
    DecorObjectServices::Current().fuelCraftScreen = [&opened](IFuelEntityBehaviour& hearth) { opened = &hearth; };
    EntityController& entity = w.Entity("Hearth", 3);
    auto& hearth = entity.Owner().Add<FuelHomeEntityBehaviour>();
    hearth.data = w.hearth;
    w.Attach(entity);
    entity.Tap(nullptr);
    EXPECT_EQ(opened, &hearth);
    EXPECT_EQ(hearth.production(), w.hearth.get());
}

}  // namespace
}  // namespace tamrows::client::testing
