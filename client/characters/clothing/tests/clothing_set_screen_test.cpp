/*
 * Opens the clothing-set screen over a prepared clothing world and checks where it leads: to the
 * tailor, the pattern shop, the reward screen or the help. A test first lays out sets, patterns
 * and buildings, then starts the system, shows the screen and lets frames run before it reads
 * anything, because shows, clicks and closes take effect over frames. Requests wait until the test
 * plays or refuses them, so the state between sending and answer can be read too. The screens and
 * tooltip templates are built by hand, and results are found through the controller's stack and
 * the tooltips under the screen.
 */
#include "client/characters/clothing/clothing_set_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/characters/clothing/tests/support/clothing_set_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/kernel_stores.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/ui/controls.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using configs::AvatarBody;
using configs::ClothingGroupType;
using modules::Roleplaying;

// The mannequin wears every entry that fits the gender, each in its group, a later entry
// replacing an earlier one of the same group.
TEST(ClothingSetScreenTest, PreviewWearsTheEntriesThatFitTheGender) {
    // The preview needs only a set and a gender, so the clothing is made by hand here and no world
    // is built.
    auto make = [](std::int32_t id, ClothingGroupType group, AvatarBody::Gender restriction) {
        auto clothing = configs::testing::MakeItem<configs::ClothingData>(id, "clothing");
        clothing->clothingType = group;
        clothing->genderRestriction = restriction;
        return clothing;
    };
    auto shirt = make(1, ClothingGroupType::Shirt, AvatarBody::Gender::Any);
    auto maleHat = make(2, ClothingGroupType::Hat, AvatarBody::Gender::Male);
    // Restricted to one gender on purpose: on the female body it must replace the first shirt, on
    // the male one it must be skipped and leave the first shirt in place.
    auto laterShirt = make(3, ClothingGroupType::Shirt, AvatarBody::Gender::Female);
    auto boots = make(4, ClothingGroupType::Boots, AvatarBody::Gender::Any);
    configs::ClothingShopSet set;
    // The order of this list is part of the test, since it decides which of two shirts that both
    // fit is worn.
    for (const auto& clothing : {shirt, maleHat, laterShirt, boots}) set.entries.push_back({clothing, configs::ItemStack::Money(1)});

    struct Case {
        AvatarBody::Gender gender;
        std::shared_ptr<configs::ClothingData> shirt, hat;
    };
    // Traced for Female: shirt 1 goes on, hat 2 is skipped, shirt 3 replaces shirt 1, boots 4 go
    // on. For Male: shirt 1 and hat 2 go on, shirt 3 is skipped, boots 4 go on.
    for (const Case& c : {Case{AvatarBody::Gender::Female, laterShirt, nullptr}, Case{AvatarBody::Gender::Male, shirt, maleHat}}) {
        SCOPED_TRACE(static_cast<int>(c.gender));
        const std::shared_ptr<AvatarBody> body = ClothingSetScreen::PreviewBody(set, c.gender);
        EXPECT_EQ(body->type, c.gender);
        EXPECT_EQ(body->modification, AvatarBody::Modification::Mannequin);
        EXPECT_EQ(body->Worn(ClothingGroupType::Shirt), c.shirt);
        EXPECT_EQ(body->Worn(ClothingGroupType::Hat), c.hat);
        // The boots fit either gender and share their group with no other entry, so both bodies
        // must wear the same ones.
        EXPECT_EQ(body->Worn(ClothingGroupType::Boots), boots);
    }
}

