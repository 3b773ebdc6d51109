#include "client/features/tutorials/configs/clothing_scenarios.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/characters/clothing/character_editor_screen.h"
#include "client/characters/clothing/character_services.h"
#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_set_screen.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/features/tutorials/scenarios/tests/support/building_scenario_world.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/gui/core/message_box_popup.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/runtime/shared_initialization.h"

namespace tamrows::client::testing {
namespace {

using Result = TutorialSystem::Result;
using engine::core::SceneObject;
using engine::math::Vector2;

constexpr Vector2 kCentre{960, 540};

// The parts the test leaves out of the craft screen.
struct Without {
    bool shopButton = false;
};

// The scenario world with the atelier (object 4, at the screen centre) whose tap opens the craft
// screen (its list of cells, the craft, shop and sets parts; the player runs no clothing set, so
// the sets group stays hidden and no clothing is listed) and the sketch shop with its timer.
class AtelierWorld : public BuildingScenarioWorld {
public:
    explicit AtelierWorld(Without without = {}) {
        profile.Add(roleplaying);
        roleplaying.character = std::make_shared<configs::AvatarBody>(configs::AvatarBody::Gender::Female,
                                                                      configs::AvatarBody::Modification::White);
        craft = &Screen<ClothingCraftScreen>("ClothingCraftScreen", [this, without](ClothingCraftScreen& s, SceneObject& o) {
            SceneObject& cells = Part(o, "List");
            SceneObject& cell = ButtonPart(cells, "Cell", {});
            auto& view = AddRead<ClothingCraftElementView>(cell);
            view.locked = &Part(cell, "Locked");
            view.excMark = &Part(cell, "New");
            view.active = &Part(cell, "Frame");
            s.list.view = &view;
            s.craftButton = ButtonPart(o, "Craft", {0, -400}).Get<engine::ui::Button>();
            if (!without.shopButton) s.shopButton = &ButtonPart(o, "Shop", {600, -400});
            // The sets group is its own button.
            s.setsGroup = &ButtonPart(o, "Sets", {-600, -400});
            s.setsButton = s.setsGroup;
        });
        shop = &Screen<ClothingShopScreen>("ClothingShopScreen", [this](ClothingShopScreen& s, SceneObject& o) {
            s.timer = &Part(o, "Timer", {0, 400}).Add<LText>();
            SceneObject& entries = Part(o, "Patterns", {0, 200});
            SceneObject& entry = Part(entries, "Pattern");
            auto& element = AddRead<ClothingShopElement>(entry);
            element.collected = &Part(entry, "Collected");
            s.shopList.view = &element;
        });
        sets = &Screen<ClothingSetScreen>("ClothingSetScreen", [this](ClothingSetScreen& s, SceneObject& o) {
            s.rewardTooltip = ButtonPart(o, "Reward", {-600, 400}).Get<engine::ui::UiRect>();
            s.timer = &Part(o, "Timer", {600, 400}).Add<LText>();
            SceneObject& entries = Part(o, "Set", {0, 200});
            SceneObject& entry = Part(entries, "Piece");
            auto& element = AddRead<ClothingSetElementView>(entry);
            element.collected = &Part(entry, "Collected");
            s.set.view = &element;
        });
        atelier = Building("Atelier", 4, kCentre, [] { (void)ClothingCraftScreen::Show(); });
    }

    // A clothing shop whose set for the player's current collection runs from 10 s ago to an hour
    // from now, its one piece not owned.
    void RunSet() {
        auto clothing = configs::testing::MakeItem<configs::ClothingData>(0x7621, "scarf");
        clothing->requirePattern = true;
        auto clothingShop = configs::testing::MakeItem<configs::ClothingShop>(0x7622, "clothing shop");
        configs::ClothingShopSet set;
        set.starts = korv::Timestamp::Now() - korv::Duration::Seconds(10);
        set.ends = korv::Timestamp::Now() + korv::Duration::Hours(1);
        set.entries.push_back({clothing, configs::ItemStack::Money(10)});
        clothingShop->shopSets.push_back(set);
        roleplaying.curCollection = set.starts;
        entities.world.configs->Reload({entities.world.home, entities.world.lagoon, clothing, clothingShop});
    }

