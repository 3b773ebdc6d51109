/*
 * Drives a MainScreen assembled from plain objects and reads the outcome from active flags,
 * labels, logged lines and sent requests. Each test owns a HudWorld, which wires the screen's
 * parts into an obstacle world, and fills the HomeServices slots it needs with lambdas. Some tests
 * call the refresh methods on a screen that was not opened; those that depend on subscriptions or
 * popups open it first and run frames until it settles. The slots and start-up services are shared
 * state, so tests set them before the call that reads them and HudWorld resets them at its end.
 */
#include "client/screens/home/hud/main_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/presentation/item_drop_view.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/startup/initialization.h"
#include "client/startup/startup_services.h"
#include "client/kernel/engine_seams.h"
#include "client/widgets/popups/not_enough_resources_popup.h"
#include "client/screens/home/hud/tests/support/list_event.h"
#include "client/world/game_scene_home.h"
#include "client/world/tests/support/tap_handlers.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/clearables.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::client {
namespace {

using configs::TemporaryEventListTarget;
using engine::core::SceneObject;

using TestEvent = testing::ListEvent;

class TestIcon final : public CustomizableMainScreenIcon {
public:
    int refreshes = 0;
    void OnPointerClick(engine::ui::PointerData&) override {}
    void Refresh() override { ++refreshes; }
};

// A provider that answers its one icon, or throws when asked to.
class TestProvider final : public ISpecialIconProvider {
public:
    // Borrowed: the icon lives in the object table. The provider hands out the same one at each
    // call, so a screen that did not look for duplicates would list it twice.
    TestIcon* icon = nullptr;
    bool fail = false;
    CustomizableMainScreenIcon* SpawnSpecialIcon(SceneObject&) override {
        if (fail) throw std::runtime_error("no icon today");
        return icon;
    }
};

// The placeholder of the key a label shows (the test locale has no texts).
std::string Placeholder(const LText& label) {
    const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(label.locale().get());
    return key != nullptr ? key->placeholder() : "(no key)";
}

// Counts the quits of the application.
class QuitCounter final : public StartupServices {
public:
    int quits = 0;
    void QuitApplication() override { ++quits; }
};

// The obstacle world with a main screen built as its scene is: the offers list's template, both
// carousels with their views, the daily icon, the custom icons' container, the dynamite button
// with its counter and buy button, the feature buttons, the fly targets; the message box; the
// dynamite configs. The screen is opened over the world's own test main screen.
struct HudWorld {
    HudWorld() {
        HomeServices::Reset();
        dynamiteItem = configs::testing::MakeItem<configs::ItemData>(0xd1, "Dynamite");
        dynamiteConfig = configs::testing::MakeItem<configs::DynamiteConfig>(0xd2, "dynamites");
        dynamiteConfig->dynamite = dynamiteItem;
        // The world's home and lagoon are named again so that the reloaded catalogue holds them
        // beside the dynamites. The config points to the same item whose id SetDynamites uses,
        // which ties the counter to the inventory.
        w.entities.world.configs->Reload({w.entities.world.home, w.entities.world.lagoon, dynamiteItem, dynamiteConfig});
        hud = &w.LoadScreen<MainScreen>("Main screen");
        SceneObject& root = hud->Owner();
        root.Add<engine::ui::UiRect>();
        auto part = [&](const char* name, SceneObject* parent = nullptr) -> SceneObject& {
            SceneObject& made = table().Create(name, parent != nullptr ? parent : &root);
            made.Add<engine::ui::UiRect>();
            return made;
        };
        SceneObject& right = part("Right list");
        hud->offersList.view = &part("Side icon", &right).Add<SideBarIconView>();
        // Goes over the addresses of the two fields so that both carousels are built alike; the
        // fly targets below are filled in the same way.
        for (auto* carousel : {&hud->carousel1, &hud->carousel2}) {
            SceneObject& object = part("Carousel");
            auto& made = object.Add<OfferCarousel>();
            made.a = &part("A", &object).Add<SideBarIconView>();
            made.b = &part("B", &object).Add<SideBarIconView>();
            *carousel = &made;
        }
        hud->daily = &part("Daily").Add<SideBarIconView>();
        hud->customWidgetOffersContainer = &part("Custom icons");
        hud->dynaButton = &part("Dynamite");
        hud->dynaCounter = &part("Count", hud->dynaButton.Get()).Add<LText>();
        hud->dynaBuyButton = &part("Buy", hud->dynaButton.Get());
        hud->shopButton = &part("Shop");
        hud->orderboardButton = &part("Order board");
        hud->relationsButton = &part("Relations");
        hud->mapButton = &part("Map");
        for (auto* target : {&hud->flyTargetMoney, &hud->flyTargetCash, &hud->flyTargetEnergy, &hud->flyTargetEnergyAlt,
                             &hud->flyTargetInventory, &hud->flyTargetExperience}) {
            *target = &part("Target").Add<ItemDropViewFlyTarget>();
        }

        // The message box needs a scene of its own, because HandleLoadedScene takes a whole scene.
        // Objects made without a parent go to the current root scene, so the root is switched
        // while the box is built and put back afterwards.
        const engine::core::SceneHandle boxScene = table().CreateScene();
        const engine::core::SceneHandle previous = table().RootScene();
        table().SetRootScene(boxScene);
        box = &table().Create("Box").Add<MessageBoxPopup>();
        box->Owner().Add<engine::ui::UiRect>();
        box->header = &table().Create("Header", &box->Owner()).Add<LText>();
        box->text = &table().Create("Text", &box->Owner()).Add<LText>();
        box->okText = &table().Create("Ok", &box->Owner()).Add<LText>();
        box->cancelText = &table().Create("Cancel", &box->Owner()).Add<LText>();
        box->cancelButton = &table().Create("Cancel button", &box->Owner());
        table().SetRootScene(previous);
        // From here on the provider knows the box and QuitDialog can show it; one test erases this
        // very entry to make the showing fail.
        GUIProvider::HandleLoadedScene<MessageBoxPopup>(boxScene);
        Initialization::SetServices(quitter);
    }
    // Runs while the members still exist. The slots may hold lambdas over a test's locals and the
    // start-up services hold the quit counter, so both are released before the next test builds
    // its world.
    ~HudWorld() {
        Initialization::SetServices(nullptr);
        HomeServices::Reset();
    }