// The clothing-set screen with one element per entry (an icon rect and the collected mark), the
// collect button, the tailor screen and the pattern shop, and the text tooltip's template.
struct SetScreenWorld {
    // The body relies on `world` being constructed already, which its place as the first member
    // ensures.
    SetScreenWorld() {
        engine::core::ObjectTable& table = world.w.entities.world.table();
        screen = &world.Screen<ClothingSetScreen>("Clothing set", [&table](ClothingSetScreen& s, engine::core::SceneObject& o) {
            o.Add<engine::ui::UiRect>();
            s.collectButton = &table.Create("Collect", &o);
            s.collectButton->Add<engine::ui::Button>();
            engine::core::SceneObject& list = table.Create("List", &o);
            list.Add<engine::ui::UiRect>();
            engine::core::SceneObject& element = table.Create("Entry", &list);
            element.Add<engine::ui::UiRect>();
            // The entry's own button sits on the same object as its view, which is why a test can
            // click an entry through the owner of its view.
            auto& view = AddRead<ClothingSetElementView>(element);
            element.Add<engine::ui::Button>();
            view.collected = &table.Create("Collected", &element);
            // This is the view the list is given to work from. The tests read the entries through
            // `set.Elements()` and not through this one.
            s.set.view = &view;
            engine::core::SceneObject& rewards = table.Create("Rewards", &o);
            // The rect is what the award tooltip must name as its target, and the button beside it
            // is what a test clicks to open that tooltip.
            s.rewardTooltip = &rewards.Add<engine::ui::UiRect>();
            rewards.Add<engine::ui::Button>();
            s.helpButton = &table.Create("Help", &o);
            s.helpButton->Add<engine::ui::Button>();
        });
        tailor = &world.w.LoadScreen<ClothingCraftScreen>("Tailor");
        patternShop = &world.Screen<ClothingShopScreen>("Pattern shop");
        // No pointer is kept, because the tests look for the reward screen by type, in the stack
        // or through the controller.
        world.Screen<RewardScreen>("Rewards");
        // The event system whose selection keeps a tooltip open.
        table.Create("Events").Add<engine::ui::PointerEvents>();
        engine::core::SceneObject& templ = table.Create("Text tooltip");
        // The template is inactive and has no parent, so the search under the set screen finds
        // opened tooltips and not the template.
        templ.SetActive(false);
        templ.Add<engine::ui::UiRect>();
        // The provider's map is reached through a static call and outlives this struct, while the
        // template belongs to the world. The destructor therefore has to take the entry out again.
        GUIProvider::LoadedUIElements()[typeid(TextTooltip)] = &templ.Add<TextTooltip>();
    }
    // A destructor's body runs before the members are destroyed, so the entry leaves the map while
    // the template still exists. Left in, it would point to a destroyed object when the next case
    // builds its world.
    ~SetScreenWorld() { GUIProvider::LoadedUIElements().erase(typeid(TextTooltip)); }

    // The open tooltips under the set screen.
    std::vector<TextTooltip*> Tooltips() const {
        std::vector<TextTooltip*> open;
        for (TextTooltip* tip : screen->Owner().FindAllInChildren<TextTooltip>(false)) open.push_back(tip);
        return open;
    }
    // How many stack slots hold screen T.
    template <class T>
    static int InStack() {
        // A count, not a yes or no, so that a tailor screen opened a second time on top of the
        // first shows up as 2. A slot with a null screen casts to null and adds nothing.
        int count = 0;
        for (const auto& slot : ScreenController::Instance()->stack) count += dynamic_cast<T*>(slot.screen) != nullptr ? 1 : 0;
        return count;
    }
    void Frames() { world.w.Frames(6); }

    // Declared first, so it is built before and destroyed after the members below. Those are plain
    // pointers to screens made through it and own nothing.
    ClothingSetWorld world;
    ClothingSetScreen* screen = nullptr;
    ClothingCraftScreen* tailor = nullptr;
    ClothingShopScreen* patternShop = nullptr;
};

