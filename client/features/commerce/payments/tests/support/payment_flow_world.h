#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/features/commerce/payments/commerce_services.h"
#include "client/features/commerce/payments/fake_payment_platform.h"
#include "client/features/commerce/payments/global_payment_system.h"
#include "client/features/commerce/payments/payment_system.h"
#include "client/features/commerce/payments/purchase_in_progress_screen.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/kernel/resource_fake_system.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/item_stack_serializer.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/payments.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {

// Forgets the purchase flow's process state: the popup queue, the commerce slots, the server loops
// and the store connection; the fake store holds nothing and sees no key or touch, and the
// platform choice reads a device without a store of its own (the fake store).
inline void ResetPaymentProcessState() {
    AutoScreens::ResetAll();
    CommerceServices::Reset();
    PaymentSystem::ResetServerLoops();
    GlobalPaymentSystem::ResetInstance();
    FakePaymentPlatform::holdPayments = false;
    FakePaymentPlatform::InputHeld() = [] { return false; };
    GlobalPaymentSystem::Device() = [] { return GlobalPaymentSystem::PlatformFacts(); };
}

// What the purchase-result slots were asked to show.
struct ShownResult {
    bool complete = false;  // false: the reject screen
    const IPurchaseData* purchase = nullptr;
    std::vector<configs::ItemStack> rewards;
    bool textOnly = false;
    bool canceled = false;
};

// The purchase flow on the test world over local play with a scripted server: a profile with the
// Payments, Status and ProfileExtra modules; two price points with their cash purchases
// ("cash.small" at 1.99 and "cash.big" at 4.99); the store connection over the fake store (no key
// or touch held), its pending file in a temporary folder; a screen stack with a main screen and the
// in-progress screen; the result slots recorded. Requests are recorded: the test plays a pre-check
// on the profile as the local server does, refuses it, or answers a processing request with the
// result it scripts. Engine time moves with the frames the test runs.
class PaymentFlowWorld {
public:
    static constexpr const char* kSmallStoreId = "test.cash.small";
    static constexpr const char* kBigStoreId = "test.cash.big";

