/*
 * Tests the relations screen against a real Relations module, with small hand-made configs and
 * requests that run locally. The fixture builds the object tree the screen expects, then each test
 * sets the cooldown, levels, points or items, opens the screen, lets some frames pass and checks
 * which objects are visible and which requests were sent. Data is usually set before Open or
 * Choose, because those refresh the views; a change made while the screen is open needs
 * NotifyChanges. The last tests cover the fame tooltip and the slots filled by
 * InstallRelationsScreenServices.
 */
#include "client/features/retention/relations/relations_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/retention/relations/relation_milestone_views.h"
#include "client/features/retention/relations/relations_services.h"
#include "client/features/retention/relations/upgrade_relations_level_screen.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/resource_fake_system.h"
#include "client/widgets/fame_widget.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world_objects/home/gazebo_entity_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_graphic.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/progression/character_relation.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/party_data.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using configs::CharacterRelationsData;
using configs::ItemStack;
using configs::MilestoneLevel;
using korv::localization::LStringPtr;

// Tests the whole chain of parents, so a shown object on a hidden tab counts as not visible. Null
// counts as not visible too.
bool Visible(const engine::core::SceneObject* object) { return object != nullptr && object->ActiveInHierarchy(); }
bool Visible(const engine::core::ObjectRef<engine::core::SceneObject>& object) { return Visible(object.Get()); }
template <class T>
bool Visible(const engine::core::ObjectRef<T>& view) {
    // For a reference to a component, the object that owns it is what can be shown or hidden.
    return view.Get() != nullptr && view->Owner().ActiveInHierarchy();
}

