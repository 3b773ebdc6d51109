/*
 * Runs the tailor screen against local game modules and checks its list, the part for the selected
 * clothing, crafting, the marks on new patterns, the tooltips of locked cells and the tailor's
 * availability. The fixture builds the world and the screen; a test then makes clothes, fills the
 * patterns, the wardrobe and the shop sets, calls Start to load the configs and create the clothes
 * system, and usually Open to show the screen. Clicks and requests finish over the following
 * frames, so checks on their results come after w.Frames. Local storage, the character services
 * and the loaded UI elements are static state, which the fixture resets; tests with a case table
 * therefore build a new fixture inside their loop.
 */
#include "client/characters/clothing/clothing_craft_screen.h"

#include <bson/bson.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/avatar/player_avatar.h"
#include "client/characters/clothing/character_services.h"
#include "client/characters/clothing/clothes_system.h"
#include "client/characters/clothing/tests/support/screen_parts.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/user_global.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/home/player_map.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client {
namespace {

using configs::ClothingData;
using configs::ClothingGroupType;
using engine::core::SceneObject;

// The obstacle world over local play with the Roleplaying module (a female avatar at level 10), a
// clothing shop, the tailor screen built as its scene file is (a list of cells, group tabs for
// every group, shirts and hats, the take-on button), a message box and the text tooltip. The test
// makes the clothes, then Start loads them and creates the clothes system.
struct TailorWorld {
    TailorWorld() {
        // The set of seen patterns lives in local storage. Starting from an empty store makes the
        // screen build that set from this test's own patterns, not from ids left by an earlier
        // test.
        LocalStorage::Clear();
        // The test process never dispatches the shared initialisation, whose count (0) would read
        // as a shortage check already in progress and refuse every price.
        UserGlobal::EnsureEnoughInProgress = -1;
        w.profile.Add(roleplaying);
        // The avatar's gender matters to the list: a clothing restricted to male avatars is
        // filtered out for this one.
        roleplaying.character =
            std::make_shared<configs::AvatarBody>(configs::AvatarBody::Gender::Female, configs::AvatarBody::Modification::White);
        // Required levels in the tests are measured against this 10: a clothing that needs level 5
        // meets its requirement, one that needs 20 does not.
        w.profile.inventory.level = 10;
        shop = configs::testing::MakeItem<configs::ClothingShop>(0xC10, "clothing shop");
        BuildScreen();
        box = &testing::LoadedMessageBox(table());
        testing::LoadedTextTooltip(table());
        // Tooltips stay open while they hold the pointer selection.
        SceneObject& events = table().Create("Events");
        events.Add<engine::ui::PointerEvents>();
        events.Add<InputModuleWithTutorial>();
        // A recorder takes the editor's place. It returns an already completed task, so a flow
        // that awaits the editor goes on at once, and the tests read editorOpened to see what was
        // to be put on. The lambda holds this, so it must not outlive the fixture.
        CharacterServices::Current().showCharacterEditor = [this](std::shared_ptr<ClothingData> equip) {
            editorOpened.push_back({false, std::move(equip)});
            return korv::Task<void>::Completed();
        };
    }
    // The body runs before the members are destroyed, so the static registry lets go of the
    // tooltip while the object table that holds it still exists. Resetting the services also drops
    // the editor lambda, which points to this fixture.
    ~TailorWorld() {
        GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
        CharacterServices::Reset();
        UserGlobal::EnsureEnoughInProgress = 0;
        LocalStorage::Unload();
    }

