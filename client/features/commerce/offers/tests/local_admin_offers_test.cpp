// The offers local play starts by itself: the client logged in to the local server on local play's
// content starts, at the systems' initialisation, the administrator offer of the login answer (the
// starter offer, for a day, version 1), the two-hour live offer by its start-up, the daily offers
// shelf (an auto-start offer) and the piggy bank of the offer calendar; a pushed update of the
// administrator list keeps the running offer as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/engine_bridge/tests/support/engine_world.h"
#include "client/features/commerce/offers/admin_startup_system.h"
#include "client/features/commerce/offers/offer_system.h"
#include "client/features/commerce/payments/commerce_registration.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/commerce/payments/tests/support/payment_flow_world.h"
#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/server_push_notification_handler.h"
#include "client/localhost/local_host.h"
#include "client/localhost/tests/support/local_play_pair.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/modules/commerce/offers.h"

namespace tamrows::client {
namespace {

constexpr const char* kLocalOfferPlayer = "device-offers-1";
constexpr korv::ItemId kStarterOffer = static_cast<korv::ItemId>(20481);
constexpr korv::ItemId kTwoHourOffer = static_cast<korv::ItemId>(20489);
constexpr korv::ItemId kDailyOffers = static_cast<korv::ItemId>(20490);
constexpr korv::ItemId kPiggyBank = static_cast<korv::ItemId>(20491);

// The client logged in to the local server over the in-process pair, on local play's content, with
// an empty local storage and the store connection forgotten (it stays starting: the offers'
// records start, their monetised client offers wait for it).
class LocalAdminOffers : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ResetPaymentProcessState();
        LocalStorage::Clear();
        LocalHost::StartUp(TAMROWS_LOCAL_CONTENT_DIR);
        engine = std::make_unique<testing::EngineWorld>();
        ConnectionSeams::Current().authData = [] { return AuthData::Device(kLocalOfferPlayer); };
        pair = std::make_unique<testing::LocalPlayPair>("tamrows-offers-", engine->logger);
        connection = testing::LogInOverPair(*pair, [this](const std::function<bool()>& done) { return PumpUntil(done); });
        ASSERT_NE(connection, nullptr);
    }
    void TearDown() override {
        if (AdminStartupSystem* system = AdminStartupSystem::Instance()) system->Dispose();
        if (OfferSystem* system = OfferSystem::Instance()) system->Dispose();
        if (GameCallbacks* callbacks = GameCallbacks::Instance()) callbacks->Dispose();
        ServerPushSeams::Current() = ServerPushSeams();
        CommerceServices::Reset();
        if (pair) pair->CloseClient(connection, [this] { engine->Frame(1.0f / 60); });
        ConnectionSeams::Current() = ConnectionSeams();
        testing::ResetPaymentProcessState();
        LocalStorage::Unload();
        engine.reset();
        pair.reset();
    }
    template <class Done>
    bool PumpUntil(Done&& done) {
        return testing::PumpLocalPlayUntil([this] { engine->Frame(1.0f / 60); }, std::forward<Done>(done));
    }
    // The systems as an initialisation makes them: all created, then initialised in order.
    void InitialiseSystems() {
        GameCallbacks::CreateSystem();
        OfferSystem::CreateSystem();
        AdminStartupSystem::CreateSystem();
        GameCallbacks::Instance()->Init();
        AdminStartupSystem::Instance()->Init();
        OfferSystem::Instance()->Init();
    }
    static const configs::OfferInfo* Record(korv::ItemId id) {
        const auto offer = configs::GameData::As<configs::OfferBase>(id);
        return modules::Offers::InstanceReadonly().GetRecord(*offer);
    }
    static bool Running(korv::ItemId id) {
        const configs::OfferInfo* record = Record(id);
        return record != nullptr && (record->state == configs::OfferState::Active || record->state == configs::OfferState::Hidden);
    }
    // Seconds from now to the record's end.
    static std::int32_t EndsIn(korv::ItemId id) {
        return static_cast<std::int32_t>(Record(id)->ends) - static_cast<std::int32_t>(korv::Timestamp::Now());
    }

    std::unique_ptr<testing::EngineWorld> engine;
    std::unique_ptr<testing::LocalPlayPair> pair;
    std::shared_ptr<Connection> connection;
};

TEST_F(LocalAdminOffers, TheSampleOffersStartAtInitialisation) {
    ASSERT_NE(connection->lastAuthResponse, nullptr);
    ASSERT_EQ(AdminStartupSystem::LoginAdminOffers().size(), 1u) << "the login answer carries the starter offer";
    InitialiseSystems();
    ASSERT_EQ(AdminStartupSystem::Instance()->offerStartups.size(), 1u);
    ASSERT_TRUE(PumpUntil([] { return Running(kStarterOffer) && Running(kTwoHourOffer) && Running(kDailyOffers) && Running(kPiggyBank); }))
        << "starter " << Running(kStarterOffer) << ", two-hour " << Running(kTwoHourOffer) << ", daily " << Running(kDailyOffers)
        << ", piggy bank " << Running(kPiggyBank);

    EXPECT_EQ(Record(kStarterOffer)->version, 1);
    EXPECT_NEAR(EndsIn(kStarterOffer), 24 * 3600, 10) << "the entry's duration of a day";
    EXPECT_EQ(Record(kTwoHourOffer)->version, 1);
    EXPECT_NEAR(EndsIn(kTwoHourOffer), 2 * 3600, 10) << "the live offer's two-hour start-up";
    EXPECT_NEAR(EndsIn(kPiggyBank), 7 * 24 * 3600, 10) << "the calendar's week";
    const korv::Timestamp starterEnds = Record(kStarterOffer)->ends;

    // The admin offers' push (through the seam the commerce install fills) asks the server for
    // the list again: the same entry comes back as a new start-up, and the running offer is not
    // started again.
    InstallCommerce();
    int lists = 0;
    CommerceServices::Current().registerAdminEventStartups = [&](std::vector<std::shared_ptr<const AdminEventStartup>>) { ++lists; };
    ServerPushNotificationHandler::HandleMessage(std::string("AdminOfferPushNotificationHandler"), std::nullopt,
                                                 std::string("UpdateOffers"));
    ASSERT_TRUE(PumpUntil([&] { return lists == 1; })) << "the update's answer was processed";
    ASSERT_EQ(AdminStartupSystem::Instance()->offerStartups.size(), 1u);
    EXPECT_EQ(AdminStartupSystem::Instance()->offerStartups.front()->entry().offer, kStarterOffer);
    engine->Frame(1.0f / 60);
    EXPECT_EQ(Record(kStarterOffer)->ends, starterEnds);
    EXPECT_FALSE(engine->logger->Contains("Possible desync"));
    EXPECT_FALSE(engine->logger->Contains("DESYNC"));
}

}  // namespace
}  // namespace tamrows::client