// The relations screen built as its scene is (the list with its element template under a canvas,
// so elements take scripted taps; the character page with its milestone rows and active view in a
// scroll view), the message box and the level-up screen loaded. Relations rules: milestones at
// levels 1, 2, 3 and 4, four levels (the highest is 5) of 3 points each, every level-up costing 10
// coins. Characters "Mira" (order 3, met at level 1), "Oren" (order 2) and "Tess" (order 1), the
// party settings (6 h cooldown) and a party speed-up item. Requests run locally at once.
class RelationsScreenTest : public PopupTest {
protected:
    RelationsScreenTest() {
        profile.Add(relations);
        // Level-ups and party starts report statistics.
        profile.Add(status);
        profile.Add(extra);
        // Requests take effect at once, so tests can read the module's new state after a few
        // frames. The refusal test switches this off to hold a request open.
        sender->runLocally = true;
        // No purchase flow of this initialisation is open.
        UserGlobal::EnsureEnoughInProgress = -1;
        clock.Set(100000);
        mira = Character(0x7401, "Mira", 3);
        oren = Character(0x7402, "Oren", 2);
        tess = Character(0x7403, "Tess", 1);
        // Milestones at levels 1 to 4 give each of the screen's four rows a level of its own,
        // which lets the row test tell passed, current and later ones apart.
        rules->milestiones = {{1}, {2}, {3}, {4}};
        // Each level needs 3 points and awards 2 coins. The cost of 10 coins is not here but in
        // each character's own levels.
        for (int i = 0; i < 4; ++i) rules->levels.push_back({0, MilestoneLevel::Initial, 3, 5, {ItemStack::Money(2)}});
        rules->fameLevels = {{0, {}, {}}, {10, {}, {}}};
        // PartySpeedupItem indexes this list by the enum value and returns null past its end, so
        // the list is made long enough before the Party entry gets the ticket.
        global->speedupTypes.resize(8);
        global->speedupTypes[static_cast<std::size_t>(configs::SpeedupType::Party)].speedupItem = ticket;
        // Loaded after the rules and speed-up entries are filled in, so the catalog is built from
        // finished configs.
        loaded.Reload({mira, oren, tess, rules, party, global, ticket});
        // The widgets' balance (levels and energy) stays the one in force.
        IEconomyBalance::SetCurrent(balance);
        // Mira is the one character met from the start. Tests change her level and points through
        // `record`, without touching the module.
        relations.characters.Set(mira, record);
        record->totalLevel = 1;
        // No coins by default: a test that needs an affordable level-up sets the money itself.
        SetMoney(0);

        box = &Screen<MessageBoxPopup>("MessageBox", [this](MessageBoxPopup& s, engine::core::SceneObject& o) {
            s.text = &world.gui.Object("Text", &o).Add<LText>();
            s.okText = &world.gui.Object("Ok", &o).Add<LText>();
            s.cancelText = &world.gui.Object("Cancel", &o).Add<LText>();
        });
        levelUp = &Screen<UpgradeRelationsLevelScreen>("LevelUp", [this](UpgradeRelationsLevelScreen& s, engine::core::SceneObject& o) {
            s.header = &world.gui.Object("Header", &o).Add<LText>();
            s.rewards.view = ListTemplate(o, "Rewards");
        });
        screen = &Screen<RelationsScreen>("Relations", [this](RelationsScreen& s, engine::core::SceneObject& o) {
            // The size, the canvas and the hit tester are what scripted taps need to find an
            // element.
            o.Add<engine::ui::UiRect>().sizeDelta = {1280, 1024};
            o.Add<engine::ui::Canvas>();
            o.Add<engine::ui::GraphicHitTester>();
            engine::core::SceneObject& list = world.gui.Object("List", &o);
            list.Add<engine::ui::UiRect>();
            s.tabSelectCharacter = &list;
            engine::core::SceneObject& characters = world.gui.Object("Characters", &list);
            characters.Add<engine::ui::UiRect>();
            engine::core::SceneObject& element = world.gui.Object("Character", &characters);
            // Elements are 100 wide, which the tap test relies on when it spaces them 200 apart.
            element.Add<engine::ui::UiRect>().sizeDelta = {100, 100};
            element.Add<engine::ui::UiGraphic>();
            auto& view = AddRead<RelationsCharacterElement>(element);
            view.characterIcon = &world.gui.Object("Head", &element).Add<engine::ui::SpriteImage>();
            view.levelGroup = &world.gui.Object("LevelGroup", &element);
            view.level = &world.gui.Object("Level", view.levelGroup.Get()).Add<LText>();
            view.upgradePossible = &world.gui.Object("Upgrade", &element);
            view.upgradePossibleNotEnough = &world.gui.Object("UpgradeNotEnough", &element);
            // The object built above is the template from which the list makes one element per
            // character.
            s.characterList.view = &view;
            s.mainTimerGroup = &world.gui.Object("MainTimer", &list);
            s.mainNextPartyTimer = &world.gui.Object("Time", s.mainTimerGroup.Get()).Add<LText>();
            s.hatIcon = &world.gui.Object("Hat", &list);

            engine::core::SceneObject& page = world.gui.Object("Page", &o);
            s.tabCharacter = &page;
            s.charName = &world.gui.Object("Name", &page).Add<LText>();
            s.charImage = &world.gui.Object("Head", &page).Add<engine::ui::SpriteImage>();
            s.timerGroup = &world.gui.Object("Timer", &page);
            s.nextPartyTimer = &world.gui.Object("Time", s.timerGroup.Get()).Add<LText>();
            s.speedupItemCount = &world.gui.Object("Price", &page).Add<LText>();
            s.startPartyButton = &world.gui.Object("Start", &page);
            s.startPartyForItemButton = &world.gui.Object("StartEarly", &page);
            engine::core::SceneObject& scroll = world.gui.Object("Milestones", &page);
            scroll.Add<engine::ui::UiRect>();
            s.milestoneScroll = &scroll.Add<engine::ui::ScrollView>();
            engine::core::SceneObject& content = world.gui.Object("Content", &scroll);
            content.Add<engine::ui::UiRect>();
            engine::core::SceneObject& row = world.gui.Object("Row", &content);
            auto& inactive = AddRead<RelationsInactiveMilestoneView>(row);
            inactive.text = &world.gui.Object("Name", &row).Add<LText>();
            inactive.level = &world.gui.Object("Level", &row).Add<LText>();
            inactive.checkmark = &world.gui.Object("Check", &row);
            inactive.locked = &world.gui.Object("Lock", &row);
            // Only one row is built by hand; the screen's OnCreated makes the other three from it
            // under the same parent.
            s.inactiveMilestoneViewPrototype = &inactive;
            engine::core::SceneObject& activeObject = world.gui.Object("Active", &content);
            activeObject.Add<engine::ui::UiRect>();
            auto& active = activeObject.Add<RelationsActiveMilestoneView>();
            active.level = &world.gui.Object("Level", &activeObject).Add<LText>();
            active.nextLevel = &world.gui.Object("Next", &activeObject).Add<LText>();
            active.milestone = &world.gui.Object("Milestone", &activeObject).Add<LText>();
            active.stateLevelInfo = &world.gui.Object("Missing", &activeObject);
            active.levelInfoList.view = ListTemplate(*active.stateLevelInfo, "Cost");
            active.stateLevel = &world.gui.Object("Possible", &activeObject);
            active.levelList.view = ListTemplate(*active.stateLevel, "Cost");
            // Placed beside the active view and not inside it, because it has to be visible at the
            // highest level, when the active view is hidden.
            active.maxRelationGroup = &world.gui.Object("Max", &content);
            s.activeMilestoneView = &active;
        });
    }
    // Undoes what reaches beyond one fixture: the purchase marker, the module listeners that
    // screens have added, and the service slots some tests fill.
    ~RelationsScreenTest() override {
        UserGlobal::EnsureEnoughInProgress = 0;
        korv::ModuleBase::ClearAllEventListeners();
        WorldObjectServices::Reset();
        ExpeditionServices::Reset();
    }