    engine::core::ObjectTable& table() { return w.entities.world.table(); }
    // Runs the show task to its end and then 30 frames, so the opening is over when a test looks.
    // Slots that the screen reads or subscribes to while opening have to be set before this call.
    void Open() {
        (void)w.entities.world.Run(MainScreen::Show().ShowTask());
        w.Frames(30);
    }
    // Writes the stock and announces it as a change of the inventory module. Tests that read the
    // button right away also call UpdateWidgetsResources, so they need not run frames for the
    // notice to take effect.
    void SetDynamites(std::int32_t count) {
        w.profile.inventory.items.Set(dynamiteItem->itemId, count);
        w.profile.inventory.NotifyChanges();
    }
    std::vector<ITemporaryEvent*> RightList() const {
        std::vector<ITemporaryEvent*> shown;
        for (SideBarIconView* view : hud->offersList.Elements()) shown.push_back(view->temporaryEvent().get());
        return shown;
    }
    static bool Shown(const engine::core::ObjectRef<SceneObject>& object) { return object.Get()->ActiveSelf(); }

    // Declared first and so destroyed last: the quitter and the configs below go before the world
    // whose object table holds the screens that `hud` and `box` point to.
    testing::ObstacleWorld w;
    std::shared_ptr<QuitCounter> quitter = std::make_shared<QuitCounter>();
    std::shared_ptr<configs::ItemData> dynamiteItem;
    std::shared_ptr<configs::DynamiteConfig> dynamiteConfig;
    MainScreen* hud = nullptr;
    MessageBoxPopup* box = nullptr;
};

// RefreshEvents works here on a screen that was not opened. It sets the lists anew from its
// arguments, so the second call, which brings no carousel events, empties both carousels again.
TEST(MainScreen, SideIconsGoToTheListOfTheirTargetAndTheLaterDailyOfferWins) {
    HudWorld h;
    auto e1 = std::make_shared<TestEvent>(TemporaryEventListTarget::OfferCarouselMain);
    auto e2 = std::make_shared<TestEvent>(TemporaryEventListTarget::OfferCarouselSecond);
    auto e3 = std::make_shared<TestEvent>(TemporaryEventListTarget::RightList);
    auto none = std::make_shared<TestEvent>(TemporaryEventListTarget::None);
    auto daily1 = std::make_shared<TestEvent>(TemporaryEventListTarget::None);
    auto daily2 = std::make_shared<TestEvent>(TemporaryEventListTarget::None);
    // Matches by address. The daily offers have the target None just as `none` does, so this slot
    // alone decides that they reach the daily icon while `none` shows nowhere.
    HomeServices::Current().isDailyOffer = [&](const ITemporaryEvent& e) { return &e == daily1.get() || &e == daily2.get(); };

    h.hud->RefreshEvents({e1, e2, e3, none}, {});
    EXPECT_EQ(h.hud->carousel1->list, std::vector<std::shared_ptr<ITemporaryEvent>>{e1});
    EXPECT_EQ(h.hud->carousel2->list, std::vector<std::shared_ptr<ITemporaryEvent>>{e2});
    EXPECT_EQ(h.RightList(), std::vector<ITemporaryEvent*>{e3.get()});
    EXPECT_FALSE(h.hud->daily->Owner().ActiveSelf()) << "an event of no list that is no daily offer is shown nowhere";

    h.hud->RefreshEvents({daily1, e3, daily2}, {});
    ASSERT_TRUE(h.hud->daily->Owner().ActiveSelf());
    EXPECT_EQ(h.hud->daily->temporaryEvent(), daily2) << "the later daily offer in the visible list wins";
    EXPECT_FALSE(h.hud->carousel1->Owner().ActiveSelf()) << "an empty carousel hides";
    EXPECT_EQ(h.hud->GetEventIcon(std::shared_ptr<ITemporaryEvent>(e3)), h.hud->offersList.Elements().at(0));
    EXPECT_EQ(h.hud->GetEventIcon(std::shared_ptr<ITemporaryEvent>(e1)), nullptr) << "only the right-hand list is searched";
}

TEST(MainScreen, AProvidersLiveIconJoinsTheCustomIconsOnceAndAThrowingProviderIsLogged) {
    HudWorld h;
    auto provider = std::make_shared<TestProvider>();
    auto failing = std::make_shared<TestProvider>();
    failing->fail = true;
    provider->icon = &h.table().Create("Icon", h.hud->customWidgetOffersContainer.Get()).Add<TestIcon>();
    // The failing provider comes first: the one behind it still gets its turn, which shows that a
    // throw is caught per provider and does not end the round. The second refresh returns the same
    // icon, giving one entry in customIcons but two refreshes.
    h.hud->RefreshEvents({}, {failing, provider});
    h.hud->RefreshEvents({}, {failing, provider});
    ASSERT_EQ(h.hud->customIcons.size(), 1u);
    EXPECT_EQ(h.hud->customIcons[0].Get(), provider->icon);
    EXPECT_EQ(provider->icon->refreshes, 2) << "a live icon is refreshed at each refresh";
    EXPECT_TRUE(h.w.entities.world.Logged("[MainScreen] A special icon failed: no icon today"));
}

// A slot of another feature that throws is logged and answers its neutral value: the button does
// nothing, the mark stays hidden.
TEST(MainScreen, AThrowingSlotIsLoggedAndAnswersItsNeutralValue) {
    HudWorld h;
    // HudWorld does not build this mark, so the test adds it. Both slots are set before Open,
    // because the opening already asks for the avatar mark; the shop slot runs with the click.
    h.hud->avatarExcMark = &h.table().Create("Avatar mark", &h.hud->Owner());
    HomeServices::Current().showShop = [] { throw std::runtime_error("no shop here"); };
    // The return type has to be written out: a body that only throws would deduce void, which does
    // not fit a slot that returns bool.
    HomeServices::Current().avatarMark = []() -> bool { throw std::runtime_error("no wardrobe"); };
    h.Open();
    EXPECT_NO_THROW(h.hud->ClickShop());
    EXPECT_TRUE(h.w.entities.world.Logged("[MainScreen] The shop failed: no shop here"));
    EXPECT_TRUE(h.w.entities.world.Logged("[MainScreen] The avatar mark failed: no wardrobe"));
    EXPECT_FALSE(HudWorld::Shown(h.hud->avatarExcMark));
}

// The collection button follows the active collection: hidden without one; with one its mark and
// its timer group follow the collection; a notifying change raises the "Updated" ribbon.
TEST(MainScreen, TheCollectionButtonFollowsTheActiveCollection) {
    HudWorld h;
    auto part = [&](const char* name, SceneObject& parent) -> SceneObject& { return h.table().Create(name, &parent); };
    SceneObject& button = part("Collection", h.hud->Owner());
    h.hud->collectionButton = &button;
    h.hud->collectionExcMark = &part("Mark", button).Add<engine::ui::SpriteImage>();
    h.hud->collectionTimerGroup = &part("Timer", button);
    h.hud->collectionTimer = &part("Time", *h.hud->collectionTimerGroup).Add<LText>();
    SceneObject& ribbon = part("Ribbon", button);
    h.hud->collectionNotification = &ribbon.Add<NotificationWidget>();
    h.hud->collectionNotification->text = &part("Text", ribbon).Add<LText>();
    std::optional<HomeActiveCollection> active;
    std::function<void(bool)> changed;
    // Both lambdas refer to locals: the test alters `active` and then calls the stored listener,
    // upon which the screen asks this slot again. The shared int returned below is a mere token
    // for the subscription.
    HomeServices::Current().activeCollection = [&] { return active; };
    HomeServices::Current().onCollectionsChanged = [&](std::function<void(bool)> listener) {
        changed = std::move(listener);
        return std::make_shared<int>(0);
    };
    h.Open();
    ASSERT_TRUE(changed) << "the screen listens from its opening";
    EXPECT_FALSE(HudWorld::Shown(h.hud->collectionButton));

    struct Case {
        bool canComplete;
        std::optional<korv::Timestamp> finish;
        bool notify;
    };
    // The cases are opposites in all three values, so the second one also proves that the mark and
    // the timer group are hidden again after being shown, and the first that the ribbon stays down
    // when no notice is asked for.
    for (const Case& c : {Case{true, korv::Timestamp(5000), false}, Case{false, std::nullopt, true}}) {
        SCOPED_TRACE(c.notify);
        active = HomeActiveCollection{nullptr, c.canComplete, c.finish};
        changed(c.notify);
        EXPECT_TRUE(HudWorld::Shown(h.hud->collectionButton));
        EXPECT_EQ(h.hud->collectionExcMark->Owner().ActiveSelf(), c.canComplete);
        EXPECT_EQ(h.hud->collectionTimerGroup->ActiveSelf(), c.finish.has_value());
        EXPECT_EQ(ribbon.ActiveSelf(), c.notify);
    }
    active.reset();
    changed(false);
    EXPECT_FALSE(HudWorld::Shown(h.hud->collectionButton));
}

TEST(MainScreen, TheDynamiteButtonAppearsOnceOwnedSendsTheFlagOnceAndStaysWithTheBuyButton) {
    HudWorld h;
    h.Open();
    EXPECT_FALSE(HudWorld::Shown(h.hud->dynaButton)) << "zero dynamite, no prerequisite, no flag";
    EXPECT_TRUE(h.w.Sent<ProfileExtra::SetFlagRequest>().empty());

    h.SetDynamites(2);
    h.hud->UpdateWidgetsResources();
    EXPECT_TRUE(HudWorld::Shown(h.hud->dynaButton));
    EXPECT_EQ(h.hud->dynaCounter->RawText(), "2");
    EXPECT_FALSE(HudWorld::Shown(h.hud->dynaBuyButton));
    // The stock falls to zero while the flag request is still unanswered, so the profile has no
    // flag yet. Neither of the next two refreshes may send another request.
    h.SetDynamites(0);
    h.hud->UpdateWidgetsResources();
    h.hud->UpdateWidgetsResources();
    const auto sent = h.w.Sent<ProfileExtra::SetFlagRequest>();
    ASSERT_EQ(sent.size(), 1u) << "one request over three refreshes";
    EXPECT_EQ(sent[0]->flag, ProfileFlag::DynamiteUnlocked);
    EXPECT_TRUE(sent[0]->value);

    // The answer sets the flag: with zero dynamite the button stays and offers the purchase.
    h.w.extra.SetFlag(ProfileFlag::DynamiteUnlocked, true);
    h.hud->UpdateWidgetsResources();
    EXPECT_TRUE(HudWorld::Shown(h.hud->dynaButton));
    EXPECT_TRUE(HudWorld::Shown(h.hud->dynaBuyButton));
    EXPECT_FALSE(h.hud->dynaCounter->Owner().ActiveSelf());
}

TEST(MainScreen, AFailedFlagRequestIsLogged) {
    HudWorld h;
    h.Open();
    // One piece of dynamite is enough to trigger the flag request. The argument true makes its
    // answer a failure, and the frames after it let the screen's handler log that.
    h.SetDynamites(1);
    h.hud->UpdateWidgetsResources();
    h.w.AnswerNext(true);
    h.w.Frames(2);
    EXPECT_TRUE(h.w.entities.world.Logged("[MainScreen] The dynamite flag request failed"));
}

// The shop and order-board buttons show only at home (no new-player experience runs, so the
// order board's step counts as met); away from home the relations button is hidden too.
TEST(MainScreen, OutsideTheHomeTheShopOrderBoardAndRelationsButtonsAreHidden) {
    HudWorld h;
    h.Open();
    // The scene the obstacle world starts in serves as "away"; the other is a GameSceneHome
    // carrying the home's data. Going away, home and away again shows the buttons switching on as
    // well as off.
    GameScene* away = WorldController::Instance()->currentScene();
    auto& home = h.table().Create("Home").Add<GameSceneHome>();
    home.attachedSceneData = SceneDataRef(std::shared_ptr<configs::SceneData>(h.w.entities.world.home));
    struct Case {
        GameScene* scene;
        bool shown;
    };
    for (const Case& c : {Case{away, false}, Case{&home, true}, Case{away, false}}) {
        SCOPED_TRACE(c.shown);
        h.w.ShowScene(*c.scene);
        h.hud->Refresh();
        EXPECT_EQ(HudWorld::Shown(h.hud->shopButton), c.shown);
        EXPECT_EQ(HudWorld::Shown(h.hud->orderboardButton), c.shown);
        if (!c.shown) {
            EXPECT_FALSE(HudWorld::Shown(h.hud->relationsButton));
        }
    }
}

// The order-board button waits for the running new-player experience's order-board step (27) and
// the map button for its map step (26): each is hidden while its step's node is not completed and
// shown once the node is; without a running experience both show.
TEST(MainScreen, TheOrderBoardAndMapButtonsWaitForTheirNewPlayerSteps) {
    HudWorld h;
    modules::Expedition expedition;
    h.w.profile.Add(expedition);
    auto tutorial = configs::testing::MakeItem<configs::ExpeditionData>(0xe1, "Tutorial");
    // The steps are told apart by file id, 1 for the order board and 2 for the map. Progress
    // refers to them by these ids, so a case that completes {1} opens the order board alone.
    auto orderStep = std::make_shared<configs::ENodeQuest>();
    orderStep->fileId = korv::FileId(1);
    auto mapStep = std::make_shared<configs::ENodeQuest>();
    mapStep->fileId = korv::FileId(2);
    tutorial->elements = {orderStep, mapStep};
    auto npe = configs::testing::MakeItem<configs::NewPlayerExperienceConfig>(0xe2, "Experience");
    // The list is indexed by the progression value, so it needs 28 places for step 27 to fit; the
    // places not assigned below stay empty.
    npe->progressionNodes.resize(28);
    npe->progressionNodes[static_cast<std::size_t>(configs::NewPlayerExperienceProgression::Orderboard)] = orderStep;
    npe->progressionNodes[static_cast<std::size_t>(configs::NewPlayerExperienceProgression::Map)] = mapStep;
    h.w.entities.world.configs->Reload(
        {h.w.entities.world.home, h.w.entities.world.lagoon, h.dynamiteItem, h.dynamiteConfig, tutorial, npe});
    h.Open();
    auto& home = h.table().Create("Home").Add<GameSceneHome>();
    home.attachedSceneData = SceneDataRef(std::shared_ptr<configs::SceneData>(h.w.entities.world.home));
    // Home has to be the scene on show, because elsewhere the order-board button is hidden
    // whatever the progress and the cases would prove nothing.
    h.w.ShowScene(home);

    struct Case {
        const char* name;
        bool running;
        std::vector<std::int32_t> completed;
        bool orderboard, map;
    };
    const Case cases[] = {
        {"no running experience", false, {}, true, true},
        {"neither step done", true, {}, false, false},
        {"the order board's step done", true, {1}, true, false},
        {"the map's step done", true, {2}, false, true},
        {"both done", true, {1, 2}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.w.scenes.SetCurrentNpe(c.running ? npe : nullptr);
        h.w.scenes.SetNpeActive(c.running);
        // A new progress object per case replaces the one set before, so no completed step carries
        // over. Otherwise the case with {2} would still have step 1 done from the case ahead of
        // it.
        auto progress = std::make_shared<configs::ExpeditionProgress>();
        for (const std::int32_t id : c.completed) progress->completed.Set(korv::FileId(id), true);
        expedition.expeditions.Set(tutorial, progress);
        h.hud->Refresh();
        EXPECT_EQ(HudWorld::Shown(h.hud->orderboardButton), c.orderboard);
        EXPECT_EQ(HudWorld::Shown(h.hud->mapButton), c.map);
    }
}

TEST(MainScreen, TheBackKeyAsksToQuitEachTimeAndOnlyOkQuits) {
    HudWorld h;
    h.Open();
    // Two refusals in a row show that the question comes back after a "no". The true case stands
    // last because `quits` is a running count: it stays 0, stays 0 and then becomes 1.
    for (const bool answer : {false, false, true}) {
        SCOPED_TRACE(answer);
        // The flow waits on the box, so frames run until the box is on top. After the answer, Run
        // carries the flow to its result, and further frames let the box leave before the next
        // round opens it again.
        auto flow = h.hud->QuitDialog();
        h.w.Frames(30);
        ASSERT_EQ(ScreenController::Instance()->currentTopScreen(), h.box);
        EXPECT_EQ(Placeholder(*h.box->header), "Exit game");
        EXPECT_EQ(Placeholder(*h.box->text), "Do you really want to quit?");
        h.box->CloseWithResult(answer);
        EXPECT_EQ(h.w.entities.world.Run(flow), answer);
        h.w.Frames(30);
        EXPECT_EQ(ScreenController::Instance()->currentTopScreen(), h.hud);
        EXPECT_EQ(h.quitter->quits, answer ? 1 : 0);
    }
}

TEST(MainScreen, AThrowInTheQuitFlowEndsItWithoutQuitting) {
    HudWorld h;
    h.Open();
    // Without its entry the box cannot be shown, so the flow throws while it tries to ask. It has
    // to end with false, the same result as a refusal. Completion is asserted before the result is
    // read, as an unfinished flow has none.
    GUIProvider::LoadedUIElements().erase(typeid(MessageBoxPopup));
    auto flow = h.hud->QuitDialog();
    h.w.Frames(60);
    ASSERT_TRUE(flow.IsCompleted());
    EXPECT_FALSE(flow.GetResult());
    EXPECT_EQ(h.quitter->quits, 0);
}

// Once the open screen object is gone, the event registry's changes, the watched modules' changes
// and the displayed resources reach nothing, and the fly targets answer none.
TEST(MainScreen, CallbacksAfterTheScreenDiedReturnAtOnce) {
    HudWorld h;
    h.Open();
    ASSERT_EQ(MainScreen::Current(), h.hud);
    h.table().DestroyNow(&h.hud->Owner());
    // The pointer dangles after DestroyNow, so it is cleared. The calls that follow fire what the
    // opened screen had subscribed to; a callback that still used the screen would touch a
    // destroyed object.
    h.hud = nullptr;
    TemporaryEventSystem::Current().changed.Emit();
    h.SetDynamites(3);
    h.w.profile.inventory.NotifyChanges();
    h.w.Frames(5);
    EXPECT_EQ(MainScreen::Current(), nullptr);
    EXPECT_EQ(PresentationServices::Current().flyTargets(), nullptr);
    EXPECT_EQ(ItemDropView::GetFlyTarget(configs::ItemStack::Money(5)), nullptr);
}

// Two bare screens that differ in type alone: the slot set in the test recognises this one by
// dynamic_cast, while the other matches nothing and stands for an ordinary screen.
class BankLikeScreen final : public UIScreen<> {};
class OtherScreen final : public UIScreen<> {};

// A screen opened over the HUD closes the world tooltips unless it is the not-enough-resources
// popup or a screen the commerce slot names (the cash confirmation, the bank).
TEST(MainScreen, TheWorldTooltipsStayOpenOnlyUnderTheShortageCashAndBankScreens) {
    HudWorld h;
    h.w.LoadScreen<NotEnoughResourcesPopup>("Not enough");
    h.w.LoadScreen<BankLikeScreen>("Bank");
    h.w.LoadScreen<OtherScreen>("Other");
    HomeServices::Current().isCashConfirmationOrBank = [](UIScreen<>& screen) {
        return dynamic_cast<BankLikeScreen*>(&screen) != nullptr;
    };
    h.Open();
    struct Case {
        const char* what;
        std::function<void()> show;
        bool kept;
    };
    const std::vector<Case> cases{
        {"not enough resources", [] { (void)NotEnoughResourcesPopup::Show(nullptr, {configs::ItemStack::Money(1000)}); }, true},
        {"bank", [] { (void)UIScreen<>::ShowRaw<BankLikeScreen>(); }, true},
        {"another screen", [] { (void)UIScreen<>::ShowRaw<OtherScreen>(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& tooltip = h.table().Create("Tooltip").Add<testing::RecordingTooltip>();
        tooltip.frame = Engine::Clock().frameCount() - 5;
        WorldController& world = *WorldController::Instance();
        // A tooltip that closes takes itself out of the controller, and the last line of the loop
        // removes one that was kept, so no case starts with the tooltip of the one before.
        tooltip.onClose = [&world](testing::RecordingTooltip& closing) { world.RemoveTooltip(closing); };
        world.AddTooltip(tooltip);
        c.show();
        h.w.Frames(30);
        // Guards the Close below: if nothing had opened, the HUD itself would be the top screen
        // and would be closed in its place.
        ASSERT_NE(ScreenController::Instance()->currentTopScreen(), h.hud);
        EXPECT_EQ(tooltip.closed, !c.kept);
        ScreenController::Instance()->currentTopScreen()->Close();
        h.w.Frames(30);
        ASSERT_EQ(ScreenController::Instance()->currentTopScreen(), h.hud);
        if (!tooltip.closed) world.RemoveTooltip(tooltip);
    }
}

// The reward fly targets by main's GetFlyTarget: the counters by stack type, and an event reward
// no screen, custom icon or side icon claims lands on the inventory.
TEST(MainScreen, RewardIconsFlyToTheCountersOfTheirStacks) {
    HudWorld h;
    h.Open();
    const std::vector<std::pair<configs::ItemStack, ItemDropViewFlyTarget*>> cases{
        {configs::ItemStack::Money(5), h.hud->flyTargetMoney.Get()},
        {configs::ItemStack::Cash(5), h.hud->flyTargetCash.Get()},
        {configs::ItemStack::Energy(configs::EnergyType::Secondary, 5), h.hud->flyTargetEnergyAlt.Get()},
        {configs::ItemStack::Energy(configs::EnergyType::Normal, 5), h.hud->flyTargetEnergy.Get()},
    };
    for (const auto& [stack, expected] : cases) {
        EXPECT_EQ(ItemDropView::GetFlyTarget(stack), expected);
    }
    EXPECT_EQ(h.hud->GetEventFlyTarget(nullptr), h.hud->flyTargetInventory.Get());
    // The lookup takes no screen as argument, so it depends on an open main screen to supply the
    // targets. After the closing has had 60 frames to finish, the same Money stack that found a
    // counter above finds none.
    h.hud->Close();
    h.w.Frames(60);
    EXPECT_EQ(ItemDropView::GetFlyTarget(configs::ItemStack::Money(5)), nullptr) << "no main screen, no counter";
}

}  // namespace
}  // namespace tamrows::client
