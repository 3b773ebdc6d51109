/*
 * Tests the rate-the-app feature in two halves: the system that decides whether to queue the
 * prompt, and the screen that reacts to the stars. The fixture supplies a movable clock, a fake
 * device platform, a recording support chat and a recording link opener. Requests go through a
 * sender that either plays them on the profile at once or holds them until a test refuses them,
 * and the tests switch between these modes to reach the success and failure paths. Much of the
 * state is static, so the fixture sets it up and clears it around each test.
 */
#include "client/features/retention/prompts/rate_us.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/user_device_info.h"
#include "client/sdk/plugins/mobile_native.h"
#include "client/sdk/plugins/optional_plugin.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/features/retention/prompts/prompt_links.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {
namespace {

using korv::Duration;
using korv::Timestamp;

// Records the support chat's openings.
class RateUsSupportChat final : public Helpshift {
public:
    static std::string ClassName() { return "RateUsSupportChat"; }
    void Show(const std::optional<std::string>& prefill, const std::optional<std::string>& tag) override {
        shown.push_back(prefill.value_or("<none>") + "/" + tag.value_or("<none>"));
    }
    std::vector<std::string> shown;
};

// A profile with ProfileExtra and Expedition at a clock the test moves, the global configs (no
// rate-us node unless the test sets one), the package identifier "com.example.tamrows" in the
// build parameters, a recording support chat, and the prompt built as its scene is: the star
// group with its buttons and the tell-us group.
class RateUsTest : public PopupTest {
protected:
    RateUsTest() {
        profile.Add(extra);
        profile.Add(expedition);
        profile.Add(status);
        global->Init();
        // The app's package identifier is read from these build parameters; the store links
        // expected below end in it.
        folders->resources["LaunchParameters"] = Bytes(R"({"appPages": {"packageIdentifier": "com.example.tamrows"}})");
        Engine::SetFolders(folders);
        // The registry is emptied first so that no implementation registered earlier competes with
        // the recording chat.
        OptionalPluginBase::ResetRegistry();
        chat = &OptionalPlugin<Helpshift>::RegisterImplementation<RateUsSupportChat>();
        PromptLinkOpener() = [this](const std::string& address) {
            opened.push_back(address);
            return true;
        };
        UserDeviceInfo::SetPlatform(platform);
        // The queue is static, and an entry left by another test would make Queued() true. The
        // destructor clears it too.
        AutoScreens::ShowLaterQueue.clear();
        screen = &Screen<RateUsScreen>("RateUs", [this](RateUsScreen& s, engine::core::SceneObject& o) {
            s.mainGroup = &world.gui.Object("Stars", &o);
            s.tellUsGroup = &world.gui.Object("TellUs", &o);
        });
    }
    ~RateUsTest() override {
        AutoScreens::ShowLaterQueue.clear();
        // The system instance outlives the fixture unless it is disposed of here, while the
        // profile it works on goes away.
        if (RateUsSystem* system = RateUsSystem::Instance()) system->Dispose();
        UserDeviceInfo::SetPlatform(nullptr);
        PromptLinkOpener() = previousOpener;
        OptionalPluginBase::ResetRegistry();
        Engine::SetFolders(nullptr);
    }
    static std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