    std::shared_ptr<CharacterRelationsData> Character(std::int32_t id, const char* name, std::int32_t order) {
        auto character = configs::testing::MakeItem<CharacterRelationsData>(id, name);
        character->caption = korv::localization::Lkey<>(name);
        character->order = order;
        // Four entries, as many as the rules have levels, each costing 10 coins.
        for (int i = 0; i < 4; ++i) character->levels.push_back({{ItemStack::Money(10)}, {}});
        return character;
    }
    // Replaces any earlier record and sends no notification, so an open screen needs NotifyChanges
    // or a new Choose before it shows the change.
    void Meet(const std::shared_ptr<CharacterRelationsData>& character, std::int32_t level, std::int32_t points = 0) {
        auto met = std::make_shared<configs::CharacterRelation>();
        met->totalLevel = level;
        met->relationPoints = points;
        relations.characters.Set(character, met);
    }
    // The party was just played: the next one in 6 hours.
    void PartyPlayed() { relations.lastPartyTime = korv::Timestamp::Now(); }
    // Opening takes a few frames. The assertion stops a test early if another screen is on top,
    // before later checks can mislead.
    void Open() {
        (void)RelationsScreen::Show();
        world.Frames(3);
        ASSERT_EQ(world.controller->GetTopScreen(), screen);
    }
    // Sets the character directly, without a tap, so it also works for tests whose elements have
    // no position.
    void Choose(const std::shared_ptr<CharacterRelationsData>& character) {
        screen->ChooseCharacter(character);
        world.Frames();
    }
    std::vector<RelationsCharacterElement*> Elements() const { return screen->characterList.Elements(); }
    RelationsActiveMilestoneView& Active() const { return *screen->activeMilestoneView; }
    // The requests of type T sent so far, in order.
    template <class T>
    std::vector<T*> Sent() const {
        // The result points into requests owned by the sender, in the order they were sent, and
        // leaves out those of other types.
        std::vector<T*> found;
        for (const auto& request : sender->sent) {
            if (auto* typed = dynamic_cast<T*>(request.get())) found.push_back(typed);
        }
        return found;
    }
    // The placeholder of a key shown in the label ("<none>" for another text).
    static std::string KeyOf(const engine::core::ObjectRef<LText>& label) {
        // Compares by key and not by translated text, so the checks do not depend on a loaded
        // language.
        const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(label->text().get());
        return key != nullptr ? key->placeholder() : "<none>";
    }

    TestGameClock clock{profile, 100000};
    modules::Relations relations;
    Status status;
    ProfileExtra extra;
    std::shared_ptr<CharacterRelationsData> mira, oren, tess;
    std::shared_ptr<configs::RelationsData> rules = configs::testing::MakeItem<configs::RelationsData>(0x7410, "Relations");
    std::shared_ptr<configs::PartyData> party = configs::testing::MakeItem<configs::PartyData>(0x7411, "Party");
    std::shared_ptr<configs::GlobalConfigs> global = configs::testing::MakeItem<configs::GlobalConfigs>(0x7412, "Global");
    std::shared_ptr<configs::ItemData> ticket = configs::testing::MakeItem<configs::ItemData>(0x7413, "PartyTicket");
    configs::testing::LoadedConfigs loaded{{}};
    // The same object sits in relations.characters for Mira, so tests write her state here and
    // read the effect of a level-up from it.
    std::shared_ptr<configs::CharacterRelation> record = std::make_shared<configs::CharacterRelation>();
    MessageBoxPopup* box = nullptr;
    UpgradeRelationsLevelScreen* levelUp = nullptr;
    RelationsScreen* screen = nullptr;
};

