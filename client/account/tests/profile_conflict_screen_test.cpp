/*
 * Checks how conflicting profiles are ordered, displayed and chosen. The fixture wires one list
 * row and a message box by hand, and the tests feed an answer to Choose. They then advance frames
 * so the screen can open, and read its rows through Shown. Selecting a row opens the box. The
 * pending choice completes with that row's id after the box's OK, while its cancel button leaves
 * the choice pending. Frames have to run between a click and the check of its effect.
 */
#include "client/account/profile_conflict_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/ui/controls.h"

namespace tamrows::client::testing {
namespace {

// The info is built only when a nick is given. Passing nullopt therefore makes a record with no
// info at all, not one with an empty name, and cash and money are then ignored. The level is
// stored on the record itself in either case.
ProfileConflict Record(AuthPlatform platform, std::string id, std::int32_t level, std::optional<std::string> nick = "Nick",
                       std::int32_t cash = 7, std::int32_t money = 300) {
    ProfileConflict record;
    record.platform = platform;
    record.id = std::move(id);
    record.level = level;
    if (nick) {
        BasicProfileInfo info;
        info.level = level;
        info.nick = nick;
        info.cash = cash;
        info.money = money;
        record.info = korv::AnyObjectWrapper(info);
    }
    return record;
}

// A record without an id stays in the result as an empty string, so positions still match those of
// the input.
std::vector<std::string> Ids(const std::vector<ProfileConflict>& records) {
    std::vector<std::string> ids;
    for (const ProfileConflict& record : records) ids.push_back(record.id.value_or(""));
    return ids;
}

// Each id carries the record's position in the input. For levels 7, 9, 7 the 9 at p1 moves to the
// front, and p0 stays ahead of p2 because they tie. An unstable sort could swap tied records and
// break the {5, 5} and {7, 9, 7} cases.
TEST(ProfileConflictOrder, TheHighestLevelComesFirstAndEqualLevelsKeepTheAnswersOrder) {
    const struct {
        std::vector<std::int32_t> levels;
        std::vector<std::string> order;
    } cases[] = {
        {{12, 30}, {"p1", "p0"}},
        {{30, 12}, {"p0", "p1"}},
        {{5, 5}, {"p0", "p1"}},
        {{7, 9, 7}, {"p1", "p0", "p2"}},
    };
    for (const auto& c : cases) {
        std::vector<ProfileConflict> records;
        for (std::size_t i = 0; i < c.levels.size(); ++i) records.push_back(Record(AuthPlatform::Device, "p" + std::to_string(i), c.levels[i]));
        EXPECT_EQ(Ids(SortedByLevel(records)), c.order);
    }
}

class ProfileConflictScreenTest : public PopupTest {
protected:
    ProfileConflictScreenTest() {
        InstallWidgetGuiServices(GuiServices::Current());
        // The callback fills the references that the screen reads. A single row is authored here,
        // yet a test with three records expects three active rows, so the list has to supply the
        // others from this one.
        screen = &Screen<ProfileConflictScreen>("ProfileConflict", [this](ProfileConflictScreen& s, engine::core::SceneObject& o) {
            engine::core::SceneObject& row = Part("Profile", o);
            auto& element = AddRead<ProfileConflictProfileInfo>(row);
            element.header = &Part("Header", row).Add<LText>();
            element.level = &Part("Level", row).Add<LText>();
            element.lastAuth = &Part("LastAuth", row).Add<LText>();
            element.nick = &Part("Nick", row).Add<UserInputText>();
            element.avatar = &Part("Avatar", row).Add<AvatarView>();
            engine::core::SceneObject& resources = Part("Resources", row);
            engine::core::SceneObject& resource = Part("Resource", resources);
            auto& stack = AddRead<ItemStackView>(resource);
            stack.count = &Part("Count", resource).Add<LText>();
            // The same pattern is nested inside the row: one authored stack stands for the two,
            // cash and money, that a filled row shows.
            element.resources.view = &stack;
            engine::core::SceneObject& select = Part("Select", row);
            select.Add<engine::ui::Button>();
            // The row refers to the button's object, not to the Button component added to it.
            element.selectButton = &select;
            s.list.view = &element;
        });
        // The pointer is kept so that tests can compare the topmost box with this one and answer
        // it through CloseOk or CloseCancel.
        box = &world.LoadedScreen<MessageBoxPopup>("Box");
        box->header = &Part("Header", box->Owner()).Add<LText>();
        box->text = &Part("Text", box->Owner()).Add<LText>();
        box->okText = &Part("Ok", box->Owner()).Add<LText>();
        box->cancelText = &Part("Cancel", box->Owner()).Add<LText>();
    }
    engine::core::SceneObject& Part(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.gui.Object(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    }
    static std::shared_ptr<AuthResponseData> Answer(std::vector<ProfileConflict> records) {
        auto answer = std::make_shared<AuthResponseData>();
        answer->profileConflict = std::move(records);
        return answer;
    }
    // Rows that are switched off are skipped, so the size of the result is the number of profiles
    // on display. The order is that of the list, which makes index 0 the topmost profile.
    std::vector<ProfileConflictProfileInfo*> Shown() const {
        std::vector<ProfileConflictProfileInfo*> shown;
        for (ProfileConflictProfileInfo* element : screen->list.Elements()) {
            if (element->Owner().ActiveSelf()) shown.push_back(element);
        }
        return shown;
    }
    static std::string TextOf(const engine::core::ObjectRef<LText>& label) { return label.Get()->RawText(); }
    // The placeholder of the key a label shows (the static key pass names keys only in the program).
    static std::string KeyOf(const engine::core::ObjectRef<LText>& label) {
        // An unset reference gives a visible marker, which keeps it apart from a label that exists
        // but has no key and gives an empty string.
        if (label.Get() == nullptr) return "(no label)";
        const korv::localization::LStringPtr& shown = label.Get()->locale();
        const korv::localization::ILkey* key = shown ? shown->keySource() : nullptr;
        return key != nullptr ? key->debugValue() : std::string();
    }
    ProfileConflictScreen* Top() const { return world.controller->GetTopScreen<ProfileConflictScreen>(); }

    WidgetProfile profile;
    // Both pointers refer to objects that Screen and LoadedScreen hand out by reference, so the
    // fixture does not delete them.
    ProfileConflictScreen* screen = nullptr;
    MessageBoxPopup* box = nullptr;
};

// The levels arrive as 12, 30, 1 and the rows must read 30, 12, 1. The third record has no info:
// its row still appears, with an empty name and zero for both currencies.
TEST_F(ProfileConflictScreenTest, EachProfileShowsItsPlatformLevelNameAndCurrenciesHighestLevelFirst) {
    const auto choice = ProfileConflictScreen::Choose(
        Answer({Record(AuthPlatform::Device, "device-profile", 12, "Ann", 5, 120),
                Record(AuthPlatform::Facebook, "social-profile", 30, "Bob", 40, 9000),
                Record(AuthPlatform::Googleplay, "empty-profile", 1, std::nullopt)}));
    world.Frames(3);
    ASSERT_EQ(Top(), screen);
    ASSERT_EQ(screen->profiles.size(), 3u);
    EXPECT_EQ(screen->profiles[0].id, "device-profile") << "profiles keep the answer's order";
    const std::vector<ProfileConflictProfileInfo*> shown = Shown();
    // Stops the test on a wrong count, because the loop below indexes the three expected entries
    // by the number of shown rows.
    ASSERT_EQ(shown.size(), 3u);
    const struct {
        std::string id, header, level, nick;
        std::vector<configs::ItemStack> resources;
    } expected[] = {
        {"social-profile", "Профиль на Facebook", "30", "Bob", {configs::ItemStack::Cash(40), configs::ItemStack::Money(9000)}},
        {"device-profile", "Профиль на устройстве", "12", "Ann", {configs::ItemStack::Cash(5), configs::ItemStack::Money(120)}},
        {"empty-profile", "Профиль на Google Play", "1", "", {configs::ItemStack::Cash(0), configs::ItemStack::Money(0)}},
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(shown[i]->id, expected[i].id);
        // Headers are compared by localization key, while level and name are compared by their
        // text.
        EXPECT_EQ(KeyOf(shown[i]->header), expected[i].header);
        EXPECT_EQ(TextOf(shown[i]->level), expected[i].level);
        EXPECT_EQ(shown[i]->nick.Get()->text(), expected[i].nick);
        // Whole lists are compared, so cash before money is part of the expectation, as is the
        // absence of further stacks.
        std::vector<configs::ItemStack> stacks;
        for (ItemStackView* view : shown[i]->resources.Elements()) stacks.push_back(view->stack());
        EXPECT_EQ(stacks, expected[i].resources);
        EXPECT_FALSE(shown[i]->avatar.Get()->Owner().ActiveSelf()) << "a profile without an avatar shows none";
    }
    EXPECT_EQ(TextOf(shown[2]->lastAuth), "") << "no last login without info";
    EXPECT_FALSE(choice.IsCompleted());
    // The first profile is chosen and confirmed, so the choice ends before the world goes.
    shown[0]->SelectClick();
    world.Frames(3);
    ASSERT_EQ(world.controller->GetTopScreen<MessageBoxPopup>(), box);
    box->CloseOk();
    world.Frames(3);
    ASSERT_TRUE(choice.IsCompleted());
    // Row 0 was the second record of the answer, so this id shows that a click follows the sorted
    // rows, not the answer's positions.
    EXPECT_EQ(choice.GetResult(), "social-profile");
}

TEST_F(ProfileConflictScreenTest, AChoiceIsConfirmedFirstCancellingKeepsTheScreenAndOutsideClicksDoNothing) {
    const auto choice = ProfileConflictScreen::Choose(
        Answer({Record(AuthPlatform::Device, "device-profile", 12), Record(AuthPlatform::Facebook, "social-profile", 30)}));
    world.Frames(3);
    screen->OutsideClick();
    screen->OnBackButtonPress();
    world.Frames(3);
    ASSERT_EQ(Top(), screen) << "the screen cannot be dismissed without a choice";

    // Row 1 is the device profile: its level 12 sorts below the social profile's 30.
    Shown()[1]->SelectClick();
    world.Frames(3);
    ASSERT_EQ(world.controller->GetTopScreen<MessageBoxPopup>(), box);
    EXPECT_EQ(KeyOf(box->text), "Сохраняем выбранную версию? Вторая версия окажется недоступной!");
    EXPECT_EQ(KeyOf(box->header), "Warning");
    EXPECT_EQ(KeyOf(box->okText), "Save");
    EXPECT_EQ(KeyOf(box->cancelText), "Отмена");
    box->CloseCancel();
    world.Frames(3);
    EXPECT_EQ(Top(), screen);
    EXPECT_FALSE(choice.IsCompleted()) << "a cancelled confirmation returns nothing";

    // The rows are fetched again because frames have run since the last lookup.
    Shown()[1]->SelectClick();
    world.Frames(3);
    box->CloseOk();
    world.Frames(10);
    ASSERT_TRUE(choice.IsCompleted());
    EXPECT_EQ(choice.GetResult(), "device-profile");
    EXPECT_EQ(Top(), nullptr);
}

// Covers three forms of nothing: a null answer, an answer whose profileConflict was left
// untouched, and one set to an empty list. In each the choice completes with nullopt, so a caller
// waiting on it is not left hanging.
TEST_F(ProfileConflictScreenTest, AnAnswerListingNothingOpensNoScreen) {
    for (const std::shared_ptr<AuthResponseData>& answer :
         {std::shared_ptr<AuthResponseData>(), std::make_shared<AuthResponseData>(), Answer({})}) {
        const auto choice = ProfileConflictScreen::Choose(answer);
        world.Frames(3);
        ASSERT_TRUE(choice.IsCompleted());
        EXPECT_EQ(choice.GetResult(), std::nullopt);
        EXPECT_EQ(Top(), nullptr);
    }
}

}  // namespace
}  // namespace tamrows::client::testing
