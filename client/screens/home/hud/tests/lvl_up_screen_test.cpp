/*
 * Plays level-up flows from an experience gain to the closed screen, with a sender whose requests
 * the tests answer or refuse by hand. A change notice on the profile's Inventory makes the
 * registered check send a LevelUpRequest; the answer raises the level and carries the rewards that
 * the screen then lists. Frames have to run between these steps, since the flow advances with
 * them. Another test opens the screen directly and compares its unlock list with a small
 * catalogue, and the last one checks the registration without the fixture.
 */
#include "client/screens/home/hud/lvl_up_screen.h"

#include <gtest/gtest.h>

#include "client/screens/home/hud/home_screen_types.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "client/gui/core/auto_screens.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/hud/inventory_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/shop_content.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using configs::testing::MakeItem;
using configs::testing::SetLoadedField;

// The level-up screen over a HUD that lets popups through, with the level-up check registered and
// subscribed, the server's answers given by the test and the analytics reports counted.
class LvlUpScreenTest : public PopupTest {
protected:
    LvlUpScreenTest() {
        // The lists in AutoScreens are static and outlive a test, so a check left by an earlier
        // test would otherwise stand beside the one registered below.
        AutoScreens::ResetAll();
        balance->levels = 5;
        HomeServices::Current().reportLevelUp = [this] { ++reports; };
        screen = &Screen<LvlUpScreen>("LvlUp", [this](LvlUpScreen& s, engine::core::SceneObject& o) {
            s.level = &world.gui.Object("Level", &o).Add<LText>();
            s.rewards.view = ListTemplate(o, "Rewards");
            engine::core::SceneObject& container = world.gui.Object("Unlocks", &o);
            engine::core::SceneObject& element = world.gui.Object("Unlock", &container);
            element.Add<engine::ui::UiRect>();
            auto& view = AddRead<UnlockItem>(element);
            view.icon = &world.gui.Object("Icon", &element).Add<engine::ui::SpriteImage>();
            view.newPlate = &world.gui.Object("New", &element);
            s.unlocks.view = &view;
            s.newStuffText = &world.gui.Object("New things", &o);
        });
        // The check has to be in the AutoScreens lists before RegisterAutoScreens runs. The frames
        // at the end let the HUD settle before a test changes the profile.
        OpenBannerHud();
        LvlUpScreen::RegisterLevelUpCheck();
        AutoScreens::RegisterAutoScreens();
        world.Frames();
    }
    ~LvlUpScreenTest() override {
        // The reportLevelUp slot holds a lambda over this fixture's counter, so the services are
        // reset as well before the fixture goes.
        AutoScreens::ResetAll();
        HomeServices::Reset();
    }

    // Picks the level-up requests out of `sent`, which holds answered and pending ones alike, so
    // the count grows over a test: 1 in the first flow, 2 in the second. The pointers are borrowed
    // and last as long as the sender keeps the requests.
    std::vector<const Inventory::LevelUpRequest*> LevelUps() const {
        std::vector<const Inventory::LevelUpRequest*> found;
        for (const auto& request : sender->sent) {
            if (const auto* up = dynamic_cast<const Inventory::LevelUpRequest*>(request.get())) found.push_back(up);
        }
        return found;
    }
    // Answers the oldest pending level-up as the server does: the level goes up by one and the
    // response brings the rewards.
    void AnswerLevelUp(std::vector<ItemStack> rewards) {
        ASSERT_FALSE(sender->pending.empty());
        auto up = std::dynamic_pointer_cast<Inventory::LevelUpRequest>(sender->pending.front());
        ASSERT_NE(up, nullptr);
        sender->pending.pop_front();
        // The price depends on the old level, so it is taken before the level moves: going from 1
        // to 2 costs 100 * (1 + 1) = 200. With the two lines swapped it would cost 300, and of 500
        // experience too little would remain for the next level.
        profile.inventory.experience -= 100 * (profile.inventory.level + 1);
        profile.inventory.level += 1;
        up->response = std::make_shared<Inventory::RewardsResponse>();
        up->response->rewards = std::move(rewards);
        // The response is filled in first, because completing the request lets the waiting flow
        // read its rewards. The qualified name picks the RequestBase version even where the
        // request class overrides it.
        up->korv::RequestBase<void>::Success(korv::SharedMessage());
        profile.inventory.NotifyChanges();
    }
    // The stacks the rewards list shows.
    std::vector<ItemStack> Rewards() const {
        std::vector<ItemStack> listed;
        for (ItemStackView* view : screen->rewards.Elements()) listed.push_back(view->stack());
        return listed;
    }
    // Experience for the next `levels` levels from the current one, then an Inventory change.
    void EarnLevels(int levels) {
        // Sums the prices that AnswerLevelUp takes later. Two levels from level 1 give 200 + 300 =
        // 500; the first answer leaves 300 and the second 0, so nothing stays pending. The sum
        // replaces the earlier experience and is not added to it.
        std::int32_t experience = 0;
        for (int n = 1; n <= levels; ++n) experience += 100 * (profile.inventory.level + n);
        profile.inventory.experience = experience;
        profile.inventory.NotifyChanges();
    }