// A click on an entry: nothing for an owned clothing; otherwise a tooltip whose button closes the
// set screen and leads on: to the tailor screen already open underneath (no second one), to a
// newly opened tailor screen, or to the pattern shop without the pattern.
TEST(ClothingSetScreenTest, AnEntrysGoButtonLeadsToTheTailorOrTheShop) {
    // Where the tooltip's button is expected to lead. The two tailor outcomes are kept apart
    // because both end with one tailor screen in the stack and only the show id can tell them
    // apart.
    enum class Leads { Nothing, TailorUnderneath, NewTailor, Shop };
    struct Case {
        const char* name;
        bool pattern, crafted, tailorOpen;
        Leads leads;
    };
    for (const Case& c : {Case{"crafted", true, true, false, Leads::Nothing}, Case{"pattern, tailor underneath", true, false, true, Leads::TailorUnderneath},
                          Case{"pattern, no tailor open", true, false, false, Leads::NewTailor},
                          Case{"no pattern", false, false, true, Leads::Shop}}) {
        SCOPED_TRACE(c.name);
        SetScreenWorld s;
        auto clothing = s.world.Clothing(0xC01);
        s.world.Set(-100, 3600, {clothing});
        // A player's collection is named by its set's start time. Setting it before the system
        // starts means the player is already on this set and no switch is needed first.
        s.world.roleplaying.curCollection = s.world.SetAt(0).starts;
        if (c.pattern) s.world.roleplaying.patterns.push_back(clothing);
        if (c.crafted) s.world.roleplaying.wardrobe.push_back(clothing);
        s.world.BuildTailor();
        s.world.Start();
        if (c.tailorOpen) {
            (void)ClothingCraftScreen::Show();
            // The tailor screen has to finish opening before the set screen is shown, so that it
            // lies underneath it in the stack.
            s.Frames();
        }
        (void)ClothingSetScreen::Show();
        s.Frames();
        ASSERT_TRUE(s.screen->IsFullyOpened());
        ClothingSetElementView& entry = *s.screen->set.Elements().at(0);
        EXPECT_EQ(entry.collected->ActiveSelf(), c.crafted);

        // Read before the click, so that the same value afterwards proves that the tailor screen
        // was uncovered and not shown anew.
        const std::int32_t tailorShow = s.tailor->showId;
        entry.ClickAction();
        s.Frames();
        const std::vector<TextTooltip*> tooltips = s.Tooltips();
        // The crafted case ends here: no tooltip exists whose button could be pressed. Each round
        // has its own world, so nothing carries over to the next case.
        if (c.leads == Leads::Nothing) {
            EXPECT_TRUE(tooltips.empty());
            continue;
        }
        // Fatal on purpose, since the next line indexes the list.
        ASSERT_EQ(tooltips.size(), 1u);
        tooltips[0]->ButtonClick();
        s.Frames();
        EXPECT_FALSE(s.screen->visible()) << "the set screen closes";
        EXPECT_EQ(SetScreenWorld::InStack<ClothingSetScreen>(), 0);
        // The condition reads as (tailorOpen or NewTailor) ? 1 : 0. In the shop case the tailor
        // was open beforehand, so it still counts as 1 beneath the shop.
        EXPECT_EQ(SetScreenWorld::InStack<ClothingCraftScreen>(), c.tailorOpen || c.leads == Leads::NewTailor ? 1 : 0);
        EXPECT_EQ(SetScreenWorld::InStack<ClothingShopScreen>(), c.leads == Leads::Shop ? 1 : 0);
        UIScreen<>* top = ScreenController::Instance()->GetTopScreen();
        if (c.leads == Leads::Shop) {
            EXPECT_EQ(top, s.patternShop);
            s.patternShop->Close();
        } else {
            EXPECT_EQ(top, s.tailor);
        }
        if (c.leads == Leads::TailorUnderneath) {
            // This is the check that separates coming back to the open tailor screen from closing
            // it and opening it again, which the stack count alone would not notice.
            EXPECT_EQ(s.tailor->showId, tailorShow) << "the open tailor screen is not opened again";
        }
        s.Frames();
        s.world.PlayAll();
    }
}