    modules::Roleplaying roleplaying;
    ClothingCraftScreen* craft = nullptr;
    ClothingShopScreen* shop = nullptr;
    ClothingSetScreen* sets = nullptr;
    configs::SceneIdRef atelier;
};

template <class T>
std::shared_ptr<T> AtAtelier(const AtelierWorld& w, const char* name) {
    auto scenario = BuildingScenarioWorld::Scenario<T>(name);
    scenario->atelier = w.atelier;
    return scenario;
}

// "ClothesCraftTutorial with clothingToCraft not in the craft list: only the atelier tap and the
// welcome text are shown, then the tutorial ends as finished."
TEST(ClothingScenarios, TheCraftTourOfAClothingNotListedEndsAfterTheWelcome) {
    AtelierWorld w;
    auto scenario = AtAtelier<ClothesCraftTutorial>(w, "ClothesCraft");
    scenario->clothingToCraft = configs::testing::MakeItem<configs::ClothingData>(0x7620, "dress");
    const korv::Task<Result> run = w.Run(scenario);
    w.TapBuilding(w.atelier);
    w.Frames(30);
    ASSERT_TRUE(w.craft->visible()) << "the forced tap opened the craft screen";
    ASSERT_FALSE(run.IsCompleted());
    EXPECT_TRUE(w.layer->textActive()) << "the welcome";
    EXPECT_EQ(w.layer->arrowTarget(), nullptr) << "a tap anywhere goes on";
    w.TapUi(w.craft->Owner());
    w.Frames(3);
    ASSERT_TRUE(run.IsCompleted()) << "no cell to point at";
    EXPECT_EQ(run.GetResult(), Result::Finished);
    EXPECT_TRUE(w.craft->visible()) << "the craft screen stays open";
}

// The craft tour of a listed clothing: the cell selected, the craft sent through the module's
// rule, the message box confirmed, and the avatar editor opened with the new piece.
TEST(ClothingScenarios, TheCraftTourSewsTheListedClothingAndTriesItOn) {
    AtelierWorld w;
    // The price check tells its own flow by the initialisation id.
    if (korv::SharedInitialization::initId() == 0) korv::SharedInitialization::DispatchInitializationEvent();
    w.sender->runLocally = true;
    auto dress = configs::testing::MakeItem<configs::ClothingData>(0x7620, "dress");
    dress->requirePattern = true;
    w.roleplaying.patterns = {dress};
    w.entities.world.configs->Reload({w.entities.world.home, w.entities.world.lagoon, dress});
    System<ClothesSystem>::CreateSystem();
    ClothesSystem::Instance()->Init();
    MessageBoxPopup& box = w.Screen<MessageBoxPopup>("MessageBox", [&w](MessageBoxPopup& b, SceneObject& o) {
        b.header = &w.Part(o, "Header", {0, 300}).Add<LText>();
        b.text = &w.Part(o, "Text").Add<LText>();
        b.okText = &w.Part(o, "Ok text", {-800, 300}).Add<LText>();
        b.cancelText = &w.Part(o, "Cancel text", {800, 300}).Add<LText>();
        b.okButton = &w.ButtonPart(o, "Ok", {-300, -300});
        b.cancelButton = &w.ButtonPart(o, "Cancel", {300, -300});
    });
    CharacterEditorScreen& editor =
        w.Screen<CharacterEditorScreen>("CharacterEditorScreen", [](CharacterEditorScreen&, SceneObject&) {});
    std::vector<std::shared_ptr<configs::ClothingData>> equipped;
    CharacterServices::Current().showCharacterEditor = [&equipped](std::shared_ptr<configs::ClothingData> equip) {
        equipped.push_back(equip);
        (void)CharacterEditorScreen::Show(false, std::move(equip));
        return korv::Task<void>::Completed();
    };
    auto scenario = AtAtelier<ClothesCraftTutorial>(w, "ClothesCraft");
    scenario->clothingToCraft = dress;

    const korv::Task<Result> run = w.Run(scenario);
    w.TapBuilding(w.atelier);
    w.Frames(30);
    ASSERT_TRUE(w.craft->visible());
    w.TapUi(w.craft->Owner());
    const std::vector<ClothingCraftElementView*> cells = w.Spread(w.craft->list.Elements(), "Cell");
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_EQ(w.layer->arrowTarget(), &cells[0]->Owner()) << "the dress's cell";
    w.TapUi(cells[0]->Owner());
    EXPECT_TRUE(cells[0]->selected()) << "the click reached the cell";
    EXPECT_EQ(w.layer->arrowTarget(), nullptr) << "where sewing supplies come from";
    w.TapUi(w.craft->Owner());
    ASSERT_EQ(w.layer->arrowTarget(), &w.craft->craftButton.Get()->Owner());
    w.TapUi(w.craft->craftButton.Get()->Owner());
    w.Frames(30);
    EXPECT_EQ(w.entities.world.Sent<modules::Roleplaying::CraftClothes>().size(), 1u);
    ASSERT_TRUE(box.visible()) << "the box of the answered craft";
    ASSERT_EQ(w.layer->arrowTarget(), box.okButton.Get());
    w.TapUi(*box.okButton.Get());
    w.Frames(60);
    ASSERT_EQ(equipped.size(), 1u);
    EXPECT_EQ(equipped[0], dress) << "the editor puts the new piece on";
    ASSERT_TRUE(editor.visible());
    EXPECT_TRUE(w.layer->textActive()) << "the compliment";
    ASSERT_FALSE(run.IsCompleted());
    w.TapUi(editor.Owner());
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    CharacterServices::Reset();
    ClothesSystem::Instance()->Dispose();
}

// "ClothesShopTutorial for a player whose craft screen shows no sets group: the tutorial ends right
// after closing the sketch shop."
TEST(ClothingScenarios, TheShopTourWithoutASetsGroupEndsWithTheShopClosed) {
    AtelierWorld w;
    const korv::Task<Result> run = w.Run(AtAtelier<ClothesShopTutorial>(w, "ClothesShop"));
    w.TapBuilding(w.atelier);
    w.Frames(30);
    ASSERT_TRUE(w.craft->visible());
    ASSERT_EQ(w.layer->arrowTarget(), w.craft->shopButton.Get()) << "the shop button";
    w.TapUi(*w.craft->shopButton.Get());
    w.Frames(30);
    ASSERT_TRUE(w.shop->visible()) << "the click reached the shop button";
    EXPECT_TRUE(w.layer->textActive()) << "the shop's first text";
    w.TapUi(w.shop->Owner());
    EXPECT_EQ(w.layer->arrowTarget(), &w.shop->timer.Get()->Owner()) << "the refresh timer";
    EXPECT_FALSE(run.IsCompleted());
    w.TapUi(w.shop->Owner());
    w.Frames(60);
    EXPECT_FALSE(w.shop->visible()) << "the tutorial closed the shop";
    ASSERT_TRUE(run.IsCompleted()) << "no sets group: nothing more";
    EXPECT_EQ(run.GetResult(), Result::Finished);
    EXPECT_TRUE(w.craft->visible());
}

// "ClothesShopTutorial does not start while the clothing shop has no active set; it starts once a
// set for the player's current collection is active." With the set running the craft screen shows
// its sets group, and the tour goes on to the sets screen's reward and timer.
TEST(ClothingScenarios, WithASetRunningTheShopTourStartsAndEndsOnTheSetsScreen) {
    AtelierWorld w;
    auto scenario = AtAtelier<ClothesShopTutorial>(w, "ClothesShop");
    EXPECT_FALSE(scenario->Check()) << "no active set";
    w.RunSet();
    ASSERT_TRUE(scenario->Check()) << "the set of the player's current collection";

    const korv::Task<Result> run = w.Run(scenario);
    w.TapBuilding(w.atelier);
    w.Frames(30);
    ASSERT_EQ(w.layer->arrowTarget(), w.craft->shopButton.Get());
    w.TapUi(*w.craft->shopButton.Get());
    w.Frames(30);
    ASSERT_TRUE(w.shop->visible());
    w.TapUi(w.shop->Owner());
    w.TapUi(w.shop->Owner());
    w.Frames(60);
    EXPECT_FALSE(w.shop->visible());
    ASSERT_FALSE(run.IsCompleted()) << "the sets group is shown";
    ASSERT_EQ(w.layer->arrowTarget(), w.craft->setsGroup.Get()) << "the sets group, once the craft screen is on top again";
    w.TapUi(*w.craft->setsGroup.Get());
    w.Frames(30);
    ASSERT_TRUE(w.sets->visible()) << "the click opened the sets screen";
    EXPECT_TRUE(w.layer->textActive());
    w.TapUi(w.sets->Owner());
    ASSERT_EQ(w.layer->arrowTarget(), &w.sets->rewardTooltip.Get()->Owner()) << "the set's reward";
    w.TapUi(w.sets->rewardTooltip.Get()->Owner());
    EXPECT_EQ(w.layer->arrowTarget(), &w.sets->timer.Get()->Owner()) << "the set's timer";
    ASSERT_FALSE(run.IsCompleted());
    w.TapUi(w.sets->Owner());
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Finished);
    EXPECT_TRUE(w.sets->visible()) << "the sets screen stays open";
}

// A craft screen lacking the element a step points at fails the tour by a named error at once,
// not after the pointer's activity wait.
TEST(ClothingScenarios, AMissingShopButtonFailsTheShopTourByError) {
    AtelierWorld w(Without{.shopButton = true});
    const korv::Task<Result> run = w.Run(AtAtelier<ClothesShopTutorial>(w, "ClothesShop"));
    w.TapBuilding(w.atelier);
    w.Frames(5);
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_EQ(run.GetResult(), Result::Failed);
}

// An atelier that does not resolve on the loaded scene ends either tour with nothing shown.
TEST(ClothingScenarios, AnUnresolvedAtelierEndsBothToursAtOnce) {
    AtelierWorld w;
    const configs::SceneIdRef missing(w.entities.world.lagoon, 99);
    for (const std::shared_ptr<TutorialScenario>& scenario :
         std::vector<std::shared_ptr<TutorialScenario>>{AtAtelier<ClothesCraftTutorial>(w, "ClothesCraft"),
                                                        AtAtelier<ClothesShopTutorial>(w, "ClothesShop")}) {
        if (auto* craft = dynamic_cast<ClothesCraftTutorial*>(scenario.get())) craft->atelier = missing;
        if (auto* shop = dynamic_cast<ClothesShopTutorial*>(scenario.get())) shop->atelier = missing;
        const korv::Task<Result> run = w.Run(scenario);
        w.Frames(3);
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.GetResult(), Result::Finished);
        EXPECT_FALSE(w.craft->visible());
    }
}

// The texts are keyed "Tutorial." + class + "." + field name over their source texts; the craft
// tour's Text7 is a story key.
TEST(ClothingScenarios, TheStaticTextsAreKeyedByFieldName) {
    korv::localization::StaticLocalization::LocalizeStaticKeys(ClothesCraftTutorial::KeyClass());
    korv::localization::StaticLocalization::LocalizeStaticKeys(ClothesShopTutorial::KeyClass());
    EXPECT_EQ(ClothesCraftTutorial::Text1.key(), "Tutorial.ClothesCraftTutorial.Text1");
    EXPECT_EQ(ClothesCraftTutorial::Text7->key(), "Tutorial.ClothesCraftTutorial.Text7");
    EXPECT_EQ(ClothesCraftTutorial::Text7->placeholder(), "[name], тебе идёт!");
    EXPECT_EQ(ClothesShopTutorial::Text7.key(), "Tutorial.ClothesShopTutorial.Text7");
    EXPECT_EQ(ClothesShopTutorial::Text7.placeholder(), "Про таймер");
}

}  // namespace
}  // namespace tamrows::client::testing