    // A pattern clothing `name` of the group, made from its pattern for 50 money.
    std::shared_ptr<ClothingData> Clothing(std::int32_t id, const std::string& name, ClothingGroupType group = ClothingGroupType::Shirt) {
        // The id fixes the place in catalogue order and the name is what Listed returns, so tests
        // pick the two apart when they need to tell one order from another.
        auto clothing = configs::testing::MakeItem<ClothingData>(id, name);
        clothing->requirePattern = true;
        clothing->clothingType = group;
        // The craft tests count on this price: with 100 money it is covered and 50 remain, with 10
        // it is refused.
        clothing->craftPrice = {configs::ItemStack::Money(50)};
        // Start loads what has been collected here, so a clothing has to be made before Start to
        // be in the configs.
        items.push_back(clothing);
        return clothing;
    }
    // A pattern-shop set selling the clothes from now plus `from` to now plus `to`.
    void ShopSet(std::int32_t from, std::int32_t to, const std::vector<std::shared_ptr<ClothingData>>& clothes) {
        // Both offsets are in seconds and are taken from the profile's time at this call. With -60
        // and 10 the sale began a minute ago and has ten seconds left.
        testing::AddShopSet(*shop, w.profile.now, from, to, clothes);
    }
    // Call it once the clothes and shop sets are made and before Open. The configs are reloaded
    // first and the clothes system is created and initialised after that, so it starts from the
    // loaded clothes.
    void Start() {
        std::vector<std::shared_ptr<korv::GameItemBase>> all{w.entities.world.home, w.entities.world.lagoon, shop};
        all.insert(all.end(), items.begin(), items.end());
        w.entities.world.configs->Reload(all);
        System<ClothesSystem>::CreateSystem();
        ClothesSystem::Instance()->Init();
    }
    // Starts showing the screen without waiting for the result, then runs frames until the opening
    // is over. Start must have run before, since the screen works with the clothes system.
    ClothingCraftScreen& Open() {
        (void)ClothingCraftScreen::Show();
        // The mannequin fades in with the screen.
        w.Frames(60);
        // An EXPECT and not an ASSERT, because a gtest ASSERT needs a function that returns void
        // and this one returns the screen.
        EXPECT_TRUE(screen->IsFullyOpened());
        return *screen;
    }
    // The listed clothes' names in order.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        // Takes the cells in display order, so a comparison with the result checks filtering and
        // sorting together.
        for (ClothingCraftElementView* cell : screen->list.Elements()) names.push_back(cell->data->sheetName());
        return names;
    }
    // Gives null for a clothing that is not listed now. Cells are reused when the list is
    // refilled, so a pointer kept across a group change can end up showing another clothing; look
    // the cell up again after each refill.
    ClothingCraftElementView* CellOf(const std::shared_ptr<ClothingData>& clothing) const {
        return screen->list.Find([&](ClothingCraftElementView& cell) { return cell.data == clothing; });
    }
    // The tab of group None stands for the whole list, without a group filter.
    ClothingGroupView* Tab(ClothingGroupType group) const {
        return screen->groupList.Find([&](ClothingGroupView& tab) { return tab.group == group; });
    }
    // The open text tooltip, or null.
    // The open text tooltip (a copy under the top of the screen's hierarchy), or null.
    TextTooltip* OpenTooltip() const {
        // Climbs to the object without a parent and searches down from there, since a search from
        // the screen's own object would not reach a tooltip placed beside it.
        SceneObject* top = &screen->Owner();
        while (top->Parent() != nullptr) top = top->Parent();
        return top->FindInChildren<TextTooltip>(false);
    }
    bool BoxOpen() const { return box->visible(); }
    static std::string TextOf(const engine::core::ObjectRef<LText>& label) {
        return label->text() ? label->text()->Text().value_or("") : "<none>";
    }
    // The source text of the key a label shows.
    static std::string KeyOf(const engine::core::ObjectRef<LText>& label) {
        const korv::localization::ILkey* key = label->text() ? label->text()->keySource() : nullptr;
        return key != nullptr ? key->debugValue() : "<none>";
    }

    // Members are constructed in the order written here. The world comes first because the clock
    // below is built from its profile, and it is destroyed last because screen and box point to
    // objects in its table.
    testing::ObstacleWorld w;
    testing::TestGameClock clock{w.profile, w.profile.now};
    modules::Roleplaying roleplaying;
    std::shared_ptr<configs::ClothingShop> shop;
    // What Start loads beside the home, the lagoon and the shop. Clothing fills it, and a test may
    // also assign other configs to it directly.
    std::vector<std::shared_ptr<korv::GameItemBase>> items;
    // Set by BuildScreen. The object table in w owns the screen, so this pointer must not be
    // deleted.
    ClothingCraftScreen* screen = nullptr;
    MessageBoxPopup* box = nullptr;
    // One recorded call of the character editor; equip is the clothing it was asked to put on.
    struct EditorOpening {
        bool initial;
        std::shared_ptr<ClothingData> equip;
    };
    std::vector<EditorOpening> editorOpened;

private:
    engine::core::ObjectTable& table() { return w.entities.world.table(); }
    // Creates by hand the objects a scene file would supply and connects them to the screen's
    // fields. A list gets one cell, tab or price as its view and still shows as many elements as
    // it has data. When the screen gains a field it reads while opening, that field has to be
    // connected here as well.
    void BuildScreen() {
        screen = &testing::LoadedScreen<ClothingCraftScreen>(table(), "ClothingCraftScreen", [this](ClothingCraftScreen& s, SceneObject& root) {
            SceneObject& cells = table().Create("List", &root);
            SceneObject& cellObject = table().Create("Cell", &cells);
            cellObject.Add<engine::ui::UiRect>();
            auto& cell = cellObject.Add<ClothingCraftElementView>();
            cellObject.Add<engine::ui::Button>();
            cell.locked = &table().Create("Locked", &cellObject);
            cell.excMark = &table().Create("New", &cellObject);
            cell.active = &table().Create("Frame", &cellObject);
            cell.crafted = &table().Create("Crafted", &cellObject);
            cell.timer = &table().Create("Timer", &cellObject).Add<LText>();
            s.list.view = &cell;
            SceneObject& tabs = table().Create("Tabs", &root);
            SceneObject& tabObject = table().Create("Tab", &tabs);
            auto& tab = tabObject.Add<ClothingGroupView>();
            tabObject.Add<engine::ui::Button>();
            tab.notification = &table().Create("Badge", &tabObject);
            s.groupList.view = &tab;
            // These are the groups whose tabs the tests can look up. A test for another group has
            // to add it here first.
            s.clothingGroupList = {ClothingGroupType::None, ClothingGroupType::Shirt, ClothingGroupType::Hat};
            s.takeOnButton = &table().Create("Take on", &root);
            s.takeOnButton->Add<engine::ui::Button>();
            s.craftGroup = &table().Create("Craft", &root);
            s.noCraftGroup = &table().Create("No craft", &root);
            s.craftButton = &table().Create("Craft button", &root).Add<engine::ui::Button>();
            s.clothingName = &table().Create("Name", &root).Add<LText>();
            SceneObject& prices = table().Create("Prices", &root);
            SceneObject& priceObject = table().Create("Price", &prices);
            auto& price = priceObject.Add<ItemStackView>();
            price.count = &table().Create("Count", &priceObject).Add<LText>();
            s.craftPrice.view = &price;
            SceneObject& moneyObject = table().Create("Money", &root);
            // The money part of a price has its own view outside the price list, so the two are
            // checked separately.
            s.craftPriceMoney = &moneyObject.Add<ItemStackView>();
            s.craftPriceMoney->count = &table().Create("Count", &moneyObject).Add<LText>();
            // The mannequin as the loaded avatar template shows it.
            SceneObject& mannequin = table().Create("Mannequin", &root);
            auto& view = mannequin.Add<UIBlueprintView>();
            SceneObject& shown = table().Create("Avatar", &mannequin);
            shown.Add<PlayerAvatar>();
            view.view = &shown;
            s.avatarView = &view;
        });
    }
};

