/*
 * Checks the two farm tools, which seed or harvest several fields with one drag. The stage places
 * fields in a row, each with a building record in the farm module, and a test holds a drag button,
 * moves the finger over the fields and lifts it. The button gathers fields during the drag, and
 * one request with their ids goes out for the whole gesture. Answering a request does not change
 * the records here, so a test writes the server's effect into them itself before calling
 * AnswerNext.
 */
#include "client/screens/home/tools/farm_tool_screens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/tools/tests/support/tool_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/modules/home/farm_recipes.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

template <class TClass, class TValue>
void SetLoaded(TClass& object, const char* name, const TValue& value) {
    // Sets a config field by its name through the type description, as loading a config would. The
    // result of FindField is used unchecked, so the name has to exist on TClass.
    korv::ConfigType::Of<TClass>().FindField(name)->set(&object, korv::ConfigValueTraits<TValue>::Get(value));
}

// The tool world with the farm module, two field types (wheat fields and orchards) whose recipes
// cost 10 money and take 100 seconds, and fields placed in a row along x.
class FarmStage {
public:
    FarmStage() {
        w.profile.Add(farm);
        product->caption = "Wheat";
        // The two recipes have different file ids, so a seeded record tells which recipe it holds.
        wheatRecipes->elements = {Recipe(1)};
        orchardRecipes->elements = {Recipe(2)};
        // TClass is deduced from the argument, so the cast decides which type's description is
        // searched for "recipes".
        SetLoaded(static_cast<configs::RecipesBuildingData&>(*wheat), "recipes", wheatRecipes);
        SetLoaded(static_cast<configs::RecipesBuildingData&>(*orchard), "recipes", orchardRecipes);
        // Scene ids serve as indexes into this list, so the ids passed to Field have to stay below
        // 40.
        w.world.home->entities.resize(40);
        box = &w.LoadTool<MessageBoxPopup>("Box", [this](MessageBoxPopup& b, engine::core::SceneObject& o) {
            o.Add<engine::ui::UiRect>();
            b.header = &w.world.table().Create("Header", &o).Add<LText>();
            b.text = &w.world.table().Create("Text", &o).Add<LText>();
            b.okText = &w.world.table().Create("Ok", &o).Add<LText>();
        });
    }
    // Closes a tool or box that a test left open and lets it finish. The box is then removed from
    // the registry of loaded elements, which is shared between stages and would otherwise keep an
    // entry for an object of this world.
    ~FarmStage() {
        if (UIScreen<>* top = w.Top(); top != nullptr && top != w.mainScreen) top->Close();
        w.Frames(30);
        GUIProvider::LoadedUIElements().erase(typeid(MessageBoxPopup));
    }