// Opening records the open time the pop-up cooldown reads; the collect button shows while the
// collection is Collectable; collecting closes the screen, shows the reward and moves the event on;
// a refused completion leaves the screen open; a refresh without an active set closes it.
TEST(ClothingSetScreenTest, CollectingTheSet) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "collected");
        SetScreenWorld s;
        auto clothing = s.world.Clothing(0xC01);
        s.world.Set(-100, 3600, {clothing});
        // The second set starts just as the first ends, at 3600, so it is still waiting when the
        // first one is collected.
        s.world.Set(3600, 7200, {s.world.Clothing(0xC02)});
        s.world.roleplaying.curCollection = s.world.SetAt(0).starts;
        s.world.BuildTailor();
        s.world.Start();
        (void)ClothingSetScreen::Show();
        s.Frames();
        EXPECT_EQ(LastScreenOpenTimer::Get(std::string(ClothingSetScreen::kOpenTimeKey)), korv::Timestamp(ClothingSetWorld::kStart));
        EXPECT_FALSE(s.screen->collectButton->ActiveSelf());
        // The pattern goes straight into the module without a request, so the test refreshes the
        // screen itself. The set has a single entry, and owning that one pattern is enough to make
        // it Collectable.
        s.world.roleplaying.patterns.push_back(clothing);
        s.screen->Refresh();
        EXPECT_TRUE(s.screen->collectButton->ActiveSelf());
        EXPECT_EQ(ClothingSetScreen::GetCurrentSetState(), modules::ClothesCollectionState::Collectable);

        // The action only gets as far as sending its request. The outcome is decided below, by
        // refusing the request or by playing it.
        s.screen->CollectAction();
        s.Frames();
        ASSERT_EQ(s.world.SentCount<Roleplaying::CompleteCollection>(), 1u);
        if (refused) {
            s.world.w.AnswerNext(true);
            s.Frames();
            EXPECT_TRUE(s.screen->IsFullyOpened());
            EXPECT_EQ(SetScreenWorld::InStack<RewardScreen>(), 0);
            // The set goes (the module moved on elsewhere): the next refresh closes the screen.
            s.world.roleplaying.curCollection = korv::Timestamp(1);
            // The start time names the collection, so with one that belongs to no set the refresh
            // finds nothing left to show.
            s.screen->Refresh();
            s.Frames();
            EXPECT_FALSE(s.screen->visible());
            continue;
        }
        s.world.w.PlayNext();
        s.Frames();
        EXPECT_FALSE(s.screen->visible());
        EXPECT_EQ(SetScreenWorld::InStack<RewardScreen>(), 1);
        EXPECT_TRUE(s.world.roleplaying.curCompleted);
        // The lookup can give null, hence the test in the condition. An open reward screen is
        // closed so that whatever waits for it can end before the world is destroyed.
        if (RewardScreen* rewards = ScreenController::Instance()->GetScreenNow<RewardScreen>()) rewards->Close();
        s.Frames();
        s.world.PlayAll();
    }
}

// The set screen's collect button and an entry's own button run their actions when clicked: the
// collection's completion is sent, the entry's tooltip opens.
TEST(ClothingSetScreenTest, ItsCollectButtonAndEntriesRunTheirActionsWhenClicked) {
    struct Case {
        const char* name;
        bool collect;
    };
    for (const Case& c : {Case{"the collect button", true}, Case{"an entry", false}}) {
        SCOPED_TRACE(c.name);
        SetScreenWorld s;
        auto clothing = s.world.Clothing(0xC01);
        s.world.Set(-100, 3600, {clothing});
        s.world.roleplaying.curCollection = s.world.SetAt(0).starts;
        // The collect button shows only for a Collectable collection, so its case needs the
        // pattern. An entry's tooltip opens without it.
        if (c.collect) s.world.roleplaying.patterns.push_back(clothing);
        s.world.BuildTailor();
        s.world.Start();
        (void)ClothingSetScreen::Show();
        s.Frames();
        ASSERT_TRUE(s.screen->IsFullyOpened());
        engine::core::SceneObject& target = c.collect ? *s.screen->collectButton : s.screen->set.Elements().at(0)->Owner();
        engine::ui::PointerData click;
        // The click goes through the button itself and not through `CollectAction` or
        // `ClickAction`, so this also covers the link between button and action, which tests
        // calling the actions directly would not notice missing.
        target.Get<engine::ui::Button>()->OnPointerClick(click);
        s.Frames();
        if (c.collect) {
            EXPECT_EQ(s.world.SentCount<Roleplaying::CompleteCollection>(), 1u);
        } else {
            ASSERT_EQ(s.Tooltips().size(), 1u);
            // Dismissed, the entry's flow ends before the world goes.
            s.Tooltips()[0]->Close();
        }
        s.world.PlayAll();
        s.Frames();
    }
}

