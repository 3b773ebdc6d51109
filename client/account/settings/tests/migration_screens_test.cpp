/*
 * Checks what a migration mail leads to at login, in which order the migration sequence opens its
 * screens, and which energy figure the new-version screen shows. Offering a mail has one of three
 * outcomes, depending on its age and the login time: a queued sequence, a side icon, or an
 * accepted mail. The tests read these from the popup queue, the temporary events and the sent
 * requests. The queue and the events are process-wide, so the fixture resets both before and after
 * each test.
 */
#include "client/account/settings/migration_screens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/kernel/disposable.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/core/mail_message.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/duration.h"
#include "shared/localization/lkey.h"
#include "shared/modules/mail/mailbox.h"

namespace tamrows::client::testing {
namespace {

// A queued popup of the user-action priority that never shows.
class QueuedUserPopup final : public IShowLaterScreen {
public:
    // Completes at once and opens nothing, so the queue would not be held up if it did play this
    // popup.
    korv::Task<void> ShowScreen() override { return korv::Task<void>::Completed(); }
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::UserAction); }
};

// A queued disposable popup of the given priority that never shows.
class QueuedDisposablePopup final : public IShowLaterScreen, public IDisposable {
public:
    explicit QueuedDisposablePopup(std::int32_t popupPriority) : priority(popupPriority) {}
    korv::Task<void> ShowScreen() override { return korv::Task<void>::Completed(); }
    std::int32_t screenPriority() const override { return priority; }
    // Only sets a flag. The test keeps its own shared pointer, so the flag can still be read after
    // the queue has dropped the popup.
    void Dispose() override { disposed = true; }
    std::int32_t priority;
    bool disposed = false;
};

class MigrationScreensTest : public PopupTest {
protected:
    MigrationScreensTest() {
        AutoScreens::ResetAll();
        TemporaryEventSystem::Reset();
        // The guid by which the tests recognise this mail, both in the sequence's mailGuid and in
        // the accept requests.
        envelope->guid = "migration-mail";
    }
    ~MigrationScreensTest() override {
        AutoScreens::ResetAll();
        TemporaryEventSystem::Reset();
    }
    // A migration mail in the mailbox, migrated `agoSeconds` before the test clock's now.
    configs::MigrationCompleteMail Mail(std::int32_t agoSeconds) {
        configs::MigrationCompleteMail mail;
        mail.awards = {configs::ItemStack::Money(30)};
        mail.migrationTime = korv::Timestamp::Now() + korv::Duration::Seconds(-agoSeconds);
        // The mail gets a plain pointer; the fixture owns the envelope and keeps it alive for the
        // whole test, so a returned mail must not be used beyond it.
        mail.envelope = envelope.get();
        return mail;
    }
    std::vector<std::string> AcceptedGuids() const {
        std::vector<std::string> guids;
        for (const auto& request : sender->sent) {
            if (const auto* accept = dynamic_cast<const modules::Mailbox::AcceptMail*>(request.get())) {
                // One accept request can carry several guids, so all of them are joined into one
                // flat list.
                guids.insert(guids.end(), accept->guids.begin(), accept->guids.end());
            }
        }
        return guids;
    }

    TestGameClock clock{profile, 1'000'000};
    std::shared_ptr<configs::MailEnvelope> envelope = std::make_shared<configs::MailEnvelope>();
};