    int reports = 0;
    LvlUpScreen* screen = nullptr;
};

// Each pending level is one flow: one request, one report, then the screen with that response's
// rewards; the next flow starts only after the player closed the screen.
TEST_F(LvlUpScreenTest, EachPendingLevelRunsOneRequestThenItsScreenOneAfterTheOther) {
    profile.inventory.level = 1;
    EarnLevels(2);
    world.Frames(5);
    ASSERT_EQ(LevelUps().size(), 1u);
    EXPECT_FALSE(screen->visible()) << "nothing shows before the answer";
    AnswerLevelUp({ItemStack::Money(50)});
    world.Frames(5);
    EXPECT_EQ(reports, 1);
    ASSERT_TRUE(screen->visible());
    EXPECT_EQ(screen->level->text()->Text(), "2");
    ASSERT_EQ(Rewards().size(), 1u);
    EXPECT_TRUE(Rewards()[0].EqualWithAmount(ItemStack::Money(50)));
    // At level 2 with 300 experience the next level is already paid for, so this notice would be
    // reason enough for a second request; the open screen has to hold it back.
    profile.inventory.NotifyChanges();
    world.Frames(20);
    EXPECT_EQ(LevelUps().size(), 1u) << "no second flow while the first screen is open";

    screen->Close();
    world.Frames(20);
    ASSERT_EQ(LevelUps().size(), 2u);
    AnswerLevelUp({ItemStack::Cash(2), ItemStack::Money(70)});
    world.Frames(5);
    EXPECT_EQ(reports, 2);
    ASSERT_TRUE(screen->visible());
    EXPECT_EQ(screen->level->text()->Text(), "3");
    EXPECT_EQ(Rewards().size(), 2u);
    screen->Close();
    world.Frames(20);
    EXPECT_EQ(LevelUps().size(), 2u) << "no level pending";
    EXPECT_FALSE(screen->visible());
}

TEST_F(LvlUpScreenTest, AFailedRequestOpensNoScreenAndKeepsTheLevel) {
    profile.inventory.level = 1;
    EarnLevels(1);
    world.Frames(5);
    ASSERT_EQ(sender->pending.size(), 1u);
    Refuse("Not enough experience");
    world.Frames(5);
    EXPECT_FALSE(screen->visible());
    EXPECT_EQ(profile.inventory.level, 1);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(world.controller->locked());
    // The level stays available, so the queue may ask again: stop the queue, then refuse what it
    // sent, so no flow waits on an answer when the world goes.
    AutoScreens::ResetAll();
    // The bound of four makes the test end with a failed expectation, and not run forever, if
    // requests keep coming.
    for (int i = 0; i < 4 && !sender->pending.empty(); ++i) {
        Refuse("Not enough experience");
        world.Frames(2);
    }
    EXPECT_TRUE(sender->pending.empty());
}