    std::shared_ptr<configs::RecipeData> Recipe(std::int32_t fileId) {
        auto recipe = std::make_shared<configs::RecipeData>();
        recipe->fileId = korv::FileId{fileId};
        recipe->duration = korv::Duration(100);
        recipe->icon = std::make_shared<Icon>();
        recipe->cost = {ItemStack::Money(10)};
        recipe->rewards = {ItemStack::Item(product.get(), 3)};
        return recipe;
    }
    // A field of the type at x = 4 + 2 * index, seeded `seededAgo` seconds ago (none: empty).
    FarmEntityBehaviour& Field(std::int32_t id, const std::shared_ptr<configs::FarmBuildingData>& type, std::int32_t index,
                               std::optional<std::int64_t> seededAgo = std::nullopt) {
        // The scene entity, the farm record and the placed object are all tied together by the
        // same id; the record is stored before the behaviour is created.
        w.world.home->entities[id] = type;
        auto record = std::make_shared<modules::FarmBuilding>();
        record->building = type;
        if (seededAgo) {
            // A seeded field gets the first recipe of its type, so that type's recipe list must
            // not be empty.
            record->recipe = type->GetRecipes()->elements.front()->fileId;
            // Recipes take 100 seconds, so a field seeded 500 seconds ago is ready, while one
            // seeded 10 seconds ago has 90 left.
            record->start = korv::Timestamp(w.clock.now - *seededAgo);
        }
        farm.recipes.Set(static_cast<SceneId>(id), record);
        // Fields are one cell wide with a free cell between them: index 0 stands at x = 4, index 1
        // at x = 6.
        FarmEntityBehaviour& field = w.Placed<FarmEntityBehaviour>("Field" + std::to_string(id), id, 1, 1, {4 + 2 * index, 4});
        field.data = type;
        return field;
    }
    void Money(std::int32_t amount) {
        w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = amount;
        w.profile.inventory.NotifyChanges();
    }
    // A drag button T under the top tool screen, with an icon.
    template <class T>
    T& Button() {
        // The button is hung under whatever screen is on top, so the tool has to be open before
        // this is called.
        engine::core::SceneObject& object = w.world.table().Create("Drag button", &w.Top()->Owner());
        auto& icon = w.world.table().Create("Icon", &object).Add<engine::ui::SpriteImage>();
        T& button = object.Add<T>();
        button.image = &icon;
        return button;
    }
    // The finger holds the button's drag over the field.
    void Press(engine::core::Component& button, const FarmEntityBehaviour& over) {
        w.pointer = engine::ui::PointerData();
        // The position is set before the drag begins, so the gesture starts over this field.
        w.pointer.position = w.ScreenAtCentre(over);
        w.pointer.pressedObject = &button.Owner();
        w.pointer.eligibleForClick = true;
    }
    void Over(const FarmEntityBehaviour& field) {
        w.pointer.position = w.ScreenAtCentre(field);
        // The frame is needed for the gesture to notice the new position; two moves without one
        // between them would skip the first field.
        w.Frames(1);
    }
    void Lift(IGestureControl& button) {
        // A drag may already have ended by itself, for example when the money ran out, so it is
        // stopped only if it is still active.
        if (w.world.controller->GestureActive()) w.world.controller->StopGestureControl(&button);
        w.Frames(1);
    }
    std::vector<SceneId> SeededIds() const {
        const auto sent = w.Sent<modules::FarmRecipes::Seed>();
        return sent.empty() ? std::vector<SceneId>() : sent.back()->buildings;
    }

    ToolWorld w;
    modules::FarmRecipes farm;
    std::shared_ptr<configs::ItemData> product = configs::testing::MakeItem<configs::ItemData>(0x6610, "Wheat");
    std::shared_ptr<configs::FarmBuildingData> wheat = configs::testing::MakeItem<configs::FarmBuildingData>(0x6601, "WheatField");
    std::shared_ptr<configs::FarmBuildingData> orchard = configs::testing::MakeItem<configs::FarmBuildingData>(0x6602, "Orchard");
    std::shared_ptr<configs::RecipeCollection> wheatRecipes = configs::testing::MakeItem<configs::RecipeCollection>(0x6603, "WheatRecipes");
    std::shared_ptr<configs::RecipeCollection> orchardRecipes =
        configs::testing::MakeItem<configs::RecipeCollection>(0x6604, "OrchardRecipes");
    MessageBoxPopup* box = nullptr;
};

std::vector<SceneId> Ids(std::initializer_list<std::int32_t> ids) {
    std::vector<SceneId> out;
    for (const std::int32_t id : ids) out.push_back(static_cast<SceneId>(id));
    return out;
}

