/*
 * Exercises the return campaigns, the come-back-tomorrow gift and the comeback reward end to end
 * on one client profile. A test plants module state with start times counted back from a clock it
 * controls, starts the system or shows a screen, runs frames, and then checks the requests sent,
 * the balance and what is on screen. Requests wait in the sender until the fixture plays them
 * between frames and raises the module changes that the systems react to, so a check made without
 * running frames first may see the old state. Systems, presentation services, loaded tooltips and
 * recorded tooltip data are process-wide, so the fixture's constructor sets them up and its
 * destructor takes them down around its own members.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "client/features/retention/bonuses/comeback_bonus_screens.h"
#include "client/features/retention/bonuses/comeback_bonus_system.h"
#include "client/features/retention/bonuses/partner_offer_screen.h"
#include "client/features/retention/bonuses/return_bonus_system.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/game_callbacks.h"
#include "client/network/stubs/promocode_service_stub.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/presentation_services.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/recording_text_tooltip.h"
#include "client/widgets/tooltips/award_tooltips.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/platform/sharing.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/service_provider.h"
#include "shared/modules/bonuses/comeback_bonus.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::client::testing {
namespace {

using configs::BaseReturnBonusData;
using configs::ItemStack;
using configs::YandexPromoReturnBonusData;
using korv::Duration;
using korv::Timestamp;
using Action = BaseReturnBonusData::StepAction;

// Tests count their start times back from the clock, so the differences matter rather than this
// value. Moving forward by about a day, the longest jump here, stays well below the 32-bit limit
// of 2,147,483,647.
constexpr std::int32_t kStart = 1'700'000'000;

// Combines the actions bit by bit through their integer values, so the result can be a value that
// no single enumerator has. An empty list gives 0, a step with no action.
Action Flags(std::initializer_list<Action> actions) {
    std::int32_t value = 0;
    for (Action action : actions) value |= static_cast<std::int32_t>(action);
    return static_cast<Action>(value);
}

// Sets only the action and the duration; the step's other fields, if it has them, keep their
// defaults.
BaseReturnBonusData::StageStep Step(Action action, Duration duration) {
    BaseReturnBonusData::StageStep step;
    step.action = action;
    step.duration = duration;
    return step;
}

// The shared logic of local play: its host services hold the local promo-code service (a code of
// nine characters is a valid partner code).
class LocalPlayLogic final : public korv::SharedLogicBase {
public:
    // Both context getters hand back a task made from a null result, so a caller has to cope with
    // a null context rather than with a pending task.
    korv::Task<std::shared_ptr<korv::IAuthorizationContext>> GetAuthorizationContext() override {
        return korv::Task<std::shared_ptr<korv::IAuthorizationContext>>::FromResult(nullptr);
    }
    korv::Task<std::shared_ptr<korv::IPlayerAdminContext>> GetPlayerAdminContext(std::shared_ptr<korv::IPlayerContext>) override {
        return korv::Task<std::shared_ptr<korv::IPlayerAdminContext>>::FromResult(nullptr);
    }
};

// An icon that records when the system asks it to open its screen.
class RecordingBonusIcon final : public ReturnBonusSideIcon {
public:
    std::shared_ptr<engine::render::Sprite> icon() const override { return nullptr; }
    void Click() override {}
    Timestamp startTime() const override { return Timestamp::Null; }
    Timestamp endTime() const override { return Timestamp::Null; }
    // Counts the call and returns a completed task, so a caller that awaits the window is not held
    // up and no real screen is needed.
    korv::Task<void> ShowWhenFree() override {
        ++shown;
        return korv::Task<void>::Completed();
    }
    int shown = 0;
};

// The shared logic's registration, once, before any profile is made: the answers' stacks go
// through the serializers it makes.
struct SharedLogicRegistered {
    SharedLogicRegistered() {
        // The initializer of a function-local static runs once per process, however many fixtures
        // are built. The comma expression fixes the order: registration, then reflection, then the
        // value true. The fixture lists this struct as its first base, so it runs before PopupTest
        // is constructed.
        static const bool registered = (RegisterSharedLogic(), korv::ReflectionInitialization::Initialize(), true);
        (void)registered;
    }
};

// An award tooltip template that records the stacks it is given.
class RecordingAwardToolTip final : public AwardToolTip {
public:
    // Static, so tests can read it without holding the tooltip instance. It therefore outlives a
    // test, and the fixture's constructor empties it.
    static inline std::vector<std::vector<ItemStack>> seen;
    void SetData(Data data) override {
        // The stacks are copied before the data is moved into the base call; in the other order
        // this would read a moved-from value.
        seen.push_back(data.second);
        AwardToolTip::SetData(std::move(data));
    }
};

// The popup stage with the ComebackBonus module over local play (every request runs its rule on
// the client profile at once; the local promo-code service redeems codes), a clock the test moves,
// the game callbacks, the HUD side list, a partner campaign ("partner": one stage of a two-hour
// step asking for a code that gives the gift, then a gift step; a second stage that only shows the window), the
// come-back-tomorrow gift (a day's delay, 10 coins) and the comeback reward (25 coins). The three
// bonus screens, the reward screen and the tooltips are built as their scenes are; the screens'
// buttons are tappable objects on the canvas bound as the scenes bind them.
class ReturnBonusTest : private SharedLogicRegistered, public PopupTest {
protected:
    // The order matters: modules join the profile and the logic gets its services first, then the
    // config objects are filled and loaded, and only then are the callbacks, templates and screens
    // built on top of them.
    ReturnBonusTest() {
        profile.Add(comeback);
        profile.Add(status);
        profile.Add(extra);
        korv::SharedLogicBase::Start(logic);
        services->Add<quarnel::promocodes::IPromoCodeService>(std::make_shared<quarnel::zeph::PromocodeServiceStub>());
        logic->globalServiceLocator = services;

        partner->icon = std::make_shared<Icon>();
        partner->stages.resize(2);
        partner->stages[0].steps = {Step(Flags({Action::ShowWindow, Action::RequestAction, Action::GiveGift}), Duration::Hours(2)),
                                    Step(Action::GiveGift, Duration::Hours(1))};
        // The gift amounts differ, so a balance tells which gift was paid. From the starting 100,
        // a balance of 120 means the partner's first stage, 110 the come-back-tomorrow gift and
        // 125 the comeback reward.
        partner->stages[0].gift = {ItemStack::Money(20)};
        partner->stages[0].actionTargetUrl = "https://partner.example/promo?player={0}";
        partner->stages[1].steps = {Step(Action::ShowWindow, Duration::Hours(24))};
        partner->stages[1].gift = {ItemStack::Money(5)};
        tomorrow->giftDelay = Duration::Hours(24);
        tomorrow->gift = ItemStack::Money(10);
        tomorrow->hintText = korv::localization::Lkey<>("Come back tomorrow");
        comebackData->rewardEnabled = true;
        comebackData->rewards = {ItemStack::Money(25)};
        // Loaded once the fields above are filled. The fixture keeps its shared pointers to the
        // same objects, and several tests later edit the partner's steps or address through them
        // without loading again.
        loaded.Reload({partner, tomorrow, comebackData});
        SetMoney(100);

        GameCallbacks::CreateSystem();
        GameCallbacks::Instance()->Init();
        InstallTemporaryEventServices(WorldObjectServices::Current());
        // Rewards that fly to the HUD become children of this canvas, which is what Icons()
        // counts.
        world.controller->overayCanvas = &world.gui.Object("Overlay");
        engine::core::SceneObject& dropTemplate = world.gui.Object("ItemDrop");
        dropTemplate.SetActive(false);
        content.itemDrop = &dropTemplate.Add<ItemDropView>();
        // The lambda captures the fixture and returns a reference to its member, so it must be
        // gone before the fixture is; the destructor's PresentationServices::Reset sees to that.
        PresentationServices::Current().globalContent = [this]() -> const PresentationContent& { return content; };
        RecordingTextTooltip::Load(world.gui.Object("Text tooltip"));
        engine::core::SceneObject& awardTemplate = world.gui.Object("Award tooltip");
        awardTemplate.SetActive(false);
        awardTemplate.Add<engine::ui::UiRect>();
        // Registered under the type of AwardToolTip, not of the recorder, so a lookup for the
        // ordinary tooltip finds the recording one. The destructor erases the same key.
        GUIProvider::LoadedUIElements()[typeid(AwardToolTip)] = &awardTemplate.Add<RecordingAwardToolTip>();
        RecordingAwardToolTip::seen.clear();
        reward = &RewardScreenStage("Reward");
        BuildPartnerScreen();
        BuildTomorrowScreen();
        BuildComebackScreen();
        SdkHost::Current().host = &world.gui.host();
        MobileNative::Init();
    }
    // Runs before the members are destroyed, while the objects that the process-wide state points
    // to are still alive. An entry left behind would reach the next test with pointers into a dead
    // canvas or fixture.
    ~ReturnBonusTest() override {
        // The instance may be null, because tests that only show a screen do not start this
        // system.
        if (ReturnBonusSystem* system = ReturnBonusSystem::Instance()) system->Dispose();
        if (GameCallbacks* callbacks = GameCallbacks::Instance()) callbacks->Dispose();
        GUIProvider::LoadedUIElements().erase(typeid(TextTooltip));
        GUIProvider::LoadedUIElements().erase(typeid(AwardToolTip));
        PresentationServices::Reset();
        MobileNative::Reset();
        SdkHost::Current() = SdkHost();
        TemporaryEventSystem::Reset();
        korv::SharedLogicBase::Start(nullptr);
    }

    // Plays the pending requests in order on the client profile as local play does, each followed
    // by the change of its module, as the client profile raises it after a played request.
    void PlayLocally() {
        // The queue is looked at again after each request, so one sent in reaction to a change
        // raised below is played in this same call. With localPlay off nothing is taken from the
        // queue and the requests wait for the test's answer.
        while (localPlay && !sender->pending.empty()) {
            // A copy of the shared pointer, not a reference, because the next line removes the
            // queue's own entry while the request is still needed.
            const auto request = sender->pending.front();
            sender->pending.pop_front();
            // Calling again with runLocally set executes the request but also records it a second
            // time. One sent request would make `sent` two long; dropping the last entry brings it
            // back to one, which the tests' exact counts rely on.
            sender->runLocally = true;
            sender->Call(request);
            sender->runLocally = false;
            sender->sent.pop_back();  // recorded when it was sent
            // The inventory change is raised after any played request, before the module's own
            // change. The comeback module's change follows only for its own requests, so a status
            // event, for example, does not start another pass over the campaigns.
            profile.inventory.NotifyChanges();
            if (request->module() == korv::Module<modules::ComebackBonus>::StaticName()) comeback.NotifyChanges();
        }
    }
    // Runs frames, playing what they send.
    void Frames(int frames = 1) {
        // Playing before a frame lets that frame see the results. The extra play after the loop
        // runs what the last frame sent, so the profile is up to date when the test checks it;
        // reactions that need a further frame have not happened yet.
        for (int i = 0; i < frames; ++i) {
            PlayLocally();
            world.Frames();
        }
        PlayLocally();
    }
    // A button on the canvas at (x, y) that runs `action`.
    engine::core::SceneObject* Button(const std::string& name, float x, float y, std::function<void()> action) {
        engine::core::SceneObject& object = Tappable(name, x, y);
        object.Add<engine::ui::Button>();
        // The listener is created inside the list first and starts listening there. A std::list
        // does not move its elements as it grows, so listeners bound earlier stay where they are.
        bindings.emplace_back();
        bindings.back().Listen(&object, std::move(action));
        return &object;
    }
    void BuildPartnerScreen() {
        partnerScreen = &Screen<PartnerOfferScreen>("PartnerOffer", [this](PartnerOfferScreen& s, engine::core::SceneObject& o) {
            s.notActivatedParent = &world.gui.Object("Waiting", &o);
            s.activatedParent = &world.gui.Object("Requested", &o);
            s.firstGiftParent = &world.gui.Object("First gift", &o);
            s.otherGiftParent = &world.gui.Object("Other gift", &o);
            s.firstDescription = &world.gui.Object("First description", &o);
            s.otherDescription = &world.gui.Object("Other description", &o);
            s.timerTextActive = &world.gui.Object("Timer active", &o).Add<LText>();
            s.timerTextNotActive = &world.gui.Object("Timer waiting", &o).Add<LText>();
            engine::core::SceneObject& input = Tappable("Promo code", 0, 300);
            s.promocodeInput = &input.Add<engine::ui::TextInput>();
        });
        // The buttons are bound after the screen exists because their handlers capture a reference
        // to it. They stand on the canvas rather than under the screen, hence the \"Canvas/...\"
        // paths used for taps.
        PartnerOfferScreen& s = *partnerScreen;
        s.activateButton = Button("Go to partner", -600, 300, [&s] { s.OnGotoUrlClicked(); });
        s.applyPromoButton = Button("Apply", 600, 300, [&s] { s.ApplyPromocode(); });
        s.okWaitButton = Button("Ok", 600, -300, [&s] { s.OnCloseRequested(); });
        s.hintButton = Button("Hint", 300, 300, [&s] { s.OnHintClicked(); });
    }
    // Unlike the partner screen, no click handler is bound here: the buttons are only handed to
    // the screen, so the taps in the tests go through whatever the screen attaches to them itself.
    void BuildTomorrowScreen() {
        tomorrowScreen = &Screen<ComeBackTomorrowScreen>("Tomorrow", [this](ComeBackTomorrowScreen& s, engine::core::SceneObject& o) {
            s.timerParent = &world.gui.Object("Timer", &o);
            // The text is made a child of the timer's parent, set on the line above, so that line
            // has to come first.
            s.timerText = &world.gui.Object("Text", s.timerParent.Get()).Add<LText>();
            s.canClaimImage = &world.gui.Object("Ready", &o);
            s.cantClaimImage = &world.gui.Object("Waiting", &o);
            engine::core::SceneObject& collect = Tappable("Collect tomorrow", -300, -300);
            collect.Add<engine::ui::Button>();
            s.collectButton = &collect;
            engine::core::SceneObject& hint = Tappable("Tomorrow hint", -300, 300);
            hint.Add<engine::ui::Button>();
            s.hintButton = &hint;
        });
    }
    void BuildComebackScreen() {
        comebackScreen = &Screen<ComebackBonusScreen>("Comeback", [this](ComebackBonusScreen& s, engine::core::SceneObject& o) {
            s.bonusList.view = ListTemplate(o, "Rewards");
            engine::core::SceneObject& collect = Tappable("Collect comeback", 0, -400);
            collect.Add<engine::ui::Button>();
            s.collectButton = &collect;
        });
    }

    // Starts the partner campaign with its current step begun `ago` ago at (stage, step).
    void StartPartner(Duration ago, std::int32_t stage = 0, std::int32_t step = 0) {
        // Stage and step get the same start time, even when the record is placed on a later step.
        // With `ago` at 2 h 10 s and step 0, the two-hour step ended 10 seconds ago; with 60
        // seconds, 7,140 seconds of it remain. No change is raised here, so a system that is
        // already running needs Changed() afterwards.
        auto record = std::make_shared<modules::ReturnBonusData>();
        record->stageNum = stage;
        record->stepNum = step;
        record->stageStartedAt = Timestamp(clock.now) - ago;
        record->stepStartedAt = record->stageStartedAt;
        comeback.returnBonuses.Set(partner, record);
    }
    // Dereferences the record without a check, so it is valid only once StartPartner has planted
    // one, and not after returnBonuses has been cleared.
    modules::ReturnBonusData& PartnerRecord() { return *comeback.FindRecord(*partner); }
    // A fresh system (the partner type's icon replaced by `icon` when given), initialised.
    ReturnBonusSystem& StartSystem(std::shared_ptr<IExtTemporaryEvent> icon = nullptr) {
        // The old instance is disposed first, so that two systems do not react to the same
        // changes.
        if (ReturnBonusSystem* old = ReturnBonusSystem::Instance()) old->Dispose();
        ReturnBonusSystem::CreateSystem();
        // The replacement has to come between creation and Init, since Init already runs a pass
        // that may advance a step and open its window through this icon.
        if (icon) ReturnBonusSystem::Instance()->temporaryEvents[typeid(YandexPromoReturnBonusData)] = icon;
        ReturnBonusSystem::Instance()->Init();
        // The frames play the advances that the first pass sent and let the passes started by
        // their changes run too.
        Frames(2);
        return *ReturnBonusSystem::Instance();
    }
    // For tests that write to a record directly: raises the change that a played request would
    // have raised, then lets the system react.
    void Changed() {
        comeback.NotifyChanges();
        Frames(2);
    }
    // The clock jumps in one go and the frames follow, so code under test sees the final time and
    // none of the seconds between.
    void Seconds(std::int32_t seconds) {
        clock.Advance(seconds);
        Frames(3);
    }
    // Finds requests by dynamic type, in the order they were sent. The pointers are borrowed from
    // `sent`, so they must not be used after it is cleared.
    template <class T>
    std::vector<T*> Sent() const {
        std::vector<T*> found;
        for (const auto& request : sender->sent) {
            if (auto* typed = dynamic_cast<T*>(request.get())) found.push_back(typed);
        }
        return found;
    }
    // The listed side icons of type T.
    template <class T>
    static int Listed() {
        int count = 0;
        // The comparison adds 1 or 0 per event, and the cast also accepts types derived from T.
        for (const auto& event : TemporaryEventSystem::Current().GetVisibleEvents()) count += dynamic_cast<T*>(event.get()) != nullptr;
        return count;
    }
    static bool Active(const engine::core::ObjectRef<engine::core::SceneObject>& object) { return object->ActiveSelf(); }
    static bool Interactable(const engine::core::ObjectRef<engine::core::SceneObject>& object) {
        return object->Get<engine::ui::Button>()->interactable;
    }
    // Counts whatever is on the overlay canvas, so tests compare it with a count taken earlier
    // rather than with a fixed number.
    std::size_t Icons() const { return world.controller->overayCanvas->Children().size(); }
    std::int32_t Money() const { return profile.inventory.CurrencyOf(configs::CurrencyType::Money).count; }
    template <class T>
    static bool Open(T* screen) {
        // Both conditions are needed, so a screen still on its way in does not count as open; this
        // is why tests run several frames after Show.
        return screen->visible() && screen->opened();
    }
    // The browser's opened addresses.
    std::vector<std::string> Opened() {
        // The cast to a reference throws std::bad_cast if the host's browser is not the headless
        // one. The list keeps growing through a test, so the newest address is at the back.
        return dynamic_cast<engine::platform::HeadlessBrowser&>(world.gui.host().Browser()).Opened();
    }
    void Type(const std::string& code) { partnerScreen->promocodeInput->SetText(code); }

    modules::ComebackBonus comeback;
    Status status;
    ProfileExtra extra;
    // Requests are played locally; off, they wait for the test's answer.
    bool localPlay = true;
    TestGameClock clock{profile, kStart};
    std::shared_ptr<LocalPlayLogic> logic = std::make_shared<LocalPlayLogic>();
    std::shared_ptr<korv::ServiceCollection> services = std::make_shared<korv::ServiceCollection>();
    std::shared_ptr<YandexPromoReturnBonusData> partner = configs::testing::MakeItem<YandexPromoReturnBonusData>(0x9301, "partner");
    std::shared_ptr<configs::ComeBackTomorrowData> tomorrow = configs::testing::MakeItem<configs::ComeBackTomorrowData>(0x9302, "tomorrow");
    std::shared_ptr<configs::ComebackBonusData> comebackData = configs::testing::MakeItem<configs::ComebackBonusData>(0x9303, "comeback");
    // Starts with no configs, since the objects are filled only in the constructor's body, which
    // then loads them.
    configs::testing::LoadedConfigs loaded{{}};
    PresentationContent content;
    // A list: a listener's copy does not listen.
    std::list<ButtonClickListener> bindings;
    // Pointers to screens built on the stage, set in the constructor and so not null inside a
    // test.
    RewardScreen* reward = nullptr;
    PartnerOfferScreen* partnerScreen = nullptr;
    ComeBackTomorrowScreen* tomorrowScreen = nullptr;
    ComebackBonusScreen* comebackScreen = nullptr;
};

// Step callbacks ------------------------------------------------------------------------------------

TEST_F(ReturnBonusTest, AStepArmsItsCallbackOnlyWhileItRunsAndAnOverStepAdvancesAtOnce) {
    struct Case {
        const char* name;
        bool emptyStart;
        std::int32_t startedAgo;
        bool armed;
        std::size_t sentAtOnce;
    };
    // The running step has to stay last: the checks after the loop go on with the campaign and the
    // system that the final case leaves behind.
    const Case cases[] = {
        {"a step whose start time is the empty time", true, 0, false, 0},
        // Advanced at once; what is armed then is the end of the step it reached.
        {"a step whose end is already past", false, 2 * 3600 + 10, true, 1},
        {"a running step", false, 60, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sender->sent.clear();
        comeback.returnBonuses.Clear();
        StartPartner(Duration(c.startedAgo));
        // Only the step's start is emptied; the stage keeps its start time, so the result depends
        // on the step alone.
        if (c.emptyStart) PartnerRecord().stepStartedAt = Timestamp::Null;
        ReturnBonusSystem& system = StartSystem();
        const auto token = system.callbackTokens.find(partner);
        // An entry whose value is empty counts as not armed, just like a missing entry.
        EXPECT_EQ(token != system.callbackTokens.end() && token->second.has_value(), c.armed);
            EXPECT_EQ(Sent<modules::ComebackBonus::ProceedReturnBonus>().size(), c.sentAtOnce);
        if (c.sentAtOnce > 0) {
            EXPECT_EQ(PartnerRecord().stepNum, 1) << "advanced by the pass at initialisation";
        }
    }
    // The running step: nothing on its last second (the rule takes a step as over only after it),
    // the advance one second later.
    Seconds(2 * 3600 - 60);
    // The step began 60 seconds before the clock's start and the clock moved by 7,140, so exactly
    // 7,200 seconds, its whole length, have passed and nothing is sent. At 7,201 exactly one
    // request goes out.
    EXPECT_TRUE(Sent<modules::ComebackBonus::ProceedReturnBonus>().empty());
    Seconds(1);
    ASSERT_EQ(Sent<modules::ComebackBonus::ProceedReturnBonus>().size(), 1u);
    EXPECT_EQ(PartnerRecord().stepNum, 1);
    EXPECT_TRUE(ReturnBonusSystem::Instance()->callbackTokens.at(partner).has_value()) << "re-armed for the gift step";
}

TEST_F(ReturnBonusTest, TwoOverCampaignsAdvanceOnePerPassInCollectionOrderAndOneWithoutIconStillAdvances) {
    auto plain = configs::testing::MakeItem<BaseReturnBonusData>(0x9304, "plain");
    plain->stages.resize(1);
    plain->stages[0].steps = {Step(Action::ShowWindow, Duration::Hours(1)), Step(Action::ShowWindow, Duration::Hours(1))};
    loaded.Reload({partner, tomorrow, comebackData, plain});
    StartPartner(Duration::Hours(2) + Duration(10));
    // Built by hand because StartPartner writes only the partner's entry. The test keeps this
    // pointer and later reads stepNum through it, which works because the advance changes the
    // stored record in place.
    auto record = std::make_shared<modules::ReturnBonusData>();
    record->stageStartedAt = Timestamp(clock.now) - Duration::Hours(1) - Duration(10);
    record->stepStartedAt = record->stageStartedAt;
    comeback.returnBonuses.Set(plain, record);

    StartSystem();
    // Both campaigns are 10 seconds past their first step and land on a second step of one hour
    // that is still running, so there is no third request.
    const auto sent = Sent<modules::ComebackBonus::ProceedReturnBonus>();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->cfg, partner);
    EXPECT_EQ(sent[1]->cfg, plain) << "the first advance's change starts the pass that advances the second";
    EXPECT_EQ(PartnerRecord().stepNum, 1);
    EXPECT_EQ(record->stepNum, 1);
    // The plain campaign uses the base data type, for which no icon is registered. That is logged,
    // but it does not stop the campaign from advancing.
    EXPECT_TRUE(world.Logged("Unsupported ReturnBonus: no temporary event registered"));
}

TEST_F(ReturnBonusTest, TheReachedStepOpensTheWindowByItselfOnlyWithMoreThanThirtyMinutesToAct) {
    struct Case {
        std::int32_t windowSeconds;
        int shown;
    };
    // The advance comes a second after the first step's end, so the window has one second less.
    const Case cases[] = {{30 * 60, 0}, {30 * 60 + 1, 0}, {30 * 60 + 2, 1}};
    // Traced: 1,800 seconds leave 1,799 and the window stays shut; 1,801 leave exactly 1,800 and
    // it still stays shut, so the limit is strict; 1,802 leave 1,801 and it opens once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowSeconds);
        // The first step has no action, so a window that opens can only come from the step
        // reached. The steps are replaced in the loaded config object itself, before the new
        // system reads them.
        partner->stages[0].steps = {Step(static_cast<Action>(0), Duration::Hours(1)),
                                    Step(Flags({Action::ShowWindow, Action::RequestAction}), Duration(c.windowSeconds))};
        comeback.returnBonuses.Clear();
        StartPartner(Duration::Hours(1) + Duration(1));
        auto icon = std::make_shared<RecordingBonusIcon>();
        StartSystem(icon);
        EXPECT_EQ(PartnerRecord().stepNum, 1);
        EXPECT_EQ(icon->shown, c.shown);
    }
}

// HUD icons ---------------------------------------------------------------------------------------

TEST_F(ReturnBonusTest, TheComeBackTomorrowIconGoesWithTheClaimAndComesBackAfterReinitialisationOnlyUnclaimed) {
    comeback.ComeBackTomorrowActivatedAt = Timestamp(clock.now);
    StartSystem();
    EXPECT_EQ(Listed<ComeBackTomorrowTemporaryEvent>(), 1);
    // Empties the icon list, so the icon counted next must have been added after the reset and is
    // not a leftover.
    TemporaryEventSystem::Reset();
    StartSystem();
    EXPECT_EQ(Listed<ComeBackTomorrowTemporaryEvent>(), 1) << "still unclaimed after re-initialisation";

    Seconds(24 * 3600 + 1);
    (void)ComeBackTomorrowScreen::Claim();
    // The task returned by the claim is dropped; these frames play the request it sent and raise
    // the change that takes the icon away.
    Frames(2);
    EXPECT_TRUE(comeback.ComeBackTomorrowClaimed);
    EXPECT_EQ(Listed<ComeBackTomorrowTemporaryEvent>(), 0) << "gone as soon as the gift is claimed";
    TemporaryEventSystem::Reset();
    StartSystem();
    EXPECT_EQ(Listed<ComeBackTomorrowTemporaryEvent>(), 0);
}

TEST_F(ReturnBonusTest, ThePartnerIconIsListedOnceOverChangesAndGoesWithTheCampaign) {
    StartPartner(Duration(60));
    StartSystem();
    // Two further passes over an unchanged campaign must not add a second icon.
    Changed();
    Changed();
    EXPECT_EQ(Listed<PartnerPromoTemporaryEvent>(), 1);
    PartnerRecord().stageNum = 2;  // past its stages
    Changed();
    EXPECT_EQ(Listed<PartnerPromoTemporaryEvent>(), 0);
}

// Comeback ----------------------------------------------------------------------------------------

TEST_F(ReturnBonusTest, ClosingTheComebackScreenAnyWayCollectsTheBonusLikeTheButton) {
    struct Case {
        const char* name;
        bool button;
    };
    const Case cases[] = {{"the collect button", true}, {"the back key", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Collecting clears this flag, so it is set again for each case.
        comeback.CanCollectBonus = true;
        sender->sent.clear();
        // Taken inside the loop because the balance and the overlay carry over: the first case
        // goes from 100 to 125, the second from 125 to 150.
        const std::int32_t before = Money();
        const std::size_t icons = Icons();
        (void)ComebackBonusScreen::Show();
        Frames(10);
        ASSERT_TRUE(Open(comebackScreen));
        EXPECT_EQ(Shown(comebackScreen->bonusList), std::vector<ItemStack>{ItemStack::Money(25)});
        if (c.button) {
            Tap("Canvas/Collect comeback");
        } else {
            comebackScreen->OnBackButtonPress();
        }
        Frames(10);
        EXPECT_FALSE(Open(comebackScreen));
        // Exactly one request on either path: after the button has collected, the closing screen
        // does not send another.
        EXPECT_EQ(Sent<modules::ComebackBonus::CollectComebackBonus>().size(), 1u);
        EXPECT_EQ(Money(), before + 25);
        EXPECT_FALSE(comeback.CanCollectBonus);
        EXPECT_GT(Icons(), icons) << "the reward flies to the HUD";
    }
}

TEST_F(ReturnBonusTest, TheComebackPopupWithoutACutsceneOpensTheScreenAtOnce) {
    comeback.CanCollectBonus = true;
    ComebackBonusSystem::CreateSystem();
    ComebackBonusSystem::Instance()->Init();
    const auto& queue = AutoScreens::ShowLaterQueue;
    EXPECT_EQ(std::count(queue.begin(), queue.end(), ComebackBonusSystem::SharedInstance()), 1);
    EXPECT_EQ(ComebackBonusSystem::Instance()->screenPriority(), 30);
    // Emptied so that the queue does not open the same screen as well; the test calls ShowScreen
    // itself.
    AutoScreens::ShowLaterQueue.clear();
    // The task is kept because it has to be finished once the player has closed the screen, which
    // is checked at the end.
    const korv::Task<void> shown = ComebackBonusSystem::Instance()->ShowScreen();
    Frames(10);
    EXPECT_TRUE(Open(comebackScreen));
    comebackScreen->Close();
    Frames(10);
    EXPECT_TRUE(shown.IsCompleted());
}

TEST_F(ReturnBonusTest, ARefusedComebackCollectionFliesNothingAndTheScreenStillCloses) {
    const std::size_t icons = Icons();
    (void)ComebackBonusScreen::Show();
    Frames(10);
    // CanCollectBonus is not set in this test, so the rule refuses the collection that closing
    // sends; the balance stays at 100.
    comebackScreen->Close();
    Frames(10);
    EXPECT_FALSE(Open(comebackScreen));
    EXPECT_TRUE(world.Logged("Cannot collect comeback bonus"));
    EXPECT_EQ(Icons(), icons);
    EXPECT_EQ(Money(), 100);
}

// Come back tomorrow ------------------------------------------------------------------------------

TEST_F(ReturnBonusTest, TheComeBackTomorrowScreenCountsDownAndEnablesItselfWhenTheClaimTimeComes) {
    // Of the 24-hour delay 23 hours have passed, so one hour remains. The later jump of 3,601
    // seconds goes one second beyond it while the screen stays open.
    comeback.ComeBackTomorrowActivatedAt = Timestamp(clock.now) - Duration::Hours(23);
    (void)ComeBackTomorrowScreen::Show();
    Frames(10);
    ASSERT_TRUE(Open(tomorrowScreen));
    EXPECT_TRUE(Active(tomorrowScreen->timerParent));
    EXPECT_FALSE(Interactable(tomorrowScreen->collectButton));
    EXPECT_TRUE(Active(tomorrowScreen->cantClaimImage));
    EXPECT_FALSE(Active(tomorrowScreen->canClaimImage));
    EXPECT_NE(tomorrowScreen->timerText->text(), nullptr);

    Seconds(3600 + 1);
    EXPECT_TRUE(Open(tomorrowScreen)) << "not reopened";
    EXPECT_FALSE(Active(tomorrowScreen->timerParent));
    EXPECT_TRUE(Interactable(tomorrowScreen->collectButton));
    EXPECT_TRUE(Active(tomorrowScreen->canClaimImage));
    EXPECT_FALSE(Active(tomorrowScreen->cantClaimImage));

    Tap("Canvas/Tomorrow hint");
    EXPECT_EQ(RecordingTextTooltip::Placeholders(), std::vector<std::string>{"Come back tomorrow"});
    Tap("Canvas/Collect tomorrow");
    Frames(10);
    // Two claims are sent, yet the balance is 110 and not 120, because the first one already
    // marked the gift as claimed.
    EXPECT_FALSE(Open(tomorrowScreen));
    EXPECT_EQ(Money(), 110);
    // The close after the button claims once more; the rule ignores it.
    EXPECT_EQ(Sent<modules::ComebackBonus::ClaimComeBackTomorrow>().size(), 2u);
}

TEST_F(ReturnBonusTest, ClosingTheComeBackTomorrowScreenAfterTheClaimTimeClaimsTheGift) {
    // An hour past the 24-hour delay, so the gift can be claimed as soon as the screen opens.
    comeback.ComeBackTomorrowActivatedAt = Timestamp(clock.now) - Duration::Hours(25);
    const std::size_t icons = Icons();
    (void)ComeBackTomorrowScreen::Show();
    Frames(10);
    tomorrowScreen->OnBackButtonPress();
    Frames(10);
    EXPECT_FALSE(Open(tomorrowScreen));
    EXPECT_TRUE(comeback.ComeBackTomorrowClaimed);
    EXPECT_EQ(Money(), 110);
    EXPECT_GT(Icons(), icons);
}

// Partner screen ----------------------------------------------------------------------------------

TEST_F(ReturnBonusTest, ThePartnerPageOpensWithTheProfileIdInPlaceOfTheMarker) {
    struct Case {
        const char* configured;
        const char* opened;
    };
    const Case cases[] = {
        {"https://partner.example/promo", "https://partner.example/promo"},
        {"https://partner.example/promo?player={0}", "https://partner.example/promo?player=client"},
    };
    StartPartner(Duration(60));
    (void)PartnerOfferScreen::Show();
    Frames(10);
    ASSERT_TRUE(Open(partnerScreen));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        // The address is changed while the screen is open, so this also shows that it is read at
        // the tap and not when the screen is shown. The profile's id in this stage is \"client\".
        partner->stages[0].actionTargetUrl = c.configured;
        // Cleared per case, so the single event expected below belongs to this tap.
        sender->sent.clear();
        Tap("Canvas/Go to partner");
        ASSERT_FALSE(Opened().empty());
        EXPECT_EQ(Opened().back(), c.opened);
        const auto events = Sent<Status::SendEvent>();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->action, "YandexOfferOpenUrl");
        EXPECT_EQ(events[0]->detail, c.opened);
        EXPECT_TRUE(world.Logged(std::string("YandexPromo is sending user to ") + c.opened));
        // The button has to be usable again after a tap, or the next case could not press it.
        EXPECT_TRUE(Interactable(partnerScreen->activateButton));
    }
}

TEST_F(ReturnBonusTest, ThePartnerCodeIsSentOnlyWhenGivenAndARefusedOneShowsTheTooltipAtTheInput) {
    struct Case {
        const char* code;
        std::size_t sent;
        std::vector<std::string> tooltips;
    };
    // Blanks alone send nothing and show nothing. \"SHORT\" has five characters where the local
    // service wants nine, so it is sent and refused; the tooltip says in Russian that the code was
    // not found or is no longer valid.
    const Case cases[] = {
        {"   ", 0, {}},
        {"SHORT", 1, {"Промокод не найден или больше недействителен"}},
    };
    StartPartner(Duration(60));
    (void)PartnerOfferScreen::Show();
    Frames(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        sender->sent.clear();
        RecordingTextTooltip::Clear();
        Type(c.code);
        Tap("Canvas/Apply");
        Frames(5);
        EXPECT_EQ(Sent<modules::ComebackBonus::ProceedReturnBonus>().size(), c.sent);
        EXPECT_EQ(RecordingTextTooltip::Placeholders(), c.tooltips);
        EXPECT_TRUE(Open(partnerScreen));
        // A refused code leaves the campaign on its stage, so the player can try another one on
        // the same screen.
        EXPECT_EQ(PartnerRecord().stageNum, 0);
        EXPECT_TRUE(Interactable(partnerScreen->applyPromoButton));
    }

    // A code of the local service's length: the gift on the reward screen, then the screen closes.
    Type("LOCAL2345");
    // Nine characters, so the service accepts it and the stage's gift takes the balance from 100
    // to 120.
    Tap("Canvas/Apply");
    Frames(10);
    ASSERT_TRUE(Open(reward));
    EXPECT_EQ(Money(), 120);
    EXPECT_TRUE(Open(partnerScreen)) << "until the reward screen closes";
    reward->Close();
    Frames(20);
    EXPECT_FALSE(Open(partnerScreen));
    EXPECT_EQ(partnerScreen->promocodeInput->text(), "");
    // An accepted code moves straight on to the next stage, without passing through the first
    // stage's separate one-hour gift step.
    EXPECT_EQ(PartnerRecord().stageNum, 1);
}

TEST_F(ReturnBonusTest, AFailedCodeRequestIsLoggedAndKeepsTheScreenAndAnAnswerAfterTheCloseDoesNothing) {
    StartPartner(Duration(60));
    // From here on requests stay pending until Refuse answers them, which makes the time between
    // sending and answer visible.
    localPlay = false;
    (void)PartnerOfferScreen::Show();
    Frames(10);
    Type("LOCAL2345");
    Tap("Canvas/Apply");
    EXPECT_FALSE(Interactable(partnerScreen->applyPromoButton)) << "while the request runs";
    partnerScreen->ApplyPromocode();  // the scene's click handler calls in whatever the button says
    // Still one request after the direct call: the screen itself guards against a second send
    // while the first is running, beyond disabling the button.
    EXPECT_EQ(Sent<modules::ComebackBonus::ProceedReturnBonus>().size(), 1u);
    Refuse("offline");
    Frames(5);
    EXPECT_TRUE(world.Logged("offline"));
    EXPECT_EQ(RecordingTextTooltip::Placeholders(), std::vector<std::string>{"Промокод не найден или больше недействителен"});
    EXPECT_TRUE(Open(partnerScreen));
    EXPECT_TRUE(Interactable(partnerScreen->applyPromoButton));

    RecordingTextTooltip::Clear();
    // Sends a second request and closes the screen before its answer. The failure that then
    // arrives must not put a tooltip on a screen that is gone.
    Tap("Canvas/Apply");
    Tap("Canvas/Ok");
    Frames(10);
    EXPECT_FALSE(Open(partnerScreen));
    Refuse("late");
    Frames(5);
    EXPECT_TRUE(RecordingTextTooltip::shown.empty()) << "nothing shown for a closed screen";
}

TEST_F(ReturnBonusTest, APartnerScreenLeftOpenAcrossTheEndOfTheActionWindowSwitchesToWaiting) {
    // Leaves 10 seconds of the two-hour step. No system is started here, so nothing advances the
    // record and the switch has to come from the screen's own look at the time.
    StartPartner(Duration::Hours(2) - Duration(10));
    (void)PartnerOfferScreen::Show();
    Frames(10);
    EXPECT_TRUE(Active(partnerScreen->activatedParent));
    EXPECT_FALSE(Active(partnerScreen->notActivatedParent));
    EXPECT_TRUE(Active(partnerScreen->firstGiftParent));
    EXPECT_FALSE(Active(partnerScreen->otherDescription));
    // Exactly 7,200 seconds have passed now. The screen already treats the window as over, while
    // the system's advance, as tested above, comes a second later.
    Seconds(10);
    EXPECT_FALSE(Active(partnerScreen->activatedParent));
    EXPECT_TRUE(Active(partnerScreen->notActivatedParent));
    // No address was opened earlier in this test, so an empty list proves that this tap did
    // nothing.
    Tap("Canvas/Go to partner");
    EXPECT_TRUE(Opened().empty()) << "no partner page outside the window";
}

TEST_F(ReturnBonusTest, TheGiftTooltipShowsTheStageGiftAndNothingWithoutAStage) {
    (void)PartnerOfferScreen::Show();
    Frames(10);
    Tap("Canvas/Hint");
    EXPECT_TRUE(RecordingAwardToolTip::seen.empty()) << "the campaign has not started: no current stage";
    partnerScreen->Close();
    Frames(10);
    // The record is planted while the screen is closed, so the second Show starts with a current
    // stage.
    StartPartner(Duration(60));
    (void)PartnerOfferScreen::Show();
    Frames(10);
    Tap("Canvas/Hint");
    // One entry only, with the first stage's 20 and not the second stage's 5; the tap made before
    // the campaign started added none.
    EXPECT_EQ(RecordingAwardToolTip::seen, std::vector<std::vector<ItemStack>>{{ItemStack::Money(20)}});
}

}  // namespace
}  // namespace tamrows::client::testing