// The expected order is Mira (level 1), Tess (level 0, order 1), Oren (level 0, order 2). Mira has
// the highest order number, so a sort by order alone would put her last.
TEST_F(RelationsScreenTest, TheListPutsMetCharactersByLevelFirstThenTheOthersByOrderAndOnlyMetOnesTakeTaps) {
    Open();
    ASSERT_EQ(Elements().size(), 3u);
    EXPECT_EQ(Elements()[0]->characterData, mira) << "met, level 1";
    EXPECT_EQ(Elements()[1]->characterData, tess) << "not met: level 0, then by order (Tess 1, Oren 2)";
    EXPECT_EQ(Elements()[2]->characterData, oren);

    RelationsCharacterElement& unmet = *Elements()[2];
    EXPECT_FALSE(unmet.interactable());
    EXPECT_EQ(unmet.characterIcon->color.a, 0.5f) << "tinted with inactiveColor";
    EXPECT_FALSE(Visible(unmet.levelGroup));
    RelationsCharacterElement& met = *Elements()[0];
    EXPECT_EQ(met.characterIcon->color.a, 1.0f);
    ASSERT_TRUE(Visible(met.levelGroup));
    EXPECT_EQ(met.level->text()->ToString(), "1");

    // Each element gets a place of its own for the taps.
    for (std::size_t i = 0; i < Elements().size(); ++i) {
        // Gives x positions -200, 0 and 200. At a width of 100 the elements do not overlap, so a
        // tap can only hit the one it names.
        Elements()[i]->Owner().Get<engine::ui::UiRect>()->anchoredPosition = {static_cast<float>(i) * 200 - 200, 0};
    }
    // Element 2 is Oren, who has not been met. The tap must leave both the chosen character and
    // the visible tab as they were.
    Tap("Relations/List/Characters/Character #2");
    EXPECT_EQ(screen->character, nullptr) << "a character not yet met ignores the tap";
    EXPECT_TRUE(Visible(screen->tabSelectCharacter));
    Tap("Relations/List/Characters/Character #0");
    EXPECT_EQ(screen->character, mira);
    EXPECT_TRUE(Visible(screen->tabCharacter));
    EXPECT_FALSE(Visible(screen->tabSelectCharacter));
    screen->BackClick();
    EXPECT_TRUE(Visible(screen->tabSelectCharacter));

    Meet(oren, 2);
    // Meet only changes data; this notification is what makes the open screen sort again. Levels
    // 2, 1, 0 then give Oren, Mira, Tess.
    relations.NotifyChanges();
    world.Frames();
    ASSERT_EQ(Elements().size(), 3u);
    EXPECT_EQ(Elements()[0]->characterData, oren) << "level 2 goes first, refreshed while open";
    EXPECT_EQ(Elements()[1]->characterData, mira);
    EXPECT_EQ(Elements()[2]->characterData, tess);
}