// The unlock list of a level over a small catalogue: which entries show, in which order, with
// which hint and whether they carry the new plate; the caption shows only over a list.
TEST_F(LvlUpScreenTest, TheUnlockListOfALevelNamesWhatBecameAvailable) {
    // Builds a decoration with one shop instance per given level, in that order. The first
    // instance makes the entry new, a later one lists it again without the plate: {1, 3} shows as
    // "shop+new" at level 1 and as "shop" at level 3.
    const auto entity = [](std::int32_t id, std::vector<std::int32_t> levels) {
        auto config = MakeItem<configs::PlayerDecorData>(id, "decor" + std::to_string(id));
        auto shop = std::make_shared<configs::PlayerEntityShopConfig>();
        for (std::int32_t level : levels) shop->instances.push_back({level, {}});
        SetLoadedField<configs::PlayerEntityData>(*config, "shopConfig", shop);
        config->icon = std::make_shared<Icon>();
        return config;
    };
    const auto fresh = entity(0x3001, {3, 4});
    const auto further = entity(0x3002, {1, 3});
    const auto later = entity(0x3003, {5});
    auto shop = MakeItem<configs::ShopContent>(0x6001, "Shop");
    auto page = std::make_shared<configs::ShopPage>();
    page->content = {fresh, further, later};
    shop->pages = {page};
    auto cloth = MakeItem<configs::ClothingData>(0x5001, "hat");
    cloth->requrieLevel = 3;
    const auto recipe = [](std::int32_t fileId, std::int32_t level, std::shared_ptr<configs::GameEventData> event = nullptr) {
        auto made = configs::testing::MakeComponent<configs::RecipeData>(fileId, "recipe");
        made->level = level;
        made->gameEvent = std::move(event);
        made->icon = std::make_shared<Icon>();
        return made;
    };
    auto event = MakeItem<configs::GameEventData>(0x7001, "fair");
    auto crops = MakeItem<configs::RecipeCollection>(0x4001, "crops");
    crops->elements = {recipe(1, 3), recipe(2, 3, event), recipe(3, 2)};
    auto field = MakeItem<configs::FarmBuildingData>(0x4002, "field");
    SetLoadedField<configs::RecipesBuildingData>(*field, "recipes", crops);
    auto products = MakeItem<configs::RecipeCollection>(0x4003, "products");
    products->elements = {recipe(1, 3)};
    auto workshop = MakeItem<configs::CraftBuildingData>(0x4004, "workshop");
    SetLoadedField<configs::RecipesBuildingData>(*workshop, "recipes", products);
    configs::testing::LoadedConfigs loaded({fresh, further, later, shop, cloth, event, crops, field, products, workshop});

    // Farm and craft hints are parameter strings, compared by their source key; shop and cloth
    // hints are plain keys. Anything else becomes "?", which no expected list contains, so an
    // unknown hint fails the comparison.
    const auto kind = [](const korv::localization::LStringPtr& text) -> std::string {
        using Param = korv::localization::LParamString<korv::localization::LStringPtr>;
        if (const auto* param = dynamic_cast<const Param*>(text.get())) {
            return param->source().SameKey(LvlUpScreen::FarmHintText) ? "farm" : param->source().SameKey(LvlUpScreen::CraftHintText) ? "craft" : "?";
        }
        if (const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(text.get())) {
            return key->SameKey(LvlUpScreen::ShopHintText) ? "shop" : key->SameKey(LvlUpScreen::ClothHintText) ? "cloth" : "?";
        }
        return "?";
    };
    struct Case {
        std::int32_t level;
        std::string listed;
    };
    // Each entry as "<hint kind>[+new]".
    const std::vector<Case> cases = {
        {3, "shop+new shop cloth+new farm+new craft+new"},  // the event's crop never shows
        {1, "shop+new"},
        {2, "farm+new"},
        {6, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The level is set without a change notice and the screen is shown with no rewards, so the
        // list is examined apart from the request flow. Level 2 finds just the crop with file id
        // 3; level 6 finds nothing and so covers the hidden caption.
        profile.inventory.level = c.level;
        (void)LvlUpScreen::Show({});
        world.Frames(5);
        ASSERT_TRUE(screen->visible());
        std::string listed;
        for (UnlockItem* item : screen->unlocks.Elements()) {
            listed += (listed.empty() ? "" : " ") + kind(item->description) + (item->newPlate->ActiveSelf() ? "+new" : "");
        }
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(screen->newStuffText->ActiveSelf(), !c.listed.empty());
        screen->Close();
        world.Frames(20);
    }
    // The same list without the screen: two shop entries, the hat, the crop and the workshop's
    // product. Index 3 is therefore the first crop, and the pointer comparison proves that the
    // icon is that recipe's own, since each recipe got a separate Icon object.
    const std::vector<LevelUnlock> atThree = LvlUpScreen::Unlocks(3);
    ASSERT_EQ(atThree.size(), 5u);
    EXPECT_EQ(std::get<0>(atThree[0]), fresh->icon);
    EXPECT_EQ(std::get<0>(atThree[3]), crops->elements[0]->icon);
}

}  // namespace
}  // namespace tamrows::client::testing

namespace tamrows::client::testing {
namespace {

// The reflection start-up runs the screen's static set-up, which registers the level-up check.
TEST(LvlUpScreenRegistration, TheReflectionStartUpRegistersTheLevelUpCheck) {
    // No fixture runs here, so the lists are cleared by hand; an entry left in them would spoil
    // the exact counts of one. The start-up is then the sole source of the check, which has to be
    // tied to Inventory.
    AutoScreens::ResetAll();
    RegisterHomeScreenLibrary();
    korv::ReflectionInitialization::Initialize();
    EXPECT_EQ(AutoScreens::PermanentAutoScreenList.size(), 1u);
    ASSERT_EQ(AutoScreens::Modules.size(), 1u);
    EXPECT_EQ(AutoScreens::Modules[0].type, std::type_index(typeid(Inventory)));
    AutoScreens::ResetAll();
}

}  // namespace
}  // namespace tamrows::client::testing
