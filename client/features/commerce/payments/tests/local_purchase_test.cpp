// The client buys the sample's cash pack over the local server: the pre-check (run locally first,
// then on the server), the fake store's receipt, Payments.ProcessPayment answered 1 by local play's
// billing service, the store's confirmation, the cash on the profile and one Completed result.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "client/engine_bridge/tests/support/engine_world.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/commerce/payments/fake_payment_platform.h"
#include "client/features/commerce/payments/global_payment_system.h"
#include "client/features/commerce/payments/payment_system.h"
#include "client/features/commerce/payments/purchase_in_progress_screen.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_controller.h"
#include "client/features/commerce/payments/tests/support/payment_flow_world.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/kernel/client_telemetry.h"
#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/localhost/local_host.h"
#include "client/localhost/tests/support/local_play_pair.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/inventory.h"
#include "shared/modules/commerce/payments.h"

namespace tamrows::client {
namespace {

constexpr const char* kLocalBuyer = "device-purchase-1";

// The client logged in to the local server over the in-process pair, on local play's content, with
// a screen stack holding the in-progress screen, and the store connection over the fake store with
// its pending file in the pair's folder.
class LocalPurchase : public ::testing::Test {
protected:
    void SetUp() override {
        LocalHost::StartUp(TAMROWS_LOCAL_CONTENT_DIR);
        engine = std::make_unique<testing::EngineWorld>();
        // The fake store's dialog pauses the application for a second, so the pre-check's answer
        // counts as slow, and the slow-answer report reads the telemetry's real-time clock.
        ClientTelemetry::Environment telemetry;
        telemetry.engineRealtime = [] { return 0.0; };
        ClientTelemetry::Setup(std::move(telemetry), nullptr);
        GuiContext::Install(GuiContext::Of(engine->host()));
        testing::ResetPaymentProcessState();
        CommerceServices::Current().showPaymentComplete = [this](const IPurchaseData*, const std::vector<configs::ItemStack>&, bool) {
            ++completeScreens;
            return korv::Task<void>::Completed();
        };

        engine::core::ObjectTable& table = engine->host().Table();
        engine::core::SceneObject& screensObject = table.Create("Screen controller");
        screensObject.Add<engine::ui::Canvas>();
        screensObject.Add<ScreenController>();
        progress = &testing::LoadBareScreen<PurchaseInProgressScreen>(table, "PurchaseInProgressScreen");
        engine::core::SceneObject& close = table.Create("Close", &progress->Owner());
        close.Add<engine::ui::Button>();
        progress->closeButton = &close;

        ConnectionSeams::Current().authData = [] { return AuthData::Device(kLocalBuyer); };
        pair = std::make_unique<testing::LocalPlayPair>("tamrows-purchase-", engine->logger);
        const std::filesystem::path storeFolder = pair->folder / "store";
        std::filesystem::create_directories(storeFolder);
        GlobalPaymentSystem::Store() = [this, storeFolder] {
            GlobalPaymentSystem::StoreHost where;
            where.queue = &engine->host().Loop().queue;
            where.folder = storeFolder.string();
            return where;
        };
        connection = testing::LogInOverPair(*pair, [this](const std::function<bool()>& done) { return PumpUntil(done); });
        ASSERT_NE(connection, nullptr);
    }
    void TearDown() override {
        if (PaymentSystem* system = PaymentSystem::Instance()) system->Dispose();
        PaymentSystem::ResetServerLoops();
        GlobalPaymentSystem::ResetInstance();
        GlobalPaymentSystem::Store() = {};
        if (pair) pair->CloseClient(connection, [this] { engine->Frame(1.0f / 60); });
        ConnectionSeams::Current() = ConnectionSeams();
        AutoScreens::ResetAll();
        CommerceServices::Reset();
        GuiContext::Install(nullptr);
        ClientTelemetry::Setup(ClientTelemetry::Environment(), nullptr);
        engine.reset();
        pair.reset();
    }

    // Frames of 1/60 s: the connection measures the server's answers on engine time, so faster
    // frames would make the in-process server look slow.
    template <class Done>
    bool PumpUntil(Done&& done) {
        return testing::PumpLocalPlayUntil([this] { engine->Frame(1.0f / 60); }, std::forward<Done>(done));
    }

    std::unique_ptr<testing::EngineWorld> engine;
    std::unique_ptr<testing::LocalPlayPair> pair;
    std::shared_ptr<Connection> connection;
    PurchaseInProgressScreen* progress = nullptr;
    int completeScreens = 0;
};

TEST_F(LocalPurchase, CashPackEndToEnd) {
    PaymentSystem::CreateSystem();
    PaymentSystem& system = *PaymentSystem::Instance();
    system.Init();
    ASSERT_TRUE(PumpUntil([] { return GlobalPaymentSystem::Instance().initialzed(); })) << "the fake store describes the price points";

    const IPurchaseData* pack = configs::PurchasesList::GetPurchaseByPurchaseId(std::string("cash.small"));
    ASSERT_NE(pack, nullptr);
    ASSERT_EQ(system.GetStatus(pack), PaymentSystem::ProductStatus::Normal);
    const std::int32_t cashBefore = Inventory::InstanceReadonly().cash();

    PaymentState* state = system.Purchase(pack);
    ASSERT_NE(state, nullptr);
    PumpUntil([&] { return ScreenController::Current<PurchaseInProgressScreen>() != nullptr; });
    EXPECT_EQ(ScreenController::Current<PurchaseInProgressScreen>(), progress) << "the in-progress screen is up";
    ASSERT_TRUE(PumpUntil([&] { return !state->purchaseInProgress(); })) << "last state " << NameOf(state->state);

    EXPECT_EQ(state->state, PaymentState::State::Completed);
    EXPECT_EQ(state->product.transactionID.rfind("FAKE-", 0), 0u) << "the fake store's receipt";
    EXPECT_TRUE(GlobalPaymentSystem::Instance().service()->Pending().empty()) << "the store transaction is confirmed";
    const modules::Payments& payments = modules::Payments::InstanceReadonly();
    EXPECT_EQ(payments.lastTransactionId, state->product.transactionID);
    EXPECT_EQ(payments.history.size(), 1u);
    EXPECT_FALSE(payments.pendingPayments.ContainsKey(pack->GetPricepoint()->storeId)) << "the pre-check was used up";
    EXPECT_EQ(Inventory::InstanceReadonly().cash(), cashBefore + 10);

    PumpUntil([&] { return ScreenController::Instance()->GetTopScreen() != progress; });
    EXPECT_NE(ScreenController::Instance()->GetTopScreen(), progress) << "the in-progress screen closed";
    EXPECT_EQ(progress->payment, nullptr);
    std::size_t completed = 0;
    for (const auto& entry : system.paymentsToNotify) completed += entry.state == PaymentSystem::PaymentNotifyState::Completed;
    EXPECT_EQ(completed + static_cast<std::size_t>(completeScreens), 1u) << "one Completed result";
    EXPECT_FALSE(engine->logger->Contains("Possible desync"));
    EXPECT_FALSE(engine->logger->Contains("DESYNC"));
    EXPECT_TRUE(engine->logger->Contains("Confirmation response")) << "the pre-check ran locally and the server confirmed it";
}

}  // namespace
}  // namespace tamrows::client