// The edge lies at two days: at 2 * 86400 - 1 = 172799 seconds the side icon still shows, and at
// 172800 the mail is accepted instead. A mail migrated at this very login gets the sequence and no
// icon yet.
TEST_F(MigrationScreensTest, MigrationMailAtEachLogin) {
    constexpr std::int32_t kDay = 86400;
    struct Case {
        const char* name;
        std::int32_t migratedAgo;  // seconds before now
        bool atThisLogin;
        bool sequenceFirst;
        bool sideIcon;
        bool accepted;
    };
    const Case cases[] = {
        {"this login", 0, true, true, false, false},
        {"earlier login", 3600, false, false, true, false},
        {"last moment of the reminder", 2 * kDay - 1, false, false, true, false},
        {"two days old", 2 * kDay, false, false, false, true},
        {"older", 5 * kDay, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AutoScreens::ResetAll();
        TemporaryEventSystem::Reset();
        sender->sent.clear();
        // Queued first so that there is something to overtake: the sequence has to move ahead of a
        // user-action popup that was already waiting.
        AutoScreens::ShowLater(std::make_shared<QueuedUserPopup>());
        const configs::MigrationCompleteMail mail = Mail(c.migratedAgo);
        // A login time equal to the migration time marks the migration as part of this login.
        // Otherwise the login is now, which is later than the migration in each of those cases.
        const korv::Timestamp login = c.atThisLogin ? mail.migrationTime : korv::Timestamp::Now();

        ClientMigrationDisplaySequence::OfferMigrationMail(mail, login);

        ASSERT_FALSE(AutoScreens::ShowLaterQueue.empty());
        // A null result means that the user popup is still in front, so no sequence was placed
        // ahead of it.
        const auto* front = dynamic_cast<ClientMigrationDisplaySequence*>(AutoScreens::ShowLaterQueue.front().get());
        EXPECT_EQ(front != nullptr, c.sequenceFirst);
        EXPECT_EQ(AutoScreens::ShowLaterQueue.size(), c.sequenceFirst ? 2u : 1u);
        if (front != nullptr) {
            EXPECT_EQ(front->screenPriority(), 60);
            EXPECT_EQ(front->mailGuid, "migration-mail");
        }
        const auto events = TemporaryEventSystem::Current().GetVisibleEvents();
        // Has to stop the test on a mismatch, because events[0] is read below.
        ASSERT_EQ(events.size(), c.sideIcon ? 1u : 0u);
        if (c.sideIcon) {
            // The icon's life is counted from the migration and not from the login, so a late
            // login leaves less of the two days.
            EXPECT_EQ(events[0]->endTime(), mail.migrationTime + korv::Duration::DAY * 2);
            EXPECT_EQ(events[0]->listTarget(), configs::TemporaryEventListTarget::RightList);
            EXPECT_FALSE(events[0]->exclamationMark());
        }
        // While the sequence or the icon still has the mail to present, no accept request goes
        // out.
        EXPECT_EQ(AcceptedGuids(), c.accepted ? std::vector<std::string>{"migration-mail"} : std::vector<std::string>{});
    }
}

// The sequence over the screens as their scenes build them, without a world (so no camera move):
// each screen opens only once the previous one has closed, the awards stay reserved until the
// reward screen, then the lower popups are cleared and the side icon is added.
TEST_F(MigrationScreensTest, SequenceShowsItsScreensInTurnThenClearsTheLowerPopups) {
    MigrationScreen& notice = Screen<MigrationScreen>("Migration", [](MigrationScreen&, engine::core::SceneObject&) {});
    FullScreenHelpScreen& help = Screen<FullScreenHelpScreen>("Help", [](FullScreenHelpScreen&, engine::core::SceneObject&) {});
    RewardScreen& rewards = RewardScreenStage("Rewards");
    OpenBannerHud();
    world.Frames();
    // The priorities 10 and 50 lie on either side of the level up to which the sequence clears the
    // queue, so one popup must go and the other stay.
    auto low = std::make_shared<QueuedDisposablePopup>(10);
    auto high = std::make_shared<QueuedDisposablePopup>(50);
    // Assigned directly, so the queue holds exactly these two popups in this order. The sequence
    // is not in it, as the test runs it by hand.
    AutoScreens::ShowLaterQueue = {low, high};

    auto sequence = std::make_shared<ClientMigrationDisplaySequence>(Mail(0));
    // The amount 0 only names the kind of item to look up; the 30 comes from the awards in Mail().
    EXPECT_EQ(ResourceFakeSystem::Instance()->GetReserved(configs::ItemStack::Money(0)), 30) << "the awards are reserved at once";
    korv::Task<void> run = sequence->ShowScreen();
    world.Frames(3);
    // Reads the three screens together, so each check proves that one is open and also that the
    // other two are not.
    const auto shown = [&] { return std::vector<bool>{notice.visible(), help.visible(), rewards.visible()}; };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    notice.Close();
    world.Frames(3);
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    help.Close();
    world.Frames(3);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(TemporaryEventSystem::Current().GetVisibleEvents().empty()) << "the reminder comes last";
    // Both popups are still queued while the rewards are open, so the clearing must come after the
    // last screen has closed.
    EXPECT_EQ(AutoScreens::ShowLaterQueue.size(), 2u);
    rewards.Close();
    // More frames than between the screens, because the remaining steps run after this close: the
    // clearing and then the side icon.
    world.Frames(30);

    EXPECT_TRUE(run.IsCompleted());
    EXPECT_FALSE(run.IsFaulted());
    EXPECT_TRUE(low->disposed);
    EXPECT_FALSE(high->disposed) << "above the clearing priority: kept (and shown once the queue is free)";
    ASSERT_EQ(TemporaryEventSystem::Current().GetVisibleEvents().size(), 1u);
}

// The missing position comes back as an empty optional and not as a zero position, which could be
// mistaken for a real place.
TEST_F(MigrationScreensTest, NoFocusObjectMeansNoCameraMove) {
    // Neither a migration configuration nor a world scene: nothing to move the camera to.
    EXPECT_FALSE(ClientMigrationDisplaySequence::FocusPosition().has_value());
}

TEST_F(MigrationScreensTest, NormalEnergyOfTheUpdateRewards) {
    using configs::EnergyType;
    using configs::ItemStack;
    struct Case {
        const char* name;
        std::vector<ItemStack> rewards;
        std::int32_t energy;
    };
    // Only normal energy counts. In the last case 3 + 2 = 5, and the 4 secondary energy and the
    // money are left out.
    const Case cases[] = {
        {"none", {}, 0},
        {"no energy", {ItemStack::Money(5), ItemStack::Cash(2)}, 0},
        {"secondary only", {ItemStack::Energy(EnergyType::Secondary, 7)}, 0},
        {"summed normal", {ItemStack::Energy(EnergyType::Normal, 3), ItemStack::Money(1), ItemStack::Energy(EnergyType::Secondary, 4),
                           ItemStack::Energy(EnergyType::Normal, 2)},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NormalEnergyAmount(c.rewards), c.energy);
    }
}

TEST_F(MigrationScreensTest, NewVersionScreenShowsZeroEnergyWithoutRewards) {
    // Filled in by the lambda while the screen is being built, hence the capture by reference and
    // the null check before use.
    LText* energy = nullptr;
    Screen<NewVersionScreen>("NewVersion", [&](NewVersionScreen& s, engine::core::SceneObject& o) {
        engine::core::SceneObject& part = world.gui.Object("Energy", &o);
        part.Add<engine::ui::UiRect>();
        energy = &part.Add<LText>();
        s.energyCountText = energy;
    });
    (void)NewVersionScreen::Show();
    world.Frames();
    ASSERT_NE(energy, nullptr);
    // Looks at the parameterised string behind the text instead of the displayed characters, so
    // the check does not depend on the locale's wording or number format.
    const auto* text = dynamic_cast<const korv::localization::LParamString<float>*>(energy->text().get());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->source().SameKey(GlobalKeys::PlusValue));
    EXPECT_EQ(text->data(), 0.0f);
}

}  // namespace
}  // namespace tamrows::client::testing
