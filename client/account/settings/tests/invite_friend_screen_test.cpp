#include "client/account/settings/invite_friend_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/account/settings/settings_screen.h"
#include "client/account/settings/tests/support/friends_world.h"
#include "client/kernel/kernel_stores.h"
#include "client/sdk/plugins/attribution/external_analytics.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/visuals/content/state_animation.h"
#include "engine/host/host.h"
#include "shared/economy/energy_amount.h"

namespace tamrows::client::testing {
namespace {

constexpr std::int32_t kHour = 3600;

class InviteScreenTest : public FriendsTest {
protected:
    // The invitation screen while it is open on the stack.
    InviteFriendScreen* Top() const {
        InviteFriendScreen* screen = world.controller->GetScreenNow<InviteFriendScreen>();
        return screen != nullptr && screen->opened() ? screen : nullptr;
    }
    void OpenScreen() {
        (void)InviteFriendScreen::Show();
        world.Frames(30);
        ASSERT_EQ(Top(), invite);
    }
    void CloseScreen() {
        if (InviteFriendScreen* top = Top()) top->Close();
        world.Frames(30);
    }
    const std::vector<std::string>& SharedTexts() { return world.gui.host().Share().Shared(); }
};

// The energy offers' trigger opens the invitation screen only while invitations are enabled and
// available, and at most once per screenShowDelay (12 hours) from its last automatic opening.
TEST_F(InviteScreenTest, TheEnergyOffersTriggerOpensTheScreenAtMostOncePerDelay) {
    struct Case {
        const char* name;
        bool testAccount;
        std::int32_t level;
        std::optional<std::int32_t> lastOpenedAgo;  // seconds; none: never opened
        bool opens;
    };
    const Case cases[] = {
        {"never opened", true, 6, std::nullopt, true},
        {"opened an hour ago", true, 6, kHour, false},
        {"one second short of the delay", true, 6, 12 * kHour - 1, false},
        {"the delay has passed", true, 6, 12 * kHour, true},
        {"below the level to invite", true, 4, std::nullopt, false},
        {"not enabled on the store", false, 6, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScreen();
        LocalStorage::Clear();
        sender->sent.clear();
        status.cheater = c.testAccount;
        profile.inventory.level = c.level;
        if (c.lastOpenedAgo) LastScreenOpenTimer::Set(FriendsSystem::kScreenTimerKey, korv::Timestamp(clock.now - *c.lastOpenedAgo));
        StartSystem();
        TriggerSystem::Instance()->InvokeTrigger(Trigger::EnergyOffersShow);
        world.Frames(30);
        EXPECT_EQ(Top() == invite, c.opens);
        EXPECT_EQ(SentEvents("WindowsOpened", "InviteFriendScreen"), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(LastScreenOpenTimer::Get(FriendsSystem::kScreenTimerKey), korv::Timestamp(clock.now));
        }
    }
}

// Between two automatic openings the trigger only fades the main screen's reminder in, and only
// below full normal energy; the reminder fades out again 10 seconds later.
TEST_F(InviteScreenTest, BetweenOpeningsTheTriggerFadesTheReminderInBelowFullEnergy) {
    MainScreen& main = world.LoadedScreen<MainScreen>("Main");
    engine::core::SceneObject& reminder = Part("Invite reminder", main.Owner());
    auto& fade = reminder.Add<StateAnimation>();
    fade.activateAnimation = OneShotClip(0.25f);
    fade.deactivateAnimation = OneShotClip(0.25f);
    main.inviteFriendWidget = &reminder;
    (void)MainScreen::Show();
    world.Frames(30);
    ASSERT_EQ(MainScreen::Current(), &main);
    struct Case {
        const char* name;
        std::int32_t energy;
        bool fadesIn;
    };
    const Case cases[] = {{"below full energy", 99, true}, {"full energy", 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reminder.SetActive(false);
        auto energy = std::make_shared<EnergyAmount>();
        energy->amount = c.energy;
        energy->ts = korv::Timestamp(clock.now);
        profile.inventory.energy[configs::EnergyType::Normal] = energy;
        LastScreenOpenTimer::SetCurrent(FriendsSystem::kScreenTimerKey);
        StartSystem();
        TriggerSystem::Instance()->InvokeTrigger(Trigger::EnergyOffersShow);
        world.Frames(5);
        EXPECT_EQ(Top(), nullptr) << "the screen opened within its delay";
        EXPECT_EQ(reminder.ActiveSelf(), c.fadesIn);
        world.Frames(9, 1.0f);
        EXPECT_EQ(reminder.ActiveSelf(), c.fadesIn) << "still within its 10 seconds";
        world.Frames(3, 1.0f);
        EXPECT_FALSE(reminder.ActiveSelf());
    }
}

// The shared link is the invitation link with the player's id, and the campaign "offerDouble"
// after the suffix only while the double-bonus offer is active and has not ended; the double-bonus
// widget follows the same answer.
TEST_F(InviteScreenTest, TheSharedLinkCarriesOfferDoubleOnlyWhileTheOfferRuns) {
    struct Case {
        const char* name;
        std::optional<DoubleInviteOfferState> offer;
        bool doubled;
    };
    const Case cases[] = {
        {"no offer", std::nullopt, false},
        {"active, ends in an hour", DoubleInviteOfferState{true, korv::Timestamp(clock.now + kHour)}, true},
        {"active, ended a second ago", DoubleInviteOfferState{true, korv::Timestamp(clock.now - 1)}, false},
        {"not active, ends in an hour", DoubleInviteOfferState{false, korv::Timestamp(clock.now + kHour)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScreen();
        AccountServices::Current().doubleInviteOffer = [offer = c.offer] { return offer; };
        OpenScreen();
        EXPECT_EQ(invite->isDouble, c.doubled);
        EXPECT_EQ(invite->doubleWidget.Get()->ActiveSelf(), c.doubled);
        invite->InviteFriendClick();
        ASSERT_FALSE(SharedTexts().empty());
        const std::string link = std::string("https://invite.test/?from=client") + (c.doubled ? "&c=offerDouble" : "");
        const std::string& shared = SharedTexts().back();
        EXPECT_EQ(shared.substr(shared.size() - std::min(shared.size(), link.size())), link) << shared;
        EXPECT_EQ(shared.find("offerDouble") != std::string::npos, c.doubled) << shared;
    }
}

// The attribution share event goes once per device (the stored "InviteFriendScreen.InviteFriendEvent"
// record), and only while the account is younger than 48 hours; the press itself is noted each time.
TEST_F(InviteScreenTest, TheAttributionShareEventIsSentOncePerDeviceWithin48Hours) {
    ExternalAnalytics::CreateSystem();
    struct Case {
        const char* name;
        std::int32_t ageSeconds;
        bool sentBefore;
        std::size_t events;
    };
    const Case cases[] = {
        {"a new account", kHour, false, 1},
        {"one second short of 48 hours", 48 * kHour - 1, false, 1},
        {"48 hours old", 48 * kHour, false, 0},
        {"sent before on this device", kHour, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScreen();
        LocalStorage::Clear();
        logger->Clear();
        sender->sent.clear();
        status.created = korv::Timestamp(clock.now - c.ageSeconds);
        InviteFriendScreen::InviteFriendEvent::Get().statSent = c.sentBefore;
        OpenScreen();
        invite->InviteFriendClick();
        invite->InviteFriendClick();
        std::size_t events = 0;
        for (const auto& entry : logger->Entries()) events += entry.text.find("Sending invite friend af event") != std::string::npos ? 1 : 0;
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(InviteFriendScreen::InviteFriendEvent::Get().statSent, c.sentBefore || c.events > 0);
        EXPECT_EQ(Sent<modules::Friends::InviteButtonClick>().size(), 2u);
        EXPECT_EQ(friends.lastInviteClick, korv::Timestamp(clock.now));
    }
    ExternalAnalytics::Instance()->Dispose();
}

// The progress shows the invitee count towards the next milestone with its rewards; past the last
// one the bar is full and the rewards are hidden.
TEST_F(InviteScreenTest, TheFirstRefreshShowsTheWayToTheNextMilestone) {
    struct Case {
        std::size_t invited;
        std::optional<std::int32_t> nextKey;
    };
    const Case cases[] = {{0, 2}, {1, 2}, {2, 4}, {4, std::nullopt}, {5, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invited);
        CloseScreen();
        friends.invited.clear();
        for (std::size_t i = 0; i < c.invited; ++i) friends.invited.push_back("f" + std::to_string(i));
        OpenScreen();
        ASSERT_EQ(invite->nextInviteMilestone.has_value(), c.nextKey.has_value());
        EXPECT_EQ(invite->nextRewardsAnchor.Get()->ActiveSelf(), c.nextKey.has_value());
        const float fill = invite->progress.anchorValue();
        if (c.nextKey) {
            EXPECT_EQ(invite->nextInviteMilestone->key, *c.nextKey);
            EXPECT_LT(fill, 1.0f);
        } else {
            EXPECT_FLOAT_EQ(fill, 1.0f);
        }
        EXPECT_EQ(invite->rewardForEach.Get()->stack(), configs::ItemStack::Money(10));
    }
}

// The invitations' entry: below the level to invite a box naming the level, at the invitee limit
// the limit box, otherwise the invitation screen.
TEST_F(InviteScreenTest, TheEntryOpensTheScreenOrSaysWhyNot) {
    struct Case {
        const char* name;
        std::int32_t level;
        std::size_t invited;
        const char* header;  // the box's header key's source text; none: the screen opens
        const char* text;
    };
    const Case cases[] = {
        {"below the level", 4, 0, "Warning", "Required level [value]"},
        {"at the limit", 6, 5, "Достигнут лимит приглашений", "Больше ты друзей не пригласишь"},
        {"open", 5, 4, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloseScreen();
        if (box->opened()) box->Close();
        world.Frames(30);
        sender->sent.clear();
        profile.inventory.level = c.level;
        friends.invited.assign(c.invited, "f");
        SettingsScreen::DoOpenInvites();
        world.Frames(30);
        if (c.header == nullptr) {
            EXPECT_EQ(Top(), invite);
            EXPECT_EQ(SentEvents("WindowsOpened", "InviteFriendScreen"), 1u);
            continue;
        }
        ASSERT_EQ(world.controller->GetTopScreen<MessageBoxPopup>(), box);
        EXPECT_EQ(SourceOf(box->header), c.header);
        EXPECT_EQ(SourceOf(box->text), c.text);
    }
}

// A press that lands on a screen that has closed sends and shares nothing.
TEST_F(InviteScreenTest, AClosedScreenIgnoresItsButtons) {
    OpenScreen();
    invite->Close();
    world.Frames(30);
    sender->sent.clear();
    invite->InviteFriendClick();
    invite->ShowNextRewards();
    EXPECT_TRUE(sender->sent.empty());
    EXPECT_TRUE(SharedTexts().empty());
}

}  // namespace
}  // namespace tamrows::client::testing
