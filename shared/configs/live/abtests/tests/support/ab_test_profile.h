#pragma once

// A test profile for the A/B rules: every module of the shared logic's start-up registration, with
// a payments module that keeps a chosen history, an inventory without energy rules, and a clock
// that the test moves.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/economy/inventory.h"
#include "shared/profile/payments.h"
#include "shared/profile/test_profile.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::configs::testing {

// The start-up registration of the shared logic, once per test program.
inline void RegisterSharedLogicOnce() {
    static const bool registered = [] {
        RegisterSharedLogic();
        korv::ReflectionInitialization::Initialize();
        return true;
    }();
    (void)registered;
}

// The "Payments" module with the payment history the rules read.
class PaymentsStandIn : public Payments, public IPaymentFacts {
public:
    std::vector<PaymentHistoryEntry> history;

    // The module's payment groups as a test sets them.
    std::int32_t maxOld = -1;
    std::int32_t cached = 0;
    // The account's creation time the stand-in answers without payments.
    korv::Timestamp installTime;

    const std::vector<PaymentHistoryEntry>& PaymentHistory() const override { return history; }
    korv::Timestamp lastOrInstall() const override { return history.empty() ? installTime : history.back().time; }
    std::int32_t GetMaxOldPaymentGroup() const override { return maxOld; }
    std::int32_t GetCachedPaymentGroup() const override { return cached; }
    std::vector<PaymentHistoryEntry> GetPurchasesSince(korv::Timestamp time) const override {
        const auto from = std::find_if(history.begin(), history.end(),
                                       [&](const auto& entry) { return entry.time >= time; });
        return {from, history.end()};
    }
};

// The "Inventory" module without the energy rules: the statistics event of a join reads the
// player's energy, which needs the energy configs; here there is none.
class InventoryStandIn : public Inventory {
public:
    std::int32_t NormalEnergyCount() const override { return 0; }
};

// A brand-new profile (TestProfile) whose "Payments" and "Inventory" modules are the stand-ins;
// current while it lives. Register the shared logic before making one.
class ABTestProfile final : public korv::Profile {
public:
    explicit ABTestProfile(korv::Timestamp now) : inner_(now) { korv::Profile::SetCurrent(this); }

    template <class T>
    T& Module() {
        return GetModule<T>(false);
    }
    void AdvanceTime(korv::Duration duration) { inner_.AdvanceTime(duration); }

    std::string id() const override { return inner_.id(); }
    korv::ModuleBase& GetModule(std::type_index type, bool readOnly) override {
        if (Payments::StandsFor(type)) return payments;
        if (type == std::type_index(typeid(Inventory))) return inventory;
        return inner_.GetModule(type, readOnly);
    }
    using korv::Profile::GetModule;
    korv::Timestamp time() const override { return inner_.time(); }
    std::string hash() const override { return inner_.hash(); }
    void setHash(std::string_view value) override { inner_.setHash(value); }

    PaymentsStandIn payments;
    InventoryStandIn inventory;

private:
    TestProfile inner_;
};

// Takes the statistics debug lines that contain `name` out of `lines` (a Status module's
// debugLines) and clears them, so each test step sees only what it sent.
inline std::vector<std::string> TakeLinesContaining(std::vector<std::string>& lines, std::string_view name) {
    std::vector<std::string> result;
    for (const std::string& line : lines) {
        if (line.find(name) != std::string::npos) result.push_back(line);
    }
    lines.clear();
    return result;
}

}  // namespace tamrows::configs::testing