TEST(SeedFarmTool, ADragSeedsEmptyFieldsOfItsTypeWhileOneMoreCanBePaid) {
    struct Case {
        const char* what;
        std::int32_t money;
        // The type of each field along the row: true wheat, false orchard.
        std::vector<bool> wheatRow;
        std::vector<SceneId> seeded;
        bool endedEarly;
    };
    // At 10 money a seeding, 30 pays for exactly three. In the second case 100 pays for more than
    // the three wheat fields, so there only the type of field limits the drag.
    const Case cases[] = {
        {"the cost of exactly three: the drag ends at the third of five", 30, {true, true, true, true, true}, Ids({1, 2, 3}), true},
        {"orchards under the finger are skipped even when empty", 100, {true, false, true, false, true}, Ids({1, 3, 5}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FarmStage s;
        s.Money(c.money);
        std::vector<FarmEntityBehaviour*> fields;
        for (std::size_t i = 0; i < c.wheatRow.size(); ++i) {
            fields.push_back(&s.Field(static_cast<std::int32_t>(i) + 1, c.wheatRow[i] ? s.wheat : s.orchard, static_cast<std::int32_t>(i)));
        }
        s.w.LoadTool<SeedFarmToolScreen>("Seed tool");
        (void)SeedFarmToolScreen::Show(*fields[0]);
        s.w.Frames(30);
        auto* tool = ScreenController::Instance()->GetTopScreen<SeedFarmToolScreen>();
        ASSERT_NE(tool, nullptr);
        // The tool takes the type to seed from the field it was opened on.
        EXPECT_EQ(tool->seedingFarm, s.wheat);
        auto& button = s.Button<SeedFarmDragButton>();
        button.SetData(s.wheatRecipes->elements.front());
        s.Press(button, *fields[0]);
        button.OnBeginDragOut(s.w.pointer);
        s.w.Frames(1);
        for (FarmEntityBehaviour* field : fields) s.Over(*field);
        // Checked before the finger is lifted: in the first case the gesture is already over by
        // then, although two empty fields were still to come.
        EXPECT_EQ(!s.w.world.controller->GestureActive(), c.endedEarly);
        s.Lift(button);
        const auto sent = s.w.Sent<modules::FarmRecipes::Seed>();
        ASSERT_EQ(sent.size(), 1u) << "one request for the whole drag";
        EXPECT_EQ(sent[0]->buildings, c.seeded);
        EXPECT_EQ(sent[0]->recipe, s.wheatRecipes->elements.front());
        // The list is emptied when the request is sent and not when it is answered, so a new drag
        // starts with none of these fields.
        EXPECT_TRUE(button.dragList.empty());
        // Answers the request so that no flow is left waiting when the stage is torn down.
        s.w.AnswerNext();
        s.w.Frames(1);
    }
}

TEST(SeedFarmTool, WithoutTheCostOfOneSeedingTheBoxOpensAndNoDragStarts) {
    FarmStage s;
    // One short of the cost of a single seeding, the largest amount that must be refused.
    s.Money(9);
    FarmEntityBehaviour& field = s.Field(1, s.wheat, 0);
    s.w.LoadTool<SeedFarmToolScreen>("Seed tool");
    (void)SeedFarmToolScreen::Show(field);
    s.w.Frames(30);
    auto& button = s.Button<SeedFarmDragButton>();
    button.SetData(s.wheatRecipes->elements.front());
    s.Press(button, field);
    button.OnBeginDragOut(s.w.pointer);
    s.w.Frames(30);
    EXPECT_FALSE(s.w.world.controller->GestureActive());
    // The press no longer counts as a click, so lifting the finger after the box has opened
    // triggers nothing else.
    EXPECT_FALSE(s.w.pointer.eligibleForClick);
    auto* shown = ScreenController::Instance()->GetTopScreen<MessageBoxPopup>();
    ASSERT_NE(shown, nullptr);
    // The header is compared through its key's source text, so it has to be a localisation key and
    // not a plain string.
    const auto* header = dynamic_cast<const korv::localization::Lkey<>*>(shown->header->text().get());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->placeholder(), "Not enough money");
    EXPECT_TRUE(s.w.Sent<modules::FarmRecipes::Seed>().empty());
}

TEST(SeedFarmTool, TheToolClosesOnceTheLastEmptyFieldOfItsTypeIsSeeded) {
    FarmStage s;
    s.Money(100);
    FarmEntityBehaviour& first = s.Field(1, s.wheat, 0);
    FarmEntityBehaviour& second = s.Field(2, s.wheat, 1);
    s.Field(3, s.orchard, 2);
    s.w.LoadTool<SeedFarmToolScreen>("Seed tool");
    (void)SeedFarmToolScreen::Show(first);
    s.w.Frames(30);
    auto& button = s.Button<SeedFarmDragButton>();
    button.SetData(s.wheatRecipes->elements.front());
    // One field is seeded per round. After the first, another wheat field is still empty and the
    // tool stays; after the second, only the orchard is empty and the tool closes.
    for (FarmEntityBehaviour* field : {&first, &second}) {
        s.Press(button, *field);
        button.OnBeginDragOut(s.w.pointer);
        s.w.Frames(1);
        s.Lift(button);
        // The server seeds the field.
        std::shared_ptr<modules::FarmBuilding> record;
        ASSERT_TRUE(s.farm.recipes.TryGetValue(field->id(), record));
        // The record is filled before the answer arrives, because the tool looks for remaining
        // empty fields once the request has succeeded.
        record->recipe = s.wheatRecipes->elements.front()->fileId;
        record->start = korv::Timestamp(s.w.clock.now);
        s.w.AnswerNext();
        s.w.Frames(30);
        const bool open = ScreenController::Instance()->GetTopScreen<SeedFarmToolScreen>() != nullptr;
        EXPECT_EQ(open, field == &first) << "the empty orchard does not keep it open";
    }
}

TEST(SeedFarmTool, TheScrollButtonsShowAboveSevenRecipes) {
    // The two counts on either side of the limit: seven recipes need no scrolling, eight do.
    for (const std::size_t count : {7u, 8u}) {
        FarmStage s;
        s.wheatRecipes->elements.clear();
        // The ids start at 10 to keep these recipes distinct from the stage's own, which use 1 and
        // 2.
        for (std::size_t i = 0; i < count; ++i) s.wheatRecipes->elements.push_back(s.Recipe(static_cast<std::int32_t>(i) + 10));
        FarmEntityBehaviour& field = s.Field(1, s.wheat, 0);
        engine::core::SceneObject* left = nullptr;
        engine::core::SceneObject* right = nullptr;
        auto& tool = s.w.LoadTool<SeedFarmToolScreen>("Seed tool", [&](SeedFarmToolScreen& screen, engine::core::SceneObject& o) {
            left = &s.w.world.table().Create("Left", &o);
            right = &s.w.world.table().Create("Right", &o);
            screen.left = left;
            screen.right = right;
        });
        (void)tool;
        (void)SeedFarmToolScreen::Show(field);
        s.w.Frames(30);
        auto* open = ScreenController::Instance()->GetTopScreen<SeedFarmToolScreen>();
        ASSERT_NE(open, nullptr);
        // Both buttons are shown or hidden together, depending only on the number of recipes.
        EXPECT_EQ(open->left->ActiveSelf(), count > 7) << count;
        EXPECT_EQ(open->right->ActiveSelf(), count > 7) << count;
    }
}

TEST(SeedFarmTool, TheButtonCapsTheProductCountAndALockedRecipeShowsNone) {
    struct Case {
        std::int32_t owned;
        bool locked;
        const char* shown;
    };
    // The cap applies above 999: 1500 shows as "999+", while 999 itself is still written out. The
    // third case owns some of the product, so its hidden count is due to the lock and not to an
    // empty storage.
    for (const Case& c : {Case{1500, false, "999+"}, Case{999, false, "999"}, Case{5, true, ""}}) {
        FarmStage s;
        const configs::testing::LoadedConfigs loaded({s.product});
        s.w.profile.inventory.items.Set(s.product->itemId, c.owned);
        auto recipe = s.Recipe(1);
        // A level far above the player's, which locks the recipe.
        if (c.locked) recipe->level = 1000;
        engine::core::SceneObject& object = s.w.world.table().Create("Seed button");
        auto& icon = s.w.world.table().Create("Icon", &object).Add<engine::ui::SpriteImage>();
        engine::core::SceneObject& group = s.w.world.table().Create("Group", &object);
        auto& count = s.w.world.table().Create("Count", &group).Add<LText>();
        auto& button = object.Add<SeedFarmDragButton>();
        button.image = &icon;
        button.inventoryGroup = &group;
        button.inventoryCount = &count;
        button.SetData(recipe);
        EXPECT_EQ(group.ActiveSelf(), !c.locked) << c.owned;
        EXPECT_EQ(button.interactable, !c.locked);
        // A locked recipe is dimmed to half opacity as well as made untappable.
        EXPECT_FLOAT_EQ(icon.color.a, c.locked ? 0.5f : 1.0f);
        // With a locked recipe the whole group is hidden, so the text inside it is of no interest.
        if (!c.locked) {
            EXPECT_EQ(count.text()->Text().value_or(""), c.shown) << c.owned;
        }
    }
}

TEST(SeedFarmTool, TheTooltipShowsTheRequirementOfALockedRecipeInsteadOfItsDetails) {
    for (const bool locked : {false, true}) {
        FarmStage s;
        auto recipe = s.Recipe(1);
        if (locked) recipe->level = 1000;
        engine::core::SceneObject& object = s.w.world.table().Create("Tooltip");
        object.Add<engine::ui::UiRect>();
        engine::core::SceneObject& group = s.w.world.table().Create("Unlocked", &object);
        auto& lockedText = s.w.world.table().Create("Locked", &object).Add<LText>();
        auto& duration = s.w.world.table().Create("Duration", &group).Add<LText>();
        auto& tooltip = object.Add<SeedFarmButtonTooltip>();
        tooltip.unlockedGroup = &group;
        tooltip.lockedText = &lockedText;
        tooltip.duration = &duration;
        auto& anchor = s.w.world.table().Create("Button").Add<engine::ui::UiRect>();
        // The group of details and the requirement text exclude each other, so exactly one of the
        // two is active after this call.
        tooltip.Show(*recipe, anchor);
        EXPECT_EQ(group.ActiveSelf(), !locked);
        EXPECT_EQ(lockedText.Owner().ActiveSelf(), locked);
        if (locked) {
            // Compared with the recipe's own requirement text, so the check does not depend on the
            // wording.
            EXPECT_EQ(lockedText.text()->Text(), recipe->requirement().ToLString()->Text());
        } else {
            EXPECT_NE(duration.text(), nullptr) << "the growth time";
        }
    }
}

// The harvest: fields 1 to 3 ready, field 4 still growing.
TEST(CollectFarmTool, AHarvestStaysOpenWhileAFieldGrowsAndARefusalForgetsItsFields) {
    FarmStage s;
    // Three fields were seeded 500 seconds ago, well past the growth time of 100, and the fourth
    // only 10 seconds ago. The growing one is what keeps the tool open later.
    FarmEntityBehaviour& a = s.Field(1, s.wheat, 0, 500);
    FarmEntityBehaviour& b = s.Field(2, s.wheat, 1, 500);
    FarmEntityBehaviour& c = s.Field(3, s.wheat, 2, 500);
    FarmEntityBehaviour& growing = s.Field(4, s.wheat, 3, 10);
    s.w.LoadTool<CollectFarmToolScreen>("Collect tool");
    (void)CollectFarmToolScreen::Show();
    s.w.Frames(30);
    auto& button = s.Button<CollectFarmDragButton>();
    // One whole gesture from press to lift. The press happens on the first field of the list, so
    // the list must not be empty.
    auto drag = [&](std::vector<FarmEntityBehaviour*> over) {
        s.Press(button, *over.front());
        button.OnBeginDrag(s.w.pointer);
        s.w.Frames(1);
        for (FarmEntityBehaviour* field : over) s.Over(*field);
        s.Lift(button);
    };

    // The growing field lies between two ready ones in the path, which shows that it is passed
    // over without ending the drag.
    drag({&a, &growing, &b});
    auto sent = s.w.Sent<modules::FarmRecipes::Collect>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->buildings, Ids({1, 2})) << "the growing field is skipped";
    // A harvest of ready fields costs no cash.
    EXPECT_EQ(sent[0]->cash, 0);
    EXPECT_TRUE(ScreenController::Instance()->locked());
    // Passing true refuses the request. Fields 1 and 2 were sent but not harvested, so their
    // records keep the crop.
    s.w.AnswerNext(true);
    s.w.Frames(2);
    EXPECT_FALSE(ScreenController::Instance()->locked()) << "a refusal releases the lock";
    EXPECT_TRUE(button.dragList.empty()) << "a refusal does not poison the next drag";

    // Had the refused fields stayed in the list, this request would carry 1, 2 and 3 instead of 3
    // alone.
    drag({&c});
    sent = s.w.Sent<modules::FarmRecipes::Collect>();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]->buildings, Ids({3})) << "the next drag sends its own fields only";
    // Fields 1 and 2 are emptied here along with 3, although their request was refused, so that
    // field 4 is the only one with a crop when the answer arrives.
    for (const std::int32_t id : {1, 2, 3}) {
        std::shared_ptr<modules::FarmBuilding> record;
        ASSERT_TRUE(s.farm.recipes.TryGetValue(static_cast<SceneId>(id), record));
        record->recipe = korv::FileId::None;
    }
    s.w.AnswerNext();
    s.w.Frames(30);
    EXPECT_NE(ScreenController::Instance()->GetTopScreen<CollectFarmToolScreen>(), nullptr) << "a field still grows";

    // Field 4 was seeded 10 seconds before the start, so 200 more seconds take it past the 100 it
    // needs.
    s.w.Advance(200);
    drag({&growing});
    std::shared_ptr<modules::FarmBuilding> record;
    ASSERT_TRUE(s.farm.recipes.TryGetValue(growing.id(), record));
    // Clearing the last crop before the answer leaves the tool nothing to wait for, so it closes.
    record->recipe = korv::FileId::None;
    s.w.AnswerNext();
    s.w.Frames(30);
    EXPECT_EQ(ScreenController::Instance()->GetTopScreen<CollectFarmToolScreen>(), nullptr) << "no field has a crop any more";
}

