/*
 * Feeds messages to ServerPushNotificationHandler::HandleMessage and checks which operation runs
 * and what is logged. The fixture puts counting lambdas behind the two refresh seams, and the mail
 * one stays suspended until a test completes it, so its failure comes after the push was handled.
 * A table covers known and unknown handlers and methods with different bodies; the other tests
 * cover a body that cannot be read and the set of registered types.
 */
#include "client/kernel/server_push_notification_handler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/kernel/tests/support/kernel_fixture.h"

namespace tamrows::client::testing {
namespace {

class ServerPushTest : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        ServerPushSeams::Current().updateAdminOffers = [this] { ++offerRefreshes; };
        ServerPushSeams::Current().refreshMail = [this]() -> korv::Task<void> {
            ++mailRefreshes;
            // Suspends here, so HandleMessage returns before the throw below, and the exception
            // surfaces only in the detached task.
            co_await mailDone.GetTask();
            throw std::runtime_error("mail refresh failed");
        };
    }
    void TearDown() override {
        // The installed lambdas capture this fixture, so they are replaced before it is destroyed.
        ServerPushSeams::Current() = ServerPushSeams();
        KernelTest::TearDown();
    }
    std::size_t LinesLogged() const { return logger->Entries().size(); }

    int offerRefreshes = 0;
    int mailRefreshes = 0;
    korv::TaskCompletionSource<void> mailDone;
};

TEST_F(ServerPushTest, PushesRunTheNamedOperationOfTheNamedHandler) {
    const std::optional<korv::Bytes> handlerBody = korv::Serialization::Serialize(AdminOfferPushNotificationHandler());
    struct Case {
        const char* type;
        const char* method;
        // No body, a serialized handler and an empty body are distinct inputs; the first three
        // cases expect one offer refresh from each.
        std::optional<korv::Bytes> body;
        int offers;
        int mails;
    };
    const std::vector<Case> cases{
        {"AdminOfferPushNotificationHandler", "UpdateOffers", std::nullopt, 1, 0},
        {"AdminOfferPushNotificationHandler", "UpdateOffers", handlerBody, 1, 0},
        {"AdminOfferPushNotificationHandler", "UpdateOffers", korv::Bytes{}, 1, 0},
        {"UpdateGlobalDataPushNotificationHandler", "UpdateAdminOffersData", std::nullopt, 1, 0},
        {"UpdateGlobalDataPushNotificationHandler", "UpdateNewsData", std::nullopt, 0, 0},
        {"UpdateMailPushNotificationHandler", "UpdateMail", std::nullopt, 0, 1},
        {"AdminOfferPushNotificationHandler", "Missing", std::nullopt, 0, 0},
        {"NoSuchHandler", "UpdateOffers", handlerBody, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.method);
        offerRefreshes = mailRefreshes = 0;
        logger->Clear();
        ServerPushNotificationHandler::HandleMessage(c.type, c.body, c.method);
        EXPECT_EQ(offerRefreshes, c.offers);
        EXPECT_EQ(mailRefreshes, c.mails);
        // The refreshes log nothing here: one line for every push.
        ASSERT_EQ(LinesLogged(), 1u);
        // A missing method or handler gives the same line and no error, so the line tells what
        // arrived, not what ran.
        EXPECT_EQ(logger->Entries()[0].text, std::string("Got server push: ") + c.type + "." + c.method);
    }
    // The detached mail refresh fails after the push was handled; it is logged, not raised.
    mailDone.SetResult();
    // The cases after the mail one cleared the log, so this message can only come from completing
    // mailDone, which must resume the refresh before SetResult returns.
    EXPECT_TRUE(logger->Contains("mail refresh failed"));
}

TEST_F(ServerPushTest, UnreadableBodyIsLoggedAndTheNextPushIsHandled) {
    ServerPushNotificationHandler::HandleMessage("AdminOfferPushNotificationHandler", korv::Bytes{1, 2, 3}, "UpdateOffers");
    EXPECT_EQ(offerRefreshes, 0);
    const auto entries = logger->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].level, korv::MemoryLogger::Level::Error);
    // rfind at position 0 tests for a prefix; the size check below then demands that some detail
    // follows it.
    EXPECT_EQ(entries[1].text.rfind("Problem with handle push message!", 0), 0u);
    EXPECT_GT(entries[1].text.size(), std::string("Problem with handle push message!").size());

    ServerPushNotificationHandler::HandleMessage("AdminOfferPushNotificationHandler", std::nullopt, "UpdateOffers");
    EXPECT_EQ(offerRefreshes, 1);
}

TEST_F(ServerPushTest, OnlyRegisteredTypesAreReachable) {
    const auto& types = ServerPushNotificationHandler::notificationTypes();
    std::vector<std::string> names;
    // Names are compared in the table's iteration order, so a new type must be listed below where
    // iteration puts it.
    for (const auto& [name, type] : types) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"AdminOfferPushNotificationHandler",
                                               "UpdateGlobalDataPushNotificationHandler",
                                               "UpdateMailPushNotificationHandler"}));
    EXPECT_EQ(types.at("UpdateGlobalDataPushNotificationHandler").operations.size(), 5u);
}

}  // namespace
}  // namespace tamrows::client::testing