    PaymentFlowWorld() {
        ResetPaymentProcessState();
        IEconomyBalance::SetCurrent(balance);
        ItemStackSerializer::Register();
        GuiServices::Current().worldSceneOpen = [] { return true; };
        profile.Add(payments);
        profile.Add(status);
        profile.Add(extra);
        ResourceFakeSystem::CreateSystem();
        ResourceFakeSystem::Instance()->Init();

        folder = std::filesystem::temp_directory_path() / ("tamrows-payments-" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder);
        GlobalPaymentSystem::Store() = [this] {
            GlobalPaymentSystem::StoreHost where;
            where.queue = &world.host().Loop().queue;
            where.folder = folder.string();
            return where;
        };

        small = Pricepoint(2, kSmallStoreId, 199);
        big = Pricepoint(3, kBigStoreId, 499);
        pricepoints = configs::testing::MakeItem<configs::PricepointList>(0x7501, "Pricepoints");
        pricepoints->elements = {small, big};
        purchases = configs::testing::MakeItem<configs::PurchasesList>(0x7502, "Purchases");
        smallPurchase = Cash(4, "cash.small", small, 10);
        bigPurchase = Cash(5, "cash.big", big, 30);
        purchases->elements = {smallPurchase, bigPurchase};
        world.configs->Reload({world.home, world.lagoon, pricepoints, purchases});

        CommerceServices::Current().showPaymentComplete = [this](const IPurchaseData* purchase,
                                                                 const std::vector<configs::ItemStack>& rewards, bool textOnly) {
            shown.push_back({true, purchase, rewards, textOnly, false});
            return korv::Task<void>::Completed();
        };
        CommerceServices::Current().showPaymentReject = [this](bool canceled) {
            shown.push_back({false, nullptr, {}, false, canceled});
            return korv::Task<void>::Completed();
        };

        engine::core::ObjectTable& table = world.table();
        engine::core::SceneObject& screensObject = table.Create("Screen controller");
        screensObject.Add<engine::ui::Canvas>();
        screens = &screensObject.Add<ScreenController>();
        hud = &LoadBareScreen<BannerHud>(table, "Main");
        progress = &ReadScreen<PurchaseInProgressScreen>(table, "PurchaseInProgressScreen",
                                                         [&table](PurchaseInProgressScreen& s, engine::core::SceneObject& o) {
                                                             engine::core::SceneObject& close = table.Create("Close", &o);
                                                             close.Add<engine::ui::UiRect>();
                                                             close.Add<engine::ui::Button>();
                                                             s.closeButton = &close;
                                                         });
        (void)UIScreen<>::ShowRaw<BannerHud>();
        world.Frames(3);
    }
    ~PaymentFlowWorld() {
        if (PaymentSystem* system = PaymentSystem::Instance()) system->Dispose();
        PaymentSystem::ResetServerLoops();
        GlobalPaymentSystem::ResetInstance();
        GlobalPaymentSystem::Store() = {};
        ResourceFakeSystem::Instance()->Dispose();
        AutoScreens::ResetAll();
        CommerceServices::Reset();
        GuiServices::Reset();
        IEconomyBalance::SetCurrent(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    PaymentFlowWorld(const PaymentFlowWorld&) = delete;
    PaymentFlowWorld& operator=(const PaymentFlowWorld&) = delete;

    static std::shared_ptr<configs::Pricepoint> Pricepoint(std::int32_t fileId, const char* storeId, std::int32_t cents) {
        auto pricepoint = configs::testing::MakeComponent<configs::Pricepoint>(fileId, storeId);
        pricepoint->storeId = storeId;
        pricepoint->priceCents = cents;
        return pricepoint;
    }
    static std::shared_ptr<configs::CashPurchaseData> Cash(std::int32_t fileId, const char* id,
                                                            std::shared_ptr<configs::Pricepoint> pricepoint, std::int32_t amount) {
        auto purchase = configs::testing::MakeComponent<configs::CashPurchaseData>(fileId, id);
        purchase->purchaseId = id;
        purchase->pricepoint = std::move(pricepoint);
        purchase->cashAmount = amount;
        return purchase;
    }

    // A fresh system, as an initialisation makes it.
    PaymentSystem& StartSystem() {
        if (PaymentSystem* old = PaymentSystem::Instance()) old->Dispose();
        PaymentSystem::CreateSystem();
        PaymentSystem::Instance()->Init();
        return *PaymentSystem::Instance();
    }
    PaymentSystem& system() const { return *PaymentSystem::Instance(); }
    static GlobalPaymentSystem& store() { return GlobalPaymentSystem::Instance(); }
    // Runs frames of engine time: `seconds` in steps of `step`.
    void Seconds(float seconds, float step = 0.25f) {
        for (float t = 0; t < seconds; t += step) world.Frames(1, step);
    }
    // Starts the system and runs until the fake store has described its products.
    PaymentSystem& StartWithStore() {
        PaymentSystem& started = StartSystem();
        for (int i = 0; i < 40 && !store().initialzed(); ++i) Seconds(0.5f);
        EXPECT_TRUE(store().initialzed()) << "the fake store describes its products after 5 s";
        return started;
    }
    PaymentState* StateOf(const char* storeId) const {
        const auto found = store().activePayments().find(storeId);
        return found != store().activePayments().end() ? found->second.get() : nullptr;
    }

    // The pending requests of type T, oldest first.
    template <class T>
    std::vector<std::shared_ptr<korv::RequestBase<void>>> Pending() const {
        std::vector<std::shared_ptr<korv::RequestBase<void>>> found;
        for (const auto& request : world.sender->pending) {
            if (dynamic_cast<T*>(request.get()) != nullptr) found.push_back(request);
        }
        return found;
    }
    template <class T>
    std::shared_ptr<korv::RequestBase<void>> Take() {
        auto& queue = world.sender->pending;
        const auto found = std::find_if(queue.begin(), queue.end(), [](const auto& r) { return dynamic_cast<T*>(r.get()) != nullptr; });
        if (found == queue.end()) throw std::logic_error("no pending request of that type");
        auto request = *found;
        queue.erase(found);
        return request;
    }
    // Plays the oldest pending pre-check on the profile, as the local server's session plays it.
    void PlayPreCheck() {
        auto request = Take<modules::Payments::PreProcessPayment>();
        world.sender->pending.push_front(request);
        world.PlayNextLocally();
        world.Frames(1);
    }
    // Refuses the oldest pending pre-check with the message.
    void RefusePreCheck(const std::string& message) {
        Take<modules::Payments::PreProcessPayment>()->Failure(std::make_exception_ptr(std::runtime_error(message)));
        world.Frames(1);
    }
    // Answers the oldest pending processing request with the result (and the rewards for 1).
    void AnswerProcessing(std::int32_t result, std::vector<configs::ItemStack> rewards = {}) {
        modules::Payments::PaymentResponse body;
        body.result = static_cast<quarnel::billing::PaymentStatus>(result);
        body.rewards = std::move(rewards);
        body.cost = 1.99f;
        korv::SharedMessage answer;
        answer.Data = korv::Serialization::Serialize(body);
        Take<modules::Payments::ProcessPayment>()->Complete(answer);
        world.Frames(1);
    }
    // The processing requests sent so far.
    std::vector<modules::Payments::ProcessPayment*> Processing() const { return world.Sent<modules::Payments::ProcessPayment>(); }
    // The payment analytics events sent so far with the action.
    std::vector<Status::SendEvent*> Events(const std::string& action) const {
        std::vector<Status::SendEvent*> found;
        for (Status::SendEvent* event : world.Sent<Status::SendEvent>()) {
            if (event->action == action) found.push_back(event);
        }
        return found;
    }
    // Buys the purchase up to the store's success: the pre-check played, the fake store's dialog
    // (1 s paused, then 2 s) over, and the first processing request out.
    PaymentState* BuyUntilProcessing(const IPurchaseData* purchase) {
        PaymentState* state = system().Purchase(purchase);
        if (state == nullptr) return nullptr;
        PlayPreCheck();
        for (int i = 0; i < 40 && Pending<modules::Payments::ProcessPayment>().empty(); ++i) Seconds(0.5f);
        return state;
    }
    // Writes the store's pending file as an earlier run left it.
    void WritePendingFile(const std::string& json) const {
        std::ofstream(folder / engine::purchase::PurchaseService::kPendingFile) << json;
    }
    std::string ReadPendingFile() const {
        std::ifstream in(folder / engine::purchase::PurchaseService::kPendingFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Records a pre-check for the store id, as an earlier session's PreProcessPayment did.
    void Announce(const configs::CashPurchaseData& purchase) {
        auto info = std::make_shared<configs::PaymentPreProcessInfo>();
        info->purchase = &purchase;
        payments.pendingPayments.Set(purchase.pricepoint->storeId, std::move(info));
    }
    // A store transaction ("T-1") of the price point's product without a recorded pre-check, as
    // the store hands it over: the flow holds it back (UnknownPricepointTarget).
    PaymentState& HoldBack(const std::shared_ptr<configs::Pricepoint>& pricepoint) {
        PaymentState& state = store().CreatePaymentState(*store().GetProduct(pricepoint));
        state.product.transactionID = "T-1";
        state.product.receipt = "{\"receipt\":1}";
        state.state = PaymentState::State::ClientAcknowledged;
        store().DispatchChanged(state);
        Seconds(1);
        return state;
    }
    UIScreen<>* Top() const { return screens->GetTopScreen(); }

    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    World world;
    WidgetProfile profile;
    TestGameClock clock{profile, 1'704'067'200};
    modules::Payments payments;
    Status status;
    ProfileExtra extra;
    std::filesystem::path folder;
    std::shared_ptr<configs::Pricepoint> small, big;
    std::shared_ptr<configs::PricepointList> pricepoints;
    std::shared_ptr<configs::PurchasesList> purchases;
    std::shared_ptr<configs::CashPurchaseData> smallPurchase, bigPurchase;
    std::vector<ShownResult> shown;
    ScreenController* screens = nullptr;
    BannerHud* hud = nullptr;
    PurchaseInProgressScreen* progress = nullptr;
};

}  // namespace tamrows::client::testing
