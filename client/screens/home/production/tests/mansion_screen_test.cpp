/*
 * Opens the mansion screen over a small hand-built world and checks what it draws and what it
 * sends. The fixture wires the screen's parts and a separate text input by hand, then puts a
 * mansion behaviour on a map entity for the screen to open on. Each test picks the restoration
 * step, opens the screen, lets the world run and reads the widgets or the recorded requests. The
 * rename test goes further: it passes from the screen to the text input, on to the roleplaying
 * module's request and back to the shown name.
 */
#include "client/screens/home/production/mansion_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "client/screens/home/common/in_place_text_input.h"
#include "client/screens/home/production/tests/support/production_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/social/roleplaying.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// The mansion screen with its lists, bar and upgrade button over one restoration stage of four
// steps; the in-place text input is loaded beside it.
class MansionScreenTest : public ::testing::Test {
protected:
    MansionScreenTest() {
        w.profile.Add(roleplaying);
        w.world.configs->Reload({w.world.home, w.world.lagoon, plank});
        auto stage = std::make_shared<configs::MansionRestorationStage>();
        stage->fileId = korv::FileId{1};
        stage->steps.resize(4);
        // Each step gets an award of its own, 10, 20, 30 and 40 money, so every step has one entry
        // in the award list.
        for (std::size_t i = 0; i < 4; ++i) stage->steps[i].awards = {ItemStack::Money(10 * static_cast<std::int32_t>(i + 1))};
        // The two money stacks stand on either side of the item, so the sum of 45 can't come from
        // merging neighbours alone.
        stage->steps[2].resources = {ItemStack::Money(30), ItemStack::Item(plank.get(), 2), ItemStack::Money(15)};
        restoration->elements = {stage};
        restoration->Init();
        screen = &w.Screen<MansionScreen>("MansionScreen", [this](MansionScreen& s, engine::core::SceneObject& o) {
            s.fade = &w.Fade(o);
            s.mansionName = &w.Part(o, "Name").Add<UserInputText>();
            s.stepText = &w.Label(o, "Step");
            s.stepNameText = &w.Label(o, "Stage");
            s.availableContent = &w.Part(o, "Available");
            s.unavailableContent = &w.Part(o, "Unavailable");
            s.restorationProgress.bar = w.Part(o, "Bar").Get<engine::ui::UiRect>();
            engine::core::SceneObject& resources = w.Part(o, "Resources");
            s.resourceList.view = &AddRead<ItemStackViewWithTooltip>(w.Part(resources, "Resource"));
            engine::core::SceneObject& awards = w.Part(o, "Awards");
            s.awardList.view = &AddRead<MansionAwardView>(w.Part(awards, "Award"));
            s.buttonUpgrade = &w.Part(o, "Upgrade").Add<ItemStackView>();
        });
        engine::core::SceneObject& inputObject = w.world.table().Create("InPlaceTextInput");
        inputObject.Add<engine::ui::UiRect>();
        engine::core::SceneObject& field = w.world.table().Create("Field", &inputObject);
        field.Add<engine::ui::UiRect>();
        auto& fieldInput = field.Add<engine::ui::TextInput>();
        input = &AddRead<InPlaceTextInput>(inputObject);
        input->input = &fieldInput;
        mansion = &w.Entity("Mansion", 5).Owner().Add<MansionEntityBehaviour>();
        w.Attach(*mansion->controller());
    }
    // Complete is static and so reaches past this fixture. Calling it with no value ends an edit
    // that a failed test left open, while the world is still alive.
    ~MansionScreenTest() override { InPlaceTextInput::Complete(std::nullopt); }
    void Open(std::int32_t step) {
        // The step must be set before Show, because nothing refreshes the screen after it has
        // opened.
        w.craft.mansionStageStep = step;
        (void)MansionScreen::Show(*mansion);
        w.Pass();
        // A fatal assertion in a helper leaves only the helper, so the calling test would still go
        // on.
        ASSERT_TRUE(screen->visible());
    }