// An award tooltip that records what it is given.
class RecordingAwardToolTip final : public AwardToolTip {
public:
    // Static, because the tooltip that opens need not be the template object the test registered.
    // It keeps its content between tests, so a test has to clear it before use.
    static inline std::vector<Data> seen;
    void SetData(Data data) override {
        // The copy has to be taken before the next line moves the data away. The base method still
        // runs, so the tooltip behaves as usual.
        seen.push_back(data);
        AwardToolTip::SetData(std::move(data));
    }
};

// The reward area opens the award tooltip of the set's collection rewards above it, headed
// "Reward"; the help button opens the full-screen help.
TEST(ClothingSetScreenTest, TheRewardAreaShowsTheSetsRewardsAndTheHelpButtonTheHelp) {
    SetScreenWorld s;
    engine::core::ObjectTable& table = s.world.w.entities.world.table();
    engine::core::SceneObject& awardTemplate = table.Create("Award tooltip");
    awardTemplate.SetActive(false);
    awardTemplate.Add<engine::ui::UiRect>();
    // Registered under the base type, which is the type the screen asks for, so the recording
    // tooltip takes the place of the ordinary one.
    GUIProvider::LoadedUIElements()[typeid(AwardToolTip)] = &awardTemplate.Add<RecordingAwardToolTip>();
    RecordingAwardToolTip::seen.clear();
    s.world.Screen<FullScreenHelpScreen>("Help screen");
    auto clothing = s.world.Clothing(0xC01);
    s.world.Set(-100, 3600, {clothing});
    // Two different amounts, so that a missing, repeated or reordered reward makes the comparison
    // fail.
    s.world.shop->shopSets[0].collectionRewards = {configs::ItemStack::Money(5), configs::ItemStack::Money(7)};
    s.world.roleplaying.curCollection = s.world.SetAt(0).starts;
    s.world.BuildTailor();
    s.world.Start();
    (void)ClothingSetScreen::Show();
    s.Frames();
    ASSERT_TRUE(s.screen->IsFullyOpened());

    engine::ui::PointerData click;
    s.screen->rewardTooltip->Owner().Get<engine::ui::Button>()->OnPointerClick(click);
    s.Frames();
    ASSERT_EQ(RecordingAwardToolTip::seen.size(), 1u);
    EXPECT_EQ(RecordingAwardToolTip::seen[0].second, s.world.shop->shopSets[0].collectionRewards);
    // The heading is a pointer, so it is checked for null before it is read.
    ASSERT_NE(RecordingAwardToolTip::seen[0].first, nullptr);
    EXPECT_EQ(RecordingAwardToolTip::seen[0].first->ToString(), GlobalKeys::Reward.ToString());
    const std::vector<AwardToolTip*> open = s.screen->Owner().FindAllInChildren<AwardToolTip>(false);
    // One tooltip is expected although the template exists as well: that one is inactive and lies
    // outside the screen.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->target(), s.screen->rewardTooltip.Get());
    EXPECT_EQ(open[0]->position, TooltipPosition::Top);
    open[0]->Close();

    s.screen->helpButton->Get<engine::ui::Button>()->OnPointerClick(click);
    s.Frames();
    EXPECT_EQ(SetScreenWorld::InStack<FullScreenHelpScreen>(), 1);
    // The struct's destructor removes only the text tooltip's entry, so this test takes out its
    // own before the world and the template in it are destroyed.
    GUIProvider::LoadedUIElements().erase(typeid(AwardToolTip));
}

}  // namespace
}  // namespace tamrows::client::testing