// Runs both readiness states with and without items, and checks the list tab before the character
// page, since each has its own timer group.
TEST_F(RelationsScreenTest, TheStartButtonsFollowTheCooldownAndTheSpeedUpItems) {
    struct Case {
        bool ready;
        std::int32_t tickets;
        // The expected visibility of the normal button, the early button and both timers.
        bool start, early, countdown;
    };
    // The second case shows that items alone do not bring up the early button, the third that a
    // cooldown without items leaves no button at all.
    const Case cases[] = {
        {true, 0, true, false, false},
        {true, 2, true, false, false},
        {false, 0, false, false, true},
        {false, 1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ready " << c.ready << ", items " << c.tickets);
        // A default timestamp stands for no recent party, so one can start; the current time puts
        // the whole 6 hours ahead.
        relations.lastPartyTime = c.ready ? korv::Timestamp() : korv::Timestamp::Now();
        profile.inventory.items.Set(ticket, c.tickets);
        Open();
        EXPECT_EQ(Visible(screen->hatIcon), c.ready);
        EXPECT_EQ(Visible(screen->mainTimerGroup), c.countdown);
        Choose(mira);
        EXPECT_EQ(Visible(screen->startPartyButton), c.start);
        EXPECT_EQ(Visible(screen->startPartyForItemButton), c.early);
        EXPECT_EQ(Visible(screen->timerGroup), c.countdown);
        if (c.countdown) {
            EXPECT_EQ(screen->speedupItemCount->text()->ToString(), "1");
        }
        // Closed fully between cases, so that the next Open starts again from the list with the
        // new data.
        screen->Close();
        world.Frames(3);
    }
}

// Nothing notifies the module here, so the refresh can only come from the countdown's own
// callback.
TEST_F(RelationsScreenTest, TheCountdownReachingZeroWhileOpenShowsTheStartButton) {
    PartyPlayed();
    Open();
    Choose(mira);
    ASSERT_FALSE(Visible(screen->startPartyButton));
    // Advances 21601 seconds, one more than the 6 hour cooldown, so the end is clearly passed.
    clock.Advance(6 * 3600 + 1);
    world.Frames(3, 1.0f);
    EXPECT_TRUE(Visible(screen->startPartyButton)) << "refreshed without reopening";
    EXPECT_FALSE(Visible(screen->timerGroup));
}

TEST_F(RelationsScreenTest, OpeningWithNoPartyReadyClearsTheGazeboReminder) {
    // The flag belongs to a shared event and not to the fixture, so it is set by hand to prove
    // that the first opening leaves it alone.
    GazeboEntityBehaviour::ShowIconEvent::Get().showIcon = true;
    Open();
    EXPECT_TRUE(GazeboEntityBehaviour::ShowIconEvent::Get().showIcon) << "a party is ready: the reminder stays";
    screen->Close();
    world.Frames(3);
    // The same screen is opened twice with only the cooldown changed, which ties the clearing to
    // PartyReady and not to the opening itself.
    PartyPlayed();
    Open();
    EXPECT_FALSE(GazeboEntityBehaviour::ShowIconEvent::Get().showIcon);
}

// Answers no first and then yes on the same open screen, so the request count goes from 0 to 1 and
// each answer's effect can be told apart.
TEST_F(RelationsScreenTest, APartyAtTheHighestLevelAsksFirstAndNoStartsNothing) {
    record->totalLevel = rules->maxLevel();
    Open();
    Choose(mira);
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // The task is kept to check that a no ends it. For a yes only the sent request is checked.
        const korv::Task<void> start = screen->StartParty(false);
        world.Frames(3);
        ASSERT_EQ(world.controller->GetTopScreen(), box);
        // The text is a template plus the value put into it. Both parts are checked separately:
        // the template's key and the character's caption as [name].
        const auto* text = dynamic_cast<const korv::localization::LParamString<LStringPtr>*>(box->text->text().get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->source().placeholder(), "У вас максимальный уровень отношений c [name]. Все равно встретиться?");
        EXPECT_EQ(dynamic_cast<const korv::localization::Lkey<>*>(text->data().get())->placeholder(), "Mira");
        EXPECT_EQ(KeyOf(box->okText), GlobalKeys::Yes.placeholder());
        EXPECT_EQ(KeyOf(box->cancelText), GlobalKeys::No.placeholder());
        // Both answers close the popup; StartParty is waiting for this result and goes on in the
        // following frames.
        yes ? box->CloseOk() : box->CloseCancel();
        world.Frames(3);
        EXPECT_EQ(Sent<modules::Relations::StartParty>().size(), yes ? 1u : 0u);
        if (!yes) {
            EXPECT_TRUE(start.IsCompleted());
        }
    }
}

// Calls StartParty directly, because the normal button is hidden during the cooldown. The refusal
// comes from the start itself, not from the screen's own checks.
TEST_F(RelationsScreenTest, ARefusedStartKeepsTheScreenOpenAndReleasesTheLock) {
    PartyPlayed();
    Open();
    Choose(mira);
    korv::Task<void> start = screen->StartParty(false);
    world.Frames(3);
    ASSERT_TRUE(start.IsCompleted());
    // The failure is stored in the finished task and comes out when the result is read.
    EXPECT_THROW(start.GetResult(), std::exception) << "\"Party is not ready\"";
    EXPECT_TRUE(screen->opened());
    EXPECT_EQ(world.controller->GetTopScreen(), screen);
    // The lock is released while the exception leaves the inner block in StartParty, so the player
    // can go on using the screen.
    EXPECT_FALSE(ScreenController::Instance()->locked());
}