    // A new initialisation's decision, its requests played on the profile.
    void Initialise() {
        // Local running lasts through both frames because Init does not await the decision: the
        // count request may be sent only after Init has returned. It is then switched off, so
        // later requests wait for the test to deal with them.
        sender->runLocally = true;
        RateUsSystem::CreateSystem();
        RateUsSystem::Instance()->Init();
        world.Frames(2);
        sender->runLocally = false;
    }
    bool Queued() const {
        // The queue holds screens of many kinds behind a common interface, so the cast picks out
        // this system's entry.
        return std::any_of(AutoScreens::ShowLaterQueue.begin(), AutoScreens::ShowLaterQueue.end(),
                           [](const auto& s) { return dynamic_cast<RateUsSystem*>(s.get()) != nullptr; });
    }
    // The clock counts seconds, 86400 to a day, so three days move it by 259200.
    void Days(std::int32_t days) { clock.Advance(days * 86400); }
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const auto& request : sender->sent) {
            // The event is flattened to action, space, detail, as in "PushButton RateUs_Later"; a
            // missing part becomes an empty string.
            if (auto* event = dynamic_cast<Status::SendEvent*>(request.get())) events.push_back(event->action.value_or("") + " " + event->detail.value_or(""));
        }
        return events;
    }
    std::size_t FlagRequests() const {
        std::size_t count = 0;
        // The comparison adds 1 for a flag request and 0 for any other.
        for (const auto& request : sender->sent) count += dynamic_cast<ProfileExtra::SetFlagRequest*>(request.get()) != nullptr;
        return count;
    }
    std::vector<std::string> Opened() const { return opened; }
    void Open() {
        (void)RateUsScreen::Show();
        world.Frames(3);
    }
    // Refuses the pending flag request.
    void RefuseFlag() {
        auto found = std::find_if(sender->pending.begin(), sender->pending.end(),
                                  [](const auto& r) { return dynamic_cast<ProfileExtra::SetFlagRequest*>(r.get()) != nullptr; });
        ASSERT_NE(found, sender->pending.end());
        // The copy keeps the request alive after it is erased. It leaves the pending list before
        // it fails, so whatever the failure triggers finds the list already up to date.
        auto refused = *found;
        sender->pending.erase(found);
        refused->Failure(std::make_exception_ptr(std::runtime_error("offline")));
    }
    bool Locked() const { return ScreenController::Instance() != nullptr && ScreenController::Instance()->locked(); }

    ProfileExtra extra;
    modules::Expedition expedition;
    Status status;
    TestGameClock clock{profile, 1'700'000'000};
    std::shared_ptr<configs::GlobalConfigs> global = std::make_shared<configs::GlobalConfigs>();
    std::shared_ptr<TempFolders> folders = std::make_shared<TempFolders>();
    std::shared_ptr<FakeDevicePlatform> platform = std::make_shared<FakeDevicePlatform>();
    RateUsSupportChat* chat = nullptr;
    RateUsScreen* screen = nullptr;
    // The addresses the prompts opened.
    std::vector<std::string> opened;
    // Initialised before the constructor body installs the recorder, so the destructor can restore
    // the earlier opener.
    std::function<bool(const std::string&)> previousOpener = PromptLinkOpener();
};

TEST_F(RateUsTest, TheAutomaticPromptComesTwiceTwoDaysApartAndOnlyAfterTheRatingNode) {
    // An uncompleted node (one no expedition holds) keeps the prompt away for good.
    global->rateUsShowNode = std::make_shared<configs::ENodeRateUs>();
    Initialise();
    EXPECT_FALSE(Queued());
    EXPECT_FALSE(extra.rateUsInfo);

    // With no node configured the completion condition falls away, and only the count, the time
    // and the flag decide from here on.
    global->rateUsShowNode.reset();
    const struct {
        std::int32_t days;
        bool queued;
        std::int32_t count;
    } steps[] = {
        {0, true, 1},   // the first prompt creates the record
        {1, false, 1},  // a day later: too soon
        {2, true, 2},   // three days after the first
        {3, false, 2},  // never a third time
        {30, false, 2},
    };
    // The days add up: the steps fall on days 0, 1, 3, 6 and 36 after the first prompt. Day 1 is
    // inside the two-day gap and leaves the count at 1; day 3 is past it and raises the count to
    // 2, after which no wait helps.
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "after " << step.days << " more days");
        // Without this the entry from an earlier step would still be found, and a refused step
        // would look queued.
        AutoScreens::ShowLaterQueue.clear();
        Days(step.days);
        Initialise();
        EXPECT_EQ(Queued(), step.queued);
        ASSERT_TRUE(extra.rateUsInfo);
        EXPECT_EQ(extra.rateUsInfo->showCount, step.count);
    }
}

TEST_F(RateUsTest, LaterLeavesTheFlagUnsetSoTheSecondPromptComesWhileRatingStopsIt) {
    Initialise();
    ASSERT_TRUE(Queued());
    Open();
    screen->Later();
    world.Frames(3);
    // Later closes the prompt without asking for the flag, which is what leaves the second
    // automatic prompt possible.
    EXPECT_EQ(FlagRequests(), 0u);
    EXPECT_EQ(Events(), (std::vector<std::string>{"WindowsOpened RateUsScreen", "PushButton RateUs_Later", "WindowsClosed RateUsScreen"}));
    AutoScreens::ShowLaterQueue.clear();
    // Three days clear the two-day gap, so the time cannot be what holds the prompt back.
    Days(3);
    Initialise();
    EXPECT_TRUE(Queued());

    extra.SetFlag(ProfileFlag::RateUsShown, true);
    AutoScreens::ShowLaterQueue.clear();
    Days(3);
    // The second prompt raised the count to its limit of two. Setting it back to 1 leaves the flag
    // as the only reason for the refusal checked below.
    extra.rateUsInfo->showCount = 1;
    Initialise();
    EXPECT_FALSE(Queued());
}