TEST(CollectFarmTool, AFieldDestroyedMidDragIsLeftOutOfTheRequest) {
    FarmStage s;
    FarmEntityBehaviour& a = s.Field(1, s.wheat, 0, 500);
    FarmEntityBehaviour& b = s.Field(2, s.wheat, 1, 500);
    // Not yet ripe and not part of the drag, so its id must not appear in the request.
    s.Field(3, s.wheat, 2, 10);
    s.w.LoadTool<CollectFarmToolScreen>("Collect tool");
    (void)CollectFarmToolScreen::Show();
    s.w.Frames(30);
    auto& button = s.Button<CollectFarmDragButton>();
    s.Press(button, a);
    button.OnBeginDrag(s.w.pointer);
    s.w.Frames(1);
    s.Over(a);
    s.Over(b);
    // Both fields have been collected by the drag at this point, and the first one is destroyed
    // while the gesture still runs. When the finger is lifted its id has to be left out, and the
    // other field is still sent.
    s.w.world.table().Destroy(&a.Owner());
    s.w.Frames(1);
    s.Lift(button);
    const auto sent = s.w.Sent<modules::FarmRecipes::Collect>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->buildings, Ids({2}));
    s.w.AnswerNext();
    s.w.Frames(2);
}

}  // namespace
}  // namespace tamrows::client::testing