TEST_F(RelationsScreenTest, AnEarlyStartPaysWithTheSpeedUpItem) {
    PartyPlayed();
    // Exactly one item, the amount asked for, so the start goes ahead without a purchase.
    profile.inventory.items.Set(ticket, 1);
    Open();
    Choose(mira);
    (void)screen->StartParty(true);
    world.Frames(3);
    const std::vector<modules::Relations::StartParty*> sent = Sent<modules::Relations::StartParty>();
    ASSERT_EQ(sent.size(), 1u);
    // StartParty passes -1 for an early start and 0 for a normal one, so this proves that the
    // early path was taken.
    EXPECT_EQ(sent[0]->cash, -1);
    EXPECT_EQ(sent[0]->character, mira);
    EXPECT_EQ(relations.partyWithCharacter, mira);
}

TEST_F(RelationsScreenTest, TheMilestoneRowsCheckPassedOnesLockLaterOnesAndTheActiveViewTakesTheCurrentRow) {
    struct Case {
        std::int32_t level;
        // Per row Initial..Friend: 'c' checkmark, 'l' locked, '-' hidden (the current one).
        const char* rows;
        bool active;
    };
    // At level 3 the milestones of levels 1 and 2 are passed, level 3 is current and level 4 is
    // still locked, hence "cc-l". Level 5 is above them all, so each row has a checkmark and there
    // is no current one.
    const Case cases[] = {{1, "-lll", true}, {3, "cc-l", true}, {4, "ccc-", true}, {5, "cccc", false}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        record->totalLevel = c.level;
        // Choosing Mira again refreshes the page, which is how the level written straight into
        // `record` reaches the views.
        Choose(mira);
        ASSERT_EQ(screen->inactiveViews.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            const RelationsInactiveMilestoneView& row = *screen->inactiveViews[i];
            // The rows are in the order of the enum, whose first four values are 0 to 3.
            EXPECT_EQ(row.curLevel, static_cast<MilestoneLevel>(i));
            // Hidden is tested first, because the marks of a hidden row say nothing. A shown row
            // with neither mark gives '?', which fails in every case.
            const char shown = !row.Owner().ActiveSelf() ? '-' : Visible(row.checkmark) ? 'c' : Visible(row.locked) ? 'l' : '?';
            EXPECT_EQ(shown, c.rows[i]) << "row " << i;
        }
        EXPECT_EQ(Active().Owner().ActiveSelf(), c.active);
        EXPECT_EQ(Visible(Active().maxRelationGroup), !c.active) << "maxRelationGroup at BestFriend";
        if (c.active) {
            // The position of '-' in the expected text is the index of the hidden row. The active
            // view may stand right before or right after it, so only the distance is compared.
            const int hidden = static_cast<int>(std::string(c.rows).find('-'));
            const int at = Active().Owner().SiblingIndex();
            const int row = screen->inactiveViews[static_cast<std::size_t>(hidden)]->Owner().SiblingIndex();
            EXPECT_EQ(std::abs(at - row), 1) << "the active view stands beside the current milestone's hidden row";
        }
    }
}

// Separates the two conditions of a level-up: 3 points and 10 coins.
TEST_F(RelationsScreenTest, PointsAndItemsChooseTheActiveStateAndTheListMark) {
    struct Case {
        std::int32_t points, coins;
        bool possible, mark, markNotEnough;
    };
    // 2 points are too few whatever the money. With 3 points, 50 coins cover the cost of 10 and 5
    // do not; the page shows the level as possible in both cases, and only the list's mark
    // differs.
    const Case cases[] = {{2, 50, false, false, false}, {3, 50, true, true, false}, {3, 5, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " points, " << c.coins << " coins");
        // Points and coins are set before Open, so the list element is already built from them.
        record->relationPoints = c.points;
        SetMoney(c.coins);
        Open();
        RelationsCharacterElement& element = *Elements()[0];
        EXPECT_EQ(Visible(element.upgradePossible), c.mark);
        EXPECT_EQ(Visible(element.upgradePossibleNotEnough), c.markNotEnough) << "enough points but missing items";
        Choose(mira);
        EXPECT_EQ(Visible(Active().stateLevel), c.possible);
        EXPECT_EQ(Visible(Active().stateLevelInfo), !c.possible);
        screen->Close();
        world.Frames(3);
    }
}