    // Declared first, the world is built before the other members and destroyed after them.
    ProductionWorld w;
    modules::Roleplaying roleplaying;
    std::shared_ptr<configs::ItemData> plank = configs::testing::MakeItem<configs::ItemData>(0x7101, "plank");
    std::shared_ptr<configs::MansionRestorationData> restoration =
        configs::testing::MakeItem<configs::MansionRestorationData>(0x7102, "Restoration");
    MansionScreen* screen = nullptr;
    InPlaceTextInput* input = nullptr;
    MansionEntityBehaviour* mansion = nullptr;
};

TEST_F(MansionScreenTest, TheThirdOfFourStepsShowsItsPlaceTheTakenAwardsAndItsCostWithTheMoneySummed) {
    Open(2);
    EXPECT_TRUE(screen->availableContent->ActiveSelf());
    EXPECT_FALSE(screen->unavailableContent->ActiveSelf());
    using Step = korv::localization::LParamString<std::tuple<int, int>>;
    // The typed string is compared by its parameters, so the check doesn't depend on the wording
    // of a translation.
    const auto* step = dynamic_cast<const Step*>(screen->stepText->text().get());
    ASSERT_NE(step, nullptr);
    // The stored step counts from zero and the text from one: step 2 of four reads as 3 of 4.
    EXPECT_EQ(step->data(), std::make_tuple(3, 4));
    // The bar starts at a tenth of its width and spreads the rest over the steps done: 0.1 + 0.9 *
    // 2/4 = 0.55.
    EXPECT_NEAR(screen->restorationProgress.anchorValue(), 0.1f + 0.9f * 0.5f, 1e-4f) << "2 of 4";
    std::vector<bool> taken;
    for (MansionAwardView* award : screen->awardList.Elements()) taken.push_back(award->taken);
    // Only steps before the current one count as taken, here indexes 0 and 1.
    EXPECT_EQ(taken, (std::vector<bool>{true, true, false, false}));
    const std::vector<ItemStackViewWithTooltip*> listed = screen->resourceList.Elements();
    ASSERT_EQ(listed.size(), 1u) << "only the item";
    EXPECT_TRUE(listed[0]->stack().EqualWithAmount(ItemStack::Item(plank.get(), 2)));
    // The button carries the whole money cost, 30 + 15 = 45, which is why the list above holds
    // just the planks.
    EXPECT_TRUE(screen->buttonUpgrade->stack().EqualWithAmount(ItemStack::Money(45)));
    screen->Close();
    w.Pass();
}

// A confirmed empty name sends nothing and keeps the name; a typed one sends only the manor's
// name.
TEST_F(MansionScreenTest, RenamingSendsOnlyANonEmptyManorName) {
    roleplaying.manorName = "Old Farm";
    Open(0);
    EXPECT_EQ(screen->mansionName->text(), "Old Farm");
    struct Case {
        std::string typed;
        std::size_t sent;
    };
    for (const Case& c : {Case{"", 0}, Case{"New Farm", 1}}) {
        SCOPED_TRACE(c.typed);
        screen->EditMansionName();
        ASSERT_TRUE(input->Owner().ActiveSelf());
        // The input starts from the module's name in both rounds, so the text typed in the first
        // doesn't leak into the second.
        EXPECT_EQ(input->input->text(), "Old Farm");
        input->input->SetText(c.typed);
        input->OkClick();
        w.Frames(2);
        const auto sent = w.Sent<modules::Roleplaying::UpdateProperties>();
        ASSERT_EQ(sent.size(), c.sent);
        if (c.sent > 0) {
            EXPECT_EQ(sent[0]->manorName, std::optional<std::string>(c.typed));
            EXPECT_FALSE(sent[0]->nick.has_value());
            EXPECT_EQ(sent[0]->character, nullptr);
            // The request is answered before the final check, so the name is read after the rename
            // has run its course.
            w.AnswerNext();
            w.Frames(2);
        }
        EXPECT_EQ(screen->mansionName->text(), "Old Farm") << "the module holds the name";
    }
    screen->Close();
    w.Pass();
}

}  // namespace
}  // namespace tamrows::client::testing
