#include "client/account/settings/migration_screens.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/screens/home/common/temporary_event_system.h"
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
    korv::Task<void> ShowScreen() override { return korv::Task<void>::Completed(); }
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::UserAction); }
};

class MigrationScreensTest : public PopupTest {
protected:
    MigrationScreensTest() {
        AutoScreens::ResetAll();
        TemporaryEventSystem::Reset();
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
        mail.envelope = envelope.get();
        return mail;
    }
    std::vector<std::string> AcceptedGuids() const {
        std::vector<std::string> guids;
        for (const auto& request : sender->sent) {
            if (const auto* accept = dynamic_cast<const modules::Mailbox::AcceptMail*>(request.get())) {
                guids.insert(guids.end(), accept->guids.begin(), accept->guids.end());
            }
        }
        return guids;
    }

    TestGameClock clock{profile, 1'000'000};
    std::shared_ptr<configs::MailEnvelope> envelope = std::make_shared<configs::MailEnvelope>();
};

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
        AutoScreens::ShowLater(std::make_shared<QueuedUserPopup>());
        const configs::MigrationCompleteMail mail = Mail(c.migratedAgo);
        const korv::Timestamp login = c.atThisLogin ? mail.migrationTime : korv::Timestamp::Now();

        ClientMigrationDisplaySequence::OfferMigrationMail(mail, login);

        ASSERT_FALSE(AutoScreens::ShowLaterQueue.empty());
        const auto* front = dynamic_cast<ClientMigrationDisplaySequence*>(AutoScreens::ShowLaterQueue.front().get());
        EXPECT_EQ(front != nullptr, c.sequenceFirst);
        EXPECT_EQ(AutoScreens::ShowLaterQueue.size(), c.sequenceFirst ? 2u : 1u);
        if (front != nullptr) {
            EXPECT_EQ(front->screenPriority(), 60);
            EXPECT_EQ(front->mailGuid, "migration-mail");
        }
        const auto events = TemporaryEventSystem::Current().GetVisibleEvents();
        ASSERT_EQ(events.size(), c.sideIcon ? 1u : 0u);
        if (c.sideIcon) {
            EXPECT_EQ(events[0]->endTime(), mail.migrationTime + korv::Duration::DAY * 2);
            EXPECT_EQ(events[0]->listTarget(), configs::TemporaryEventListTarget::RightList);
            EXPECT_FALSE(events[0]->exclamationMark());
        }
        EXPECT_EQ(AcceptedGuids(), c.accepted ? std::vector<std::string>{"migration-mail"} : std::vector<std::string>{});
    }
}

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
    const auto* text = dynamic_cast<const korv::localization::LParamString<float>*>(energy->text().get());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->source().SameKey(GlobalKeys::PlusValue));
    EXPECT_EQ(text->data(), 0.0f);
}

}  // namespace
}  // namespace tamrows::client::testing