TEST_F(RelationsScreenTest, ALevelUpPaysRaisesAndPlaysTheCutsceneOfThePaidLevelThenTheLevelUpScreen) {
    // Two different cutscenes, so that the log shows which one was used. Going from level 1 to
    // level 2 belongs to index 0, the entry that was paid for.
    mira->levels[0].cutscene = configs::Cutscene(korv::Guid::Parse("c0ffee00000000000000000000000001"));
    mira->levels[1].cutscene = configs::Cutscene(korv::Guid::Parse("c0ffee00000000000000000000000002"));
    // Exactly the points one level needs.
    record->relationPoints = 3;
    SetMoney(50);
    Open();
    Choose(mira);
    (void)Active().LevelUpGiftClick();
    world.Frames(5);
    ASSERT_EQ(Sent<modules::Relations::UpgradeLevel>().size(), 1u);
    EXPECT_EQ(record->totalLevel, 2);
    // 50 - 10 + 2 = 42: the cost from the character's level and the award from the rules.
    EXPECT_EQ(profile.inventory.CurrencyOf(configs::CurrencyType::Money).count, 42) << "10 paid, 2 awarded";
    // The sample cutscenes are not in the asset list: the player skips them, naming them.
    EXPECT_TRUE(world.Logged("Skipping cutscene " + mira->levels[0].cutscene.guid())) << "the cutscene of the level that was paid";
    EXPECT_FALSE(world.Logged("Skipping cutscene " + mira->levels[1].cutscene.guid()));
    EXPECT_EQ(world.controller->GetTopScreen(), levelUp);
    EXPECT_FALSE(ScreenController::Instance()->locked());
}

// Two parts on one screen: first no request may go out at all, then one goes out and is refused.
TEST_F(RelationsScreenTest, TheLevelUpDoesNothingAtTheHighestLevelAndARefusalShowsNothing) {
    record->totalLevel = rules->maxLevel();
    SetMoney(50);
    Open();
    Choose(mira);
    (void)Active().LevelUpGiftClick();
    world.Frames(3);
    EXPECT_TRUE(Sent<modules::Relations::UpgradeLevel>().empty());

    // Back to a level-up that would succeed, with 3 points and the 50 coins from above, so that
    // only the refusal can stop it.
    record->totalLevel = 1;
    record->relationPoints = 3;
    Choose(mira);
    // From here on a request stays unanswered until Refuse, which gives the test a moment to look
    // at the lock.
    sender->runLocally = false;
    korv::Task<void> upgrade = Active().LevelUpGiftClick();
    world.Frames(2);
    ASSERT_EQ(Sent<modules::Relations::UpgradeLevel>().size(), 1u);
    // The screen stays locked for as long as the answer is missing, so no second click can get in
    // between.
    EXPECT_TRUE(ScreenController::Instance()->locked());
    Refuse("Upgrade refused");
    world.Frames(3);
    // The refused level-up still finishes its task and releases the lock.
    EXPECT_TRUE(upgrade.IsCompleted());
    EXPECT_FALSE(ScreenController::Instance()->locked());
    EXPECT_EQ(world.controller->GetTopScreen(), screen) << "no level-up screen";
}

TEST_F(RelationsScreenTest, TheFameTooltipListsEachGiftOnceWithItsCount) {
    auto hat = configs::testing::MakeItem<configs::PackageItem>(0x7420, "Hat");
    auto cake = configs::testing::MakeItem<configs::PackageItem>(0x7421, "Cake");
    configs::FameLevelData level;
    // Hat occurs three times with the cake in between, so the gifts have to be grouped even when
    // they are not neighbours, and stay in the order of their first occurrence.
    level.giftsAtLevel = {hat, cake, hat, hat};
    const std::vector<ItemStack> stacks = RelationsFameLevelToolTip::GiftStacks(level);
    ASSERT_EQ(stacks.size(), 2u);
    EXPECT_EQ(stacks[0], ItemStack::Package(hat.get(), 3));
    EXPECT_EQ(stacks[1], ItemStack::Package(cake.get(), 1));
}