// One setup and the exact list expected from it, from the first cell to the last.
struct ListCase {
    const char* name;
    // Runs before Start, so that the clothes it makes are loaded and the shop sets it adds are in
    // place when the clothes system is created.
    std::function<void(TailorWorld&)> setup;
    // Seconds the clock moves after the tailor opened; the list is then rebuilt (all groups).
    std::int32_t advance;
    std::vector<std::string> listed;
};

TEST(ClothingCraftScreenTest, TheListRanksFiltersAndOrders) {
    const std::vector<ListCase> cases = {
        {"an offered clothing comes first while its offer runs",
         [](TailorWorld& t) {
             // With advance 0 the clock stays where the set was made, ten seconds before its end,
             // so the offer still runs when the list is filled.
             t.roleplaying.patterns = {t.Clothing(0xC01, "Owned")};
             t.ShopSet(-60, 10, {t.Clothing(0xC02, "Offered")});
         },
         0,
         {"Offered", "Owned"}},
        {"a Teasing clothing whose offer ended a moment ago is left out",
         [](TailorWorld& t) {
             t.roleplaying.patterns = {t.Clothing(0xC01, "Owned")};
             // The same sale as in the case before, but the clock then moves 11 seconds against
             // the 10 left, so the offer is over by one second at the refill.
             t.ShopSet(-60, 10, {t.Clothing(0xC02, "Offered")});
         },
         11,
         {"Owned"}},
        {"owned patterns of equal rank: the later in the status map first, premium before them",
         [](TailorWorld& t) {
             auto first = t.Clothing(0xC01, "A first");
             auto premium = t.Clothing(0xC02, "B premium");
             premium->premium = true;
             auto second = t.Clothing(0xC03, "C second");
             // Names, ids and this vector all run A, B, C, while the expected list is B, C, A.
             // Sorting by name or by id would fail: premium goes first, and of the remaining two
             // the later one leads.
             t.roleplaying.patterns = {first, premium, second};
         },
         0,
         {"B premium", "C second", "A first"}},
        {"equal rank and key (two AutoUnlock) fall back to name order, crafted clothes last",
         [](TailorWorld& t) {
             // The crafted clothing has the lowest id and is still expected last, so its status
             // outweighs its place in the catalogue.
             auto crafted = t.Clothing(0xC01, "Crafted");
             t.roleplaying.wardrobe = {crafted};
             // Zeta has the lower id and Alpha is expected first, which catalogue order could not
             // produce. The required level of 20 is above the avatar's 10, so neither has been
             // unlocked yet.
             for (auto [id, name] : {std::pair{0xC02, "Zeta"}, std::pair{0xC03, "Alpha"}}) {
                 auto locked = t.Clothing(id, name);
                 locked->autoUnlock = true;
                 locked->requrieLevel = 20;
             }
         },
         0,
         {"Alpha", "Zeta", "Crafted"}},
        {"a male-only clothing is not listed for a female avatar, whatever its status",
         [](TailorWorld& t) {
             auto pattern = t.Clothing(0xC01, "Male pattern");
             auto crafted = t.Clothing(0xC02, "Male crafted");
             auto offered = t.Clothing(0xC03, "Male offered");
             // One clothing for each way onto the list: by pattern, crafted and on offer. The
             // unrestricted pattern added below shows that the list is filtered and not merely
             // empty.
             for (const auto& clothing : {pattern, crafted, offered}) clothing->genderRestriction = configs::AvatarBody::Gender::Male;
             t.roleplaying.patterns = {pattern, t.Clothing(0xC04, "Any pattern")};
             t.roleplaying.wardrobe = {crafted};
             t.ShopSet(-60, 3600, {offered});
         },
         0,
         {"Any pattern"}},
        {"a clothing without a pattern is listed only with the HasPattern status",
         [](TailorWorld& t) {
             auto plain = t.Clothing(0xC01, "Plain");
             // Without a required pattern, being in the wardrobe does not bring this clothing onto
             // the list, although a crafted pattern clothing is listed in the case on equal ranks.
             plain->requirePattern = false;
             t.roleplaying.wardrobe = {plain};
             t.roleplaying.patterns = {t.Clothing(0xC02, "Pattern")};
         },
         0,
         {"Pattern"}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        TailorWorld t;
        c.setup(t);
        t.Start();
        t.Open();
        if (c.advance != 0) {
            t.clock.Advance(c.advance);
            // Selecting a group refills the list, which moving the clock does not do here. None
            // keeps the whole list, so the time is the one thing that differs from the first fill.
            t.screen->SelectClothingGroup(*t.Tab(ClothingGroupType::None));
        }
        EXPECT_EQ(t.Listed(), c.listed);
    }
}

TEST(ClothingCraftScreenTest, AGroupTabListsItsGroupAndTheSelectionFollowsTheClothing) {
    TailorWorld t;
    auto shirt = t.Clothing(0xC01, "Shirt");
    auto hat = t.Clothing(0xC02, "Hat", ClothingGroupType::Hat);
    t.roleplaying.patterns = {shirt, hat};
    t.Start();
    ClothingCraftScreen& screen = t.Open();
    // Both are owned and of equal rank, so the later one, the hat, leads. The shirt starts in the
    // second cell, which makes its move to the first one below a real change of cell.
    ASSERT_EQ(t.Listed(), (std::vector<std::string>{"Hat", "Shirt"}));
    t.CellOf(shirt)->Click();
    ASSERT_EQ(screen.selected.selected()->data, shirt);

    // The shirt moves to the first cell in its group: the selection moves with it.
    screen.SelectClothingGroup(*t.Tab(ClothingGroupType::Shirt));
    EXPECT_EQ(t.Listed(), std::vector<std::string>{"Shirt"});
    // An ASSERT, because the next two lines read through this pointer.
    ASSERT_NE(screen.selected.selected(), nullptr);
    EXPECT_EQ(screen.selected.selected()->data, shirt);
    EXPECT_TRUE(screen.selected.selected()->active->ActiveSelf());
    // Not listed in the hats: nothing stays selected, so nothing else can be crafted by mistake.
    screen.SelectClothingGroup(*t.Tab(ClothingGroupType::Hat));
    EXPECT_EQ(t.Listed(), std::vector<std::string>{"Hat"});
    EXPECT_EQ(screen.selected.selected(), nullptr);
    // The hat may now be shown by a cell that had the frame for the shirt, so a refill has to
    // switch the frame off as well.
    EXPECT_FALSE(t.CellOf(hat)->active->ActiveSelf());

    // Select of a clothing that is not listed does nothing.
    screen.Select(*shirt);
    EXPECT_EQ(screen.selected.selected(), nullptr);
    screen.Select(*hat);
    EXPECT_EQ(screen.selected.selected(), t.CellOf(hat));
}

// patternOwned and crafted are the input, craftable and takeOn the expected result. The screen's
// third state, noCraftGroup, is expected exactly when both results are false.
struct SelectedCase {
    const char* name;
    bool patternOwned;
    bool crafted;
    bool craftable;
    bool takeOn;
};

TEST(ClothingCraftScreenTest, TheSelectedPartOffersCraftingTakingOnOrNeither) {
    const std::vector<SelectedCase> cases = {
        {"an owned pattern is crafted for its price", true, false, true, false},
        {"a crafted clothing is put on", true, true, false, true},
        {"an offered clothing without its pattern offers neither", false, false, false, false},
    };
    for (const SelectedCase& c : cases) {
        SCOPED_TRACE(c.name);
        TailorWorld t;
        auto clothing = t.Clothing(0xC01, "Blouse");
        // The money comes in two stacks with another currency between them, so summing has to work
        // for stacks that are not neighbours: 30 and 20 are shown as 50, and the list keeps one
        // stack of 2 Cash.
        clothing->craftPrice = {configs::ItemStack::Money(30), configs::ItemStack::Currency(configs::CurrencyType::Cash, 2),
                                configs::ItemStack::Money(20)};
        if (c.patternOwned) t.roleplaying.patterns = {clothing};
        if (c.crafted) t.roleplaying.wardrobe = {clothing};
        // The offer is added in each case, because without it the clothing with no pattern would
        // not be listed and could not be clicked.
        t.ShopSet(-60, 3600, {clothing});
        t.Start();
        ClothingCraftScreen& screen = t.Open();
        EXPECT_TRUE(screen.noCraftGroup->ActiveSelf()) << "nothing selected at first";
        EXPECT_FALSE(screen.craftButton->interactable);
        t.CellOf(clothing)->Click();
        t.w.Frames(2);
        EXPECT_EQ(screen.craftGroup->ActiveSelf(), c.craftable);
        EXPECT_EQ(screen.craftButton->interactable, c.craftable);
        EXPECT_EQ(screen.takeOnButton->ActiveSelf(), c.takeOn);
        EXPECT_EQ(screen.noCraftGroup->ActiveSelf(), !c.craftable && !c.takeOn);
        // The name is expected in all three cases, including the one that offers neither action.
        EXPECT_EQ(TailorWorld::KeyOf(screen.clothingName), clothing->resourceName().debugValue());
        // A locked cell's click opened its source's tooltip: closed, its flow ends with the test.
        if (TextTooltip* tooltip = t.OpenTooltip()) {
            tooltip->Close();
            t.w.Frames(2);
        }
        // The price is checked for the craftable case alone; the other two do not show the craft
        // group.
        if (!c.craftable) continue;
        // The money is shown apart, summed; the other stacks in the list.
        ASSERT_EQ(screen.craftPrice.Elements().size(), 1u);
        EXPECT_EQ(screen.craftPrice.Elements()[0]->stack(), configs::ItemStack::Currency(configs::CurrencyType::Cash, 2));
        EXPECT_EQ(screen.craftPriceMoney->stack(), configs::ItemStack::Money(50));
    }
}

// The price is 50 in each case. sent is the number of craft requests expected, and requestFails
// has a meaning only when one is sent.
struct CraftCase {
    const char* name;
    std::int32_t money;
    bool requestFails;
    std::size_t sent;
    bool box;
};

TEST(ClothingCraftScreenTest, CraftingSendsTheRequestAndOffersToPutTheClothingOn) {
    const std::vector<CraftCase> cases = {
        {"the price covered: the request, then the box", 100, false, 1, true},
        {"a refused price sends nothing", 10, false, 0, false},
        {"a failed request shows no box and leaves the screen as it was", 100, true, 1, false},
    };
    for (const CraftCase& c : cases) {
        SCOPED_TRACE(c.name);
        TailorWorld t;
        auto pattern = t.Clothing(0xC01, "Blouse");
        t.roleplaying.patterns = {pattern};
        t.w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = c.money;
        t.Start();
        ClothingCraftScreen& screen = t.Open();
        t.CellOf(pattern)->Click();

        screen.CraftButtonClick();
        t.w.Frames(3);
        // At this point the request has been sent but not answered, so the test can choose below
        // how it ends.
        const auto sent = t.w.Sent<modules::Roleplaying::CraftClothes>();
        // A failed ASSERT leaves the whole test, including the cases still to come. It is needed
        // here because sent[0] is read next.
        ASSERT_EQ(sent.size(), c.sent);
        if (c.sent != 0) {
            EXPECT_EQ(sent[0]->clothes, pattern);
            if (c.requestFails) {
                // Answers with a failure without playing the request, so the wardrobe stays empty.
                // PlayNext in the other branch runs the request on the modules, which adds the
                // clothing and takes the money.
                t.w.AnswerNext(true);
            } else {
                t.w.PlayNext();
            }
            t.w.Frames(5);
        }
        EXPECT_EQ(t.BoxOpen(), c.box);
        // While the box is open the tailor need not count as fully opened; with no box it has to.
        EXPECT_TRUE(screen.IsFullyOpened() || c.box);
        ASSERT_NE(screen.selected.selected(), nullptr);
        EXPECT_EQ(screen.selected.selected()->data, pattern);
        if (!c.box) {
            // Still the tailor as it was: the pattern selected, craftable, nothing crafted.
            EXPECT_TRUE(screen.IsFullyOpened());
            EXPECT_TRUE(screen.craftGroup->ActiveSelf());
            EXPECT_FALSE(screen.takeOnButton->ActiveSelf());
            EXPECT_TRUE(t.roleplaying.wardrobe.empty());
            EXPECT_TRUE(t.editorOpened.empty());
            continue;
        }
        // Played on the modules: crafted and paid, and the selected part offers to put it on.
        EXPECT_EQ(t.roleplaying.wardrobe, (std::vector<std::shared_ptr<ClothingData>>{pattern}));
        // 100 money less the price of 50 leaves 50.
        EXPECT_EQ(t.w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count, c.money - 50);
        EXPECT_TRUE(screen.takeOnButton->ActiveSelf());
        EXPECT_FALSE(screen.craftGroup->ActiveSelf());
        EXPECT_EQ(TailorWorld::KeyOf(t.box->header), "Вы создали новую шмотку!");
        EXPECT_EQ(TailorWorld::KeyOf(t.box->text), pattern->resourceName().debugValue());
        // Trying the clothing on is the box's OK action, while the label "Ok" belongs to its
        // cancel button. CloseOk below therefore takes the path to the editor.
        EXPECT_EQ(TailorWorld::KeyOf(t.box->okText), "Примерить");
        EXPECT_EQ(TailorWorld::KeyOf(t.box->cancelText), "Ok");
        // TakeOn closes the tailor and opens the editor putting the clothing on.
        t.box->CloseOk();
        // Enough frames for the tailor to finish closing, since the editor is opened as part of
        // the same flow.
        t.w.Frames(60);
        ASSERT_EQ(t.editorOpened.size(), 1u);
        EXPECT_FALSE(t.editorOpened[0].initial);
        EXPECT_EQ(t.editorOpened[0].equip, pattern);
        EXPECT_FALSE(screen.visible()) << "the tailor closed";
    }
}

TEST(ClothingCraftScreenTest, ABoughtPatternIsNewOnceAndItsGroupHasTheBadgeUntilItIsShown) {
    TailorWorld t;
    auto owned = t.Clothing(0xC01, "Owned");
    auto bought = t.Clothing(0xC02, "Bought", ClothingGroupType::Hat);
    t.roleplaying.patterns = {owned};
    t.Start();
    // The first look counts every owned pattern as seen.
    ClothingCraftScreen& screen = t.Open();
    // The seen set is made from the patterns owned at that moment, so a player who opens the
    // tailor for the first time does not get a mark on everything they own.
    EXPECT_FALSE(t.CellOf(owned)->excMark->ActiveSelf());
    EXPECT_FALSE(ClothingCraftScreen::HasNewPatterns(-1));

    // The pattern shop sells it: owned, and no longer seen. The tailor shows the shirts meanwhile.
    screen.SelectClothingGroup(*t.Tab(ClothingGroupType::Shirt));
    t.roleplaying.patterns.push_back(bought);
    // A pattern is new when it is owned and missing from this set, so both steps are needed to
    // imitate a purchase.
    ClothingCraftScreen::patternKnownSet().Remove(bought);
    EXPECT_TRUE(ClothingCraftScreen::HasNewPatterns(static_cast<int>(ClothingGroupType::Hat)));
    EXPECT_FALSE(ClothingCraftScreen::HasNewPatterns(static_cast<int>(ClothingGroupType::Shirt)));
    ClothingGroupView* hats = t.Tab(ClothingGroupType::Hat);
    // The badge is worked out in SetData, so the test calls it again after the patterns change to
    // see the new state.
    hats->SetData(ClothingGroupType::Hat);
    EXPECT_TRUE(hats->notification->ActiveSelf());
    t.Tab(ClothingGroupType::Shirt)->SetData(ClothingGroupType::Shirt);
    EXPECT_FALSE(t.Tab(ClothingGroupType::Shirt)->notification->ActiveSelf());

    // Back from a screen above: the statuses are computed again and the hat's cell shows it new.
    screen.SelectClothingGroup(*hats);
    (void)screen.OnActivate(false);
    t.w.Frames(2);
    ASSERT_NE(t.CellOf(bought), nullptr);
    EXPECT_TRUE(t.CellOf(bought)->excMark->ActiveSelf());
    // Filling the cell adds the hat to the seen set while the mark stays on in that cell. The mark
    // is therefore still visible here although no new pattern is left.
    EXPECT_FALSE(ClothingCraftScreen::HasNewPatterns(static_cast<int>(ClothingGroupType::Hat)));
    hats->SetData(ClothingGroupType::Hat);
    EXPECT_FALSE(hats->notification->ActiveSelf());

    // Shown once: the next fill has no mark.
    screen.SelectClothingGroup(*t.Tab(ClothingGroupType::None));
    EXPECT_FALSE(t.CellOf(bought)->excMark->ActiveSelf());
    // The set now holds both the pattern owned from the start and the bought one.
    EXPECT_EQ(ClothingCraftScreen::patternKnownSet().Count(), 2);
}

TEST(ClothingCraftScreenTest, APooledCellRefilledWithAnotherNewPatternKeepsItsMark) {
    TailorWorld t;
    auto first = t.Clothing(0xC01, "First");
    auto second = t.Clothing(0xC02, "Second", ClothingGroupType::Hat);
    t.Start();
    ClothingCraftScreen& screen = t.Open();
    // Nothing was owned when the tailor opened, so the seen set was made empty and both patterns
    // count as new. Adding them before Open would have put both into the set, and no mark would
    // appear.
    t.roleplaying.patterns = {first, second};
    (void)ClothingCraftScreen::patternKnownSet();
    // Listing the shirts alone keeps the hat from being shown, so it stays out of the seen set
    // until its own tab is selected.
    screen.SelectClothingGroup(*t.Tab(ClothingGroupType::Shirt));
    (void)screen.OnActivate(false);
    t.w.Frames(2);
    ASSERT_EQ(t.Listed(), std::vector<std::string>{"First"});
    EXPECT_TRUE(t.CellOf(first)->excMark->ActiveSelf());
    // The same cell now shows the hat, which was never shown: it is new too.
    screen.SelectClothingGroup(*t.Tab(ClothingGroupType::Hat));
    ASSERT_EQ(t.Listed(), std::vector<std::string>{"Second"});
    EXPECT_TRUE(t.CellOf(second)->excMark->ActiveSelf());
}

// The avatar is at level 10, so 20 takes the branch for an unmet requirement and 5 the branch for
// a met one.
struct LockedClickCase {
    const char* name;
    std::int32_t requiredLevel;
};

TEST(ClothingCraftScreenTest, ALockedCellExplainsHowToGetTheClothing) {
    const std::vector<LockedClickCase> cases = {
        {"a requirement not met shows its text without a button", 20},
        {"a requirement met shows the source's tooltip with the go button", 5},
    };
    for (const LockedClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        TailorWorld t;
        auto offered = t.Clothing(0xC01, "Offered");
        offered->requrieLevel = c.requiredLevel;
        // The clothing is on sale but its pattern is not owned. That makes the cell locked, and
        // the running offer gives it a timer.
        t.ShopSet(-60, 3600, {offered});
        t.Start();
        ClothingCraftScreen& screen = t.Open();
        ClothingCraftElementView* cell = t.CellOf(offered);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->locked->ActiveSelf());
        EXPECT_TRUE(cell->timer->Owner().ActiveSelf()) << "the offer's time left";

        cell->Click();
        t.w.Frames(3);
        EXPECT_EQ(screen.selected.selected(), cell) << "a locked cell is selected too";
        TextTooltip* tooltip = t.OpenTooltip();
        const Requirement requirement = offered->requirement();
        // An unmet requirement goes before the source's text: the tooltip explains the requirement
        // itself and has no button to go anywhere.
        if (!requirement.met()) {
            ASSERT_NE(tooltip, nullptr);
            EXPECT_EQ(TailorWorld::TextOf(tooltip->text), requirement.ToString());
            EXPECT_FALSE(tooltip->button->ActiveSelf());
            continue;
        }
        // The expected text comes from the clothes system for the same clothing. It may be null,
        // and then no tooltip is expected at all.
        const korv::localization::LStringPtr source = ClothesSystem::Instance()->GetLockedTooltip(*offered);
        if (!source) {
            EXPECT_EQ(tooltip, nullptr) << "no source text, no tooltip";
            continue;
        }
        ASSERT_NE(tooltip, nullptr);
        EXPECT_EQ(TailorWorld::TextOf(tooltip->text), source->ToString());
        EXPECT_TRUE(tooltip->button->ActiveSelf());
        EXPECT_EQ(TailorWorld::KeyOf(tooltip->buttonText), "Перейти");
        // Dismissed without the button: the flow ends without going anywhere.
        tooltip->Close();
        t.w.Frames(3);
    }
}