TEST_F(RateUsTest, APackageWithoutThePromptCountsAndQueuesNothing) {
    // With the loaded scene removed the prompt cannot open. The system must notice this before
    // counting, or one of the two prompts would be spent on nothing, so the record must stay
    // absent.
    GUIProvider::LoadedUIElements().erase(std::type_index(typeid(RateUsScreen)));
    Initialise();
    EXPECT_FALSE(Queued());
    EXPECT_FALSE(extra.rateUsInfo);
}

TEST_F(RateUsTest, AFailedCountIsLoggedAndQueuesNothing) {
    // Initialise is not used here because it plays requests locally; this count request has to
    // stay pending so that it can be refused.
    RateUsSystem::CreateSystem();
    RateUsSystem::Instance()->Init();
    world.Frames();
    Refuse("offline");
    world.Frames(2);
    // Queueing follows a successful count, so a refused one must leave the queue empty.
    EXPECT_FALSE(Queued());
    EXPECT_TRUE(world.Logged("The prompt was not counted"));
}

TEST_F(RateUsTest, FiveStarsOpenTheStorePageOfTheBuildsStore) {
    const struct {
        AndroidStore store;
        const char* link;
    } cases[] = {
        {AndroidStore::Amazon, "amzn://apps/android?p=com.example.tamrows"},
        {AndroidStore::Huawei, "appmarket://details?id=com.example.tamrows"},
        {AndroidStore::Samsung, "samsungapp://ProductDetail/com.example.tamrows"},
        {AndroidStore::GooglePlay, "market://details?id=com.example.tamrows"},
    };
    // All rounds share one profile, so from the second round on the flag is already set. Show
    // still opens the prompt, since it is the automatic decision that the flag stops.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        platform->facts.androidStore = c.store;
        // Addresses accumulate over the rounds, so each round checks for exactly one more than
        // before.
        const std::size_t opened = Opened().size();
        Open();
        // The flag request has to succeed before the store page opens, so it is played at once
        // during the tap.
        sender->runLocally = true;
        screen->On5StarButtonClick();
        sender->runLocally = false;
        world.Frames(3);
        // The screen lock taken for the request must be gone once the page is open.
        EXPECT_FALSE(Locked());
        ASSERT_EQ(Opened().size(), opened + 1);
        EXPECT_EQ(Opened().back(), c.link);
        EXPECT_TRUE(extra.HasFlag(ProfileFlag::RateUsShown));
        EXPECT_TRUE(screen->IsCompleted());
    }
}

TEST_F(RateUsTest, FewerStarsLeadToSupportAndAFailedFlagOpensNothing) {
    Open();
    screen->On1StarButtonClick();
    // A low rating only swaps the two groups; the same prompt stays open and now offers the
    // support chat.
    EXPECT_FALSE(screen->mainGroup->ActiveSelf());
    EXPECT_TRUE(screen->tellUsGroup->ActiveSelf());

    // The flag is refused: the lock goes, nothing opens and the prompt stays.
    screen->OnTellUsButtonClick();
    world.Frames();
    // The flag request is still pending, and the lock must hold for that whole time so that no
    // second tap gets through.
    EXPECT_TRUE(Locked());
    RefuseFlag();
    world.Frames(2);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(chat->shown.empty());
    EXPECT_FALSE(screen->IsCompleted());

    // The second tap on the same open prompt shows that a refusal can be retried; this time the
    // request succeeds and the chat opens.
    sender->runLocally = true;
    screen->OnTellUsButtonClick();
    sender->runLocally = false;
    world.Frames(3);
    // The single entry belongs to the second tap, and it shows that the chat is opened with
    // neither a prefilled text nor a tag.
    EXPECT_EQ(chat->shown, (std::vector<std::string>{"<none>/<none>"}));
    EXPECT_TRUE(screen->IsCompleted());
    const std::vector<std::string> events = Events();
    // Each tap is reported whether or not its flag request succeeds, so the refused attempt counts
    // as well and the total is 2.
    EXPECT_EQ(std::count(events.begin(), events.end(), "PushButton RateUs_TellUs"), 2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "PushButton RateUs_1-4_stars"), 1);
}

}  // namespace
}  // namespace tamrows::client::testing