TEST_F(RelationsScreenTest, TheFameWidgetsHelpShowsTheTooltipOfTheCurrentAndNextFameLevel) {
    auto hat = configs::testing::MakeItem<configs::PackageItem>(0x7420, "Hat");
    // The levels hold 1, 2 and 3 hats, so the number shown reveals which level it was read from.
    // The first level has a gift but no reach rewards.
    rules->fameLevels = {{0, {hat}, {}}, {10, {hat, hat}, {ItemStack::Money(5)}}, {20, {hat, hat, hat}, {ItemStack::Money(9)}}};
    engine::core::SceneObject& tooltipObject = world.gui.Object("FameTooltip", &canvas);
    tooltipObject.Add<engine::ui::UiRect>();
    auto& tooltip = tooltipObject.Add<RelationsFameLevelToolTip>();
    tooltip.description = &world.gui.Object("Description", &tooltipObject).Add<LText>();
    tooltip.curLevelGroup = &world.gui.Object("Current", &tooltipObject);
    tooltip.rewards.view = ListTemplate(*tooltip.curLevelGroup, "Gifts");
    tooltip.nextLevelGroup = &world.gui.Object("Next", &tooltipObject);
    tooltip.nextLevelRewards.view = ListTemplate(*tooltip.nextLevelGroup, "Gifts");
    // Starts hidden, so that a later active state can only come from the help button.
    tooltipObject.SetActive(false);
    engine::core::SceneObject& widgetObject = world.gui.Object("Fame", &canvas);
    auto& widget = widgetObject.Add<FameWidget>();
    widget.fameTooltip = &tooltip;

    // Called before the services are installed, because afterwards the slot is filled and the
    // default could no longer be seen.
    widget.FameLevelHelp();
    EXPECT_FALSE(tooltipObject.ActiveSelf()) << "the widget's own default opens nothing";
    InstallRelationsScreenServices();
    struct Case {
        std::int32_t fameLevel;
        bool current, next;
        std::int32_t currentGifts, nextGifts;
    };
    // At fame level 0 the current group stays hidden, since that level has no reach rewards, and
    // the next one shows 2 hats. At level 2, the last one, there is no next level and only the
    // current 3 hats are shown.
    const Case cases[] = {{0, false, true, 0, 2}, {1, true, true, 2, 3}, {2, true, false, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fame level " << c.fameLevel);
        relations.fameLevel = c.fameLevel;
        widget.FameLevelHelp();
        ASSERT_TRUE(tooltipObject.ActiveSelf());
        EXPECT_EQ(KeyOf(tooltip.description), RelationsFameLevelToolTip::Description.placeholder());
        EXPECT_EQ(Visible(tooltip.curLevelGroup), c.current) << "only with reach rewards";
        EXPECT_EQ(Visible(tooltip.nextLevelGroup), c.next);
        // The gift counts are compared only for a visible group; for a hidden one the table's 0 is
        // a filler.
        if (c.current) {
            EXPECT_EQ(Shown(tooltip.rewards), (std::vector<ItemStack>{ItemStack::Package(hat.get(), c.currentGifts)}));
        }
        if (c.next) {
            EXPECT_EQ(Shown(tooltip.nextLevelRewards), (std::vector<ItemStack>{ItemStack::Package(hat.get(), c.nextGifts)}));
        }
    }
}

TEST_F(RelationsScreenTest, TheServicesOpenTheScreenAndPointAtACharacter) {
    InstallRelationsScreenServices();
    Meet(oren, 1);
    std::vector<std::type_index> waited;
    std::vector<engine::core::SceneObject*> pointed;
    // Both steps are replaced by recorders that finish at once, so the walk runs without a real
    // tutorial. That is why the screen is opened before the walk starts.
    ExpeditionServices::Current().waitForScreen = [&waited](std::type_index type) {
        waited.push_back(type);
        return ExpeditionServices::Done();
    };
    ExpeditionServices::Current().point = [&pointed](engine::core::SceneObject& target, float, float) {
        pointed.push_back(&target);
        return ExpeditionServices::Done();
    };
    WorldObjectServices::Current().showRelationsScreen();
    world.Frames(3);
    ASSERT_EQ(world.controller->GetTopScreen(), screen);
    // Called through the installed slot, which checks the wiring together with the walk.
    const korv::Task<void> walk = ExpeditionServices::Current().pointAtRelationsCharacter(oren).AsTask();
    world.Frames(2);
    EXPECT_TRUE(walk.IsCompleted());
    ASSERT_EQ(waited.size(), 1u);
    EXPECT_EQ(waited[0], std::type_index(typeid(RelationsScreen)));
    // Looked up again by character, so the check does not depend on where Oren stands in the
    // sorted list. The pointed object must be this very element's owner.
    RelationsCharacterElement* element =
        screen->characterList.Find([this](RelationsCharacterElement& view) { return view.characterData == oren; });
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(pointed.size(), 1u);
    EXPECT_EQ(pointed[0], &element->Owner());
}

}  // namespace
}  // namespace tamrows::client::testing