TEST(ClothingCraftScreenTest, TheSeenPatternsAreStoredAsClothingIdsUnderTheTailorsKey) {
    // Set before the world is made, because the fixture's constructor already uses local storage.
    // The save below then goes to a temporary folder.
    Engine::SetFolders(std::make_shared<testing::TempFolders>());
    TailorWorld t;
    auto shirt = t.Clothing(0xC01, "Shirt");
    auto hat = t.Clothing(0xC02, "Hat", ClothingGroupType::Hat);
    t.Clothing(0xC03, "Not owned");
    // The hat is first here and the shirt has the lower id, so the order of the stored ids shows
    // which order was used: 0xC01 then 0xC02 is the catalogue's.
    t.roleplaying.patterns = {hat, shirt};
    t.Start();
    // Made on first use with the owned patterns, in catalogue order.
    EXPECT_EQ(ClothingCraftScreen::patternKnownSet().Count(), 2);
    // Writes the store to its file, so that the test can read the saved bytes without going
    // through the code that wrote them.
    LocalStorage::Save();

    std::ifstream file(LocalStorage::Path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    bson_t document;
    // The document reads the bytes in place and copies nothing, so the vector has to live as long
    // as the document and its iterators.
    ASSERT_TRUE(bson_init_static(&document, bytes.data(), bytes.size()));
    bson_iter_t entry;
    // The key is written out as a literal. Saves already on a device are found by this name, so
    // renaming it would lose the seen patterns, and this line would fail.
    ASSERT_TRUE(bson_iter_init_find(&entry, &document, "ClothingCraftScreen.KnownClothesSet"));
    ASSERT_TRUE(BSON_ITER_HOLDS_ARRAY(&entry));
    bson_iter_t element;
    ASSERT_TRUE(bson_iter_recurse(&entry, &element));
    std::vector<std::int32_t> ids;
    while (bson_iter_next(&element)) {
        // The type is checked before reading, because bson_iter_int32 gives 0 for an element of
        // another type and the mistake would look like a wrong id.
        ASSERT_TRUE(BSON_ITER_HOLDS_INT32(&element));
        ids.push_back(bson_iter_int32(&element));
    }
    EXPECT_EQ(ids, (std::vector<std::int32_t>{0xC01, 0xC02}));
}

TEST(ClothingCraftScreenTest, TheTailorIsAvailableOnceThePlayerOwnsATailorBuilding) {
    TailorWorld t;
    modules::PlayerMap map;
    auto tailor = configs::testing::MakeItem<configs::PlayerEntityData>(0x3001, "tailor");
    auto barn = configs::testing::MakeItem<configs::PlayerEntityData>(0x3002, "barn");
    // Buildings are not clothes, so they are handed to Start directly instead of through Clothing.
    t.items = {tailor, barn};
    // The shop names the building that counts as the tailor; availability depends on finding that
    // building on the player's map.
    t.shop->craftBuilding = tailor;
    t.Start();
    EXPECT_FALSE(ClothingCraftScreen::ClothingCraftAvailable()) << "no player map";
    t.w.profile.Add(map);
    const auto place = [&](std::int32_t sceneId, const configs::GameItem& config) {
        auto object = std::make_shared<configs::PlayerMapObject>();
        // A map object refers to its building by config id. The scene id is the key in the map,
        // and the two calls use different ones so that the tailor joins the barn.
        object->id = config.itemId;
        map.objects.Set(static_cast<SceneId>(sceneId), object);
    };
    place(-1, *barn);
    EXPECT_FALSE(ClothingCraftScreen::ClothingCraftAvailable()) << "another building";
    place(-2, *tailor);
    EXPECT_TRUE(ClothingCraftScreen::ClothingCraftAvailable());
    // The tailor is still on the map, but the shop no longer names a building to look for.
    t.shop->craftBuilding = nullptr;
    EXPECT_FALSE(ClothingCraftScreen::ClothingCraftAvailable()) << "a shop without a tailor building";
}

TEST(ClothingCraftScreenTest, PatternsForNotificationAreTheOwnedPatternsOfTheGroupInCatalogueOrder) {
    TailorWorld t;
    auto crafted = t.Clothing(0xC01, "Crafted");
    auto hat = t.Clothing(0xC02, "Hat", ClothingGroupType::Hat);
    auto notOwned = t.Clothing(0xC03, "Not owned");
    auto plain = t.Clothing(0xC04, "Plain");
    plain->requirePattern = false;
    // The hat comes first here and is expected second, so the result follows the ids and not this
    // vector. Plain is left out although it is owned, because it requires no pattern.
    t.roleplaying.patterns = {hat, crafted, plain};
    t.roleplaying.wardrobe = {crafted};
    t.Start();
    const auto names = [](const std::vector<std::shared_ptr<ClothingData>>& clothes) {
        std::vector<std::string> shown;
        for (const auto& clothing : clothes) shown.push_back(clothing->sheetName());
        return shown;
    };
    const int all = static_cast<int>(ClothingGroupType::None);
    EXPECT_EQ(names(ClothingCraftScreen::AllPatternsForNotification(all, false)), (std::vector<std::string>{"Crafted", "Hat"}));
    // With true as the second argument, a pattern whose clothing is already in the wardrobe is
    // dropped, which leaves the hat.
    EXPECT_EQ(names(ClothingCraftScreen::AllPatternsForNotification(all, true)), std::vector<std::string>{"Hat"});
    EXPECT_EQ(names(ClothingCraftScreen::AllPatternsForNotification(static_cast<int>(ClothingGroupType::Shirt), false)),
              std::vector<std::string>{"Crafted"});
    (void)notOwned;
}

// A left click on the Button of `object`, as the pointer events deliver it.
void ClickOn(SceneObject& object) {
    engine::ui::PointerData click;
    // Goes through the Button, unlike a direct call of the cell's Click, so it also checks that
    // the screen connected its action. The object must have a Button, since the result of Get is
    // not tested for null.
    object.Get<engine::ui::Button>()->OnPointerClick(click);
}

struct ButtonCase {
    const char* name;
    bool crafted;
    // Clicks one of the tailor's buttons.
    std::function<void(TailorWorld&, const std::shared_ptr<ClothingData>&)> click;
    // Runs three frames after the click. An ASSERT that fails inside leaves this function alone,
    // and the loop goes on with the next case.
    std::function<void(TailorWorld&, const std::shared_ptr<ClothingData>&)> check;
};

// The tailor's buttons, its cells and its tabs run their actions when clicked.
TEST(ClothingCraftScreenTest, ItsButtonsCellsAndTabsRunTheirActionsWhenClicked) {
    auto select = [](TailorWorld& t, const std::shared_ptr<ClothingData>& clothing) { ClickOn(t.CellOf(clothing)->Owner()); };
    const std::vector<ButtonCase> cases = {
        {"a cell selects its clothing", false, select,
         [](TailorWorld& t, const std::shared_ptr<ClothingData>& clothing) {
             ASSERT_NE(t.screen->selected.selected(), nullptr);
             EXPECT_EQ(t.screen->selected.selected()->data, clothing);
         }},
        {"a tab selects its group", false,
         [](TailorWorld& t, const std::shared_ptr<ClothingData>&) { ClickOn(t.Tab(ClothingGroupType::Hat)->Owner()); },
         [](TailorWorld& t, const std::shared_ptr<ClothingData>&) {
             EXPECT_EQ(t.screen->selectedGroup.selected(), t.Tab(ClothingGroupType::Hat));
             // The one clothing in this world is a shirt, so the hat group is empty.
             EXPECT_TRUE(t.Listed().empty()) << "no hat is listed";
         }},
        {"the craft button crafts the selected clothing", false,
         [select](TailorWorld& t, const std::shared_ptr<ClothingData>& clothing) {
             select(t, clothing);
             // The craft button starts out not interactable and is enabled for a craftable
             // selection, so frames pass between the two clicks.
             t.w.Frames(2);
             ClickOn(t.screen->craftButton->Owner());
         },
         [](TailorWorld& t, const std::shared_ptr<ClothingData>& clothing) {
             const auto sent = t.w.Sent<modules::Roleplaying::CraftClothes>();
             // The request is left unanswered here; what follows an answer is covered by the
             // crafting test above.
             ASSERT_EQ(sent.size(), 1u);
             EXPECT_EQ(sent[0]->clothes, clothing);
         }},
        {"the take-on button opens the editor putting the clothing on", true,
         [select](TailorWorld& t, const std::shared_ptr<ClothingData>& clothing) {
             select(t, clothing);
             t.w.Frames(2);
             ClickOn(*t.screen->takeOnButton);
         },
         [](TailorWorld& t, const std::shared_ptr<ClothingData>& clothing) {
             // The three frames of the loop are too few to count on for the closing of the tailor
             // that goes with the editor, so more are run here.
             t.w.Frames(60);
             ASSERT_EQ(t.editorOpened.size(), 1u);
             EXPECT_EQ(t.editorOpened[0].equip, clothing);
         }},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        TailorWorld t;
        auto pattern = t.Clothing(0xC01, "Blouse");
        t.roleplaying.patterns = {pattern};
        if (c.crafted) t.roleplaying.wardrobe = {pattern};
        // Covers the price of 50, which the craft button case needs for its request to be sent.
        t.w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = 100;
        t.Start();
        t.Open();
        c.click(t, pattern);
        t.w.Frames(3);
        c.check(t, pattern);
    }
}

}  // namespace
}  // namespace tamrows::client
