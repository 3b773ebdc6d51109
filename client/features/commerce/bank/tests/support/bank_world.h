/*
 * Puts up what a bank test needs and takes it down again: process-wide client services, a store
 * configuration, and a bank screen wired by hand. The constructor builds the configuration
 * objects, publishes them through Reload and only then wires the screen in the object table of the
 * offer world. Tests change the public fields, call Reload when configuration changed, and use
 * Open and CloseBank to step frames until the screen settles. BundleRows, Row and HalfList then
 * read the live lists back. The static builders make the objects and views that the wiring points
 * at, and the destructor withdraws the global registrations.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/commerce/bank/bank_new_bundles_helper.h"
#include "client/features/commerce/bank/bank_rows.h"
#include "client/features/commerce/bank/energy_bank_screen.h"
#include "client/features/commerce/offer_screens/offer_screen_factory.h"
#include "client/features/commerce/offers/tests/support/offer_world.h"
#include "client/kernel/trigger_system.h"
#include "client/widgets/offerwall_widget.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/configs/live/offers/purchases.h"

namespace tamrows::client::testing {

// An offer-wall front the test switches on and off.
class FakeOfferwall final : public IOfferwallFront {
public:
    // Read at each IsAvailable call, so a test can flip it while the bank exists; it starts as
    // unavailable.
    bool available = false;
    bool IsAvailable() const override { return available; }
    bool NotificationShowing() const override { return false; }
    void ShowOfferwall() override {}
    korv::Event<>& onUpdateNotification() override { return changed_; }

private:
    korv::Event<> changed_;
};

// The bank over the offer system's world (local play's rules, the fake store): four purchasable
// bundles in configuration order "bundle.a", "bundle.best", "bundle.c", "bundle.d" (55 cash and
// 100 to 103 coins; "bundle.a" and "bundle.best" with a first-purchase gift), "bundle.best" the best
// bundle of group 0, five cash packs of 250 to 650 cash, and the bank screen as its scene holds it:
// a full-width and a half-width list with their prototypes (bundle row, cash tile, offer-wall and
// show-everything tiles), the show-everything button and the new mark. An offer-wall front the
// test switches, the trigger system made, an empty local storage.
class BankWorld {
public:
    // The order matters: the global services come first, then the configuration that Reload
    // publishes, then the screen. Fields with initializers, such as settings and the offer world,
    // are already built when this body starts.
    BankWorld() {
        // The cache is reached without an instance, so it outlives a single world. It is cleared
        // here and again in the destructor, so that no test starts with what another one left.
        BankNewBundlesHelper::ResetCache();
        // Registers the address of a member, so this world must stay where it is; the deleted copy
        // operations keep it there.
        IOfferwallFront::Register(&offerwall);
        TriggerSystem::CreateSystem();
        const char* names[] = {"bundle.a", "bundle.best", "bundle.c", "bundle.d"};
        for (int i = 0; i < 4; ++i) {
            // Ids run from 11 to 14 for the bundles and from 21 to 25 for the cash packs, so the
            // two groups do not collide.
            auto bundle = configs::testing::MakeComponent<configs::BundlePurchaseData>(11 + i, names[i]);
            bundle->purchaseId = names[i];
            // Even positions take the small price point and odd ones the big one: "bundle.a" and
            // "bundle.c" are small, "bundle.best" and "bundle.d" big.
            bundle->pricepoint = i % 2 == 0 ? o.flow.small : o.flow.big;
            bundle->rewards = {configs::ItemStack::Cash(55), configs::ItemStack::Money(100 + i)};
            if (i < 2) bundle->firstPurchaseBonus = configs::ItemStack::Money(10);
            bundles.push_back(bundle);
        }
        for (int i = 0; i < 5; ++i) {
            // For i = 3 this gives id 24, name "cash.3" and 250 + 300 = 550 cash.
            auto cash = PaymentFlowWorld::Cash(21 + i, ("cash." + std::to_string(i)).c_str(), o.flow.small, 250 + 100 * i);
            cashPacks.push_back(cash);
        }
        list = configs::testing::MakeItem<configs::PurchasesList>(0x7a02, "BankPurchases");
        // Bundles go in before cash packs, and this order is the configuration order that tests
        // compare rows against. A test that wants another order edits this list and calls Reload.
        list->elements = {bundles[0], bundles[1], bundles[2], bundles[3]};
        for (const auto& cash : cashPacks) list->elements.push_back(cash);
        // The position in this list is the purchase group, so the single entry at index 0 serves
        // group 0.
        settings->bestBundleForPurchaseGroup = {bundles[1]};
        // Needs list and settings filled in, since this is the call that hands them to the
        // configuration.
        Reload();

        engine::core::ObjectTable& table = o.flow.world.table();
        // The callback fills in the references that a real scene would supply. The field stays
        // null until ReadScreen returns.
        bank = &ReadScreen<BankScreen>(table, "BankScreen", [this, &table](BankScreen& s, engine::core::SceneObject& root) {
            s.content = &root;
            engine::core::SceneObject& full = Object(table, "Full", &root);
            engine::core::SceneObject& half = Object(table, "Half", &root);
            s.fullSizeList.container = &full;
            s.halfSizeList.container = &half;
            // The prototypes sit inside the containers they serve and are created inactive, so
            // they do not count as shown themselves.
            s.bundlePackage = &BundleRow(table, full);
            s.cashPackage = &CashTile(table, half);
            s.showFull = &Object(table, "Show everything", &half, false);
            s.showOfferwall = &Object(table, "Offer wall", &half, false);
            s.firstPurchaseBonus = &Object(table, "First purchase", &full, false);
            s.showFullButton = &Object(table, "Show everything button", &root);
            s.showMoreNew = &Object(table, "New mark", &root);
            s.couponGroup = &Object(table, "Coupon", &root);
        });
        // One frame runs before the test body gets the world.
        o.flow.world.Frames(1);
    }
    ~BankWorld() {
        // The instance is looked up again because a test may already have disposed of the trigger
        // system.
        if (TriggerSystem* triggers = TriggerSystem::Instance()) triggers->Dispose();
        // Runs in the destructor body, while the member is still alive; members are destroyed only
        // after the body ends.
        IOfferwallFront::Unregister(&offerwall);
        OfferScreenFactory::Reset();
        BankNewBundlesHelper::ResetCache();
    }
    BankWorld(const BankWorld&) = delete;
    BankWorld& operator=(const BankWorld&) = delete;

    // Call this after changing settings, list or extraItems. It builds the full item set anew on
    // each call, so an item taken out of extraItems is not passed again.
    void Reload() {
        PaymentFlowWorld& f = o.flow;
        // The bundles and cash packs are not named here; they reach the configuration through the
        // elements of list.
        std::vector<std::shared_ptr<korv::GameItemBase>> items = {f.world.home, f.world.lagoon, f.pricepoints, list,
                                                                  o.simple, o.other, o.rush, o.noAds};
        // A test can set settings to null to run without the payments item.
        if (settings != nullptr) items.push_back(settings);
        for (const auto& extra : extraItems) items.push_back(extra);
        f.world.configs->Reload(items);
    }

    // The energy bank as its scene holds it: a full-width and a half-width list.
    static EnergyBankScreen& ReadEnergyBank(engine::core::ObjectTable& table) {
        // Static and independent of the bank field: a test passes the table and keeps the returned
        // reference.
        return ReadScreen<EnergyBankScreen>(table, "EnergyBankScreen", [&table](EnergyBankScreen& s, engine::core::SceneObject& root) {
            s.fullSizeList.container = &Object(table, "Full", &root);
            s.halfSizeList.container = &Object(table, "Half", &root);
        });
    }
    static engine::core::SceneObject& Object(engine::core::ObjectTable& table, const std::string& name,
                                             engine::core::SceneObject* parent, bool active = true) {
        engine::core::SceneObject& object = table.Create(name, parent);
        object.Add<engine::ui::UiRect>();
        object.SetActive(active);
        return object;
    }
    static LText& Label(engine::core::ObjectTable& table, const std::string& name, engine::core::SceneObject& parent) {
        return Object(table, name, &parent).Add<LText>();
    }
    // The amount view: the single value, and the old and new values.
    static ItemStackViewTwoValues& TwoValues(engine::core::ObjectTable& table, engine::core::SceneObject& parent) {
        // The "Two" and "One" objects are alternatives: the old and new labels hang under the
        // first and the single label under the second, so switching one of them switches its
        // labels along.
        engine::core::SceneObject& object = Object(table, "Amount", &parent);
        ItemStackViewTwoValues& view = AddRead<ItemStackViewTwoValues>(object);
        view.twoValues = &Object(table, "Two", &object);
        view.noTwoValues = &Object(table, "One", &object);
        view.oldValue = &Label(table, "Old", *view.twoValues);
        view.newValueWnenTwoValues = &Label(table, "New", *view.twoValues);
        view.newValueWnenNoTwoValues = &Label(table, "Single", *view.noTwoValues);
        return view;
    }
    static BundlePackageView& BundleRow(engine::core::ObjectTable& table, engine::core::SceneObject& list) {
        engine::core::SceneObject& object = Object(table, "Bundle", &list, false);
        BundlePackageView& row = AddRead<BundlePackageView>(object);
        row.purchaseButton = &Object(table, "Buy", &object).Add<PurchaseButton>();
        row.mainReward = &TwoValues(table, object);
        row.giftContainer = &Object(table, "Gift", &object);
        row.newContainer = &Object(table, "New", &object);
        row.bonusGroup = &Object(table, "Bonus", &object);
        engine::core::SceneObject& others = Object(table, "Others", &object);
        // The reward view under "Others" is the one the list of further rewards is given as its
        // view.
        row.otherRewards.view = &Object(table, "Reward", &others).Add<ItemStackView>();
        return row;
    }
    static CashPackageView& CashTile(engine::core::ObjectTable& table, engine::core::SceneObject& list) {
        engine::core::SceneObject& object = Object(table, "Cash", &list, false);
        CashPackageView& tile = AddRead<CashPackageView>(object);
        tile.purchaseButton = &Object(table, "Buy", &object).Add<PurchaseButton>();
        tile.cashAmount = &TwoValues(table, object);
        tile.bonusGroup = &Object(table, "Bonus", &object);
        return tile;
    }

    // Opens the bank (compact) and runs frames until it is fully open.
    void Open() {
        (void)BankScreen::Show(nullptr);
        // Opening takes several frames, so this steps up to 60 and stops at the first one where
        // the screen is fully open.
        for (int i = 0; i < 60 && !bank->IsFullyOpened(); ++i) o.flow.world.Frames(1);
        // A fatal assertion returns from Open alone. The calling test goes on unless it checks for
        // the failure itself.
        ASSERT_TRUE(bank->IsFullyOpened());
    }
    void CloseBank() {
        bank->Close();
        // Waits at most 60 frames for the screen to vanish and asserts nothing, so a test that
        // depends on it checks visible() afterwards.
        for (int i = 0; i < 60 && bank->visible(); ++i) o.flow.world.Frames(1);
    }
    // The purchase ids of the bundle rows, in list order.
    std::vector<std::string> BundleRows() const {
        std::vector<std::string> ids;
        for (BundlePackageView* row : bank->fullSizeList.GetElements<BundlePackageView>()) {
            // Rows without a bundle are left out, so the result can be shorter than the list.
            if (row != nullptr && row->bundle() != nullptr) ids.push_back(row->bundle()->purchaseId);
        }
        return ids;
    }
    // Returns the first row with this purchase id, or null when the list has none.
    BundlePackageView* Row(const std::string& id) const {
        for (BundlePackageView* row : bank->fullSizeList.GetElements<BundlePackageView>()) {
            if (row != nullptr && row->bundle() != nullptr && row->bundle()->purchaseId == id) return row;
        }
        return nullptr;
    }
    // The half-width list as names: "cash" for a tile, else the element's object name.
    std::vector<std::string> HalfList() const {
        std::vector<std::string> names;
        for (const auto& element : bank->halfSizeList.elements) {
            engine::core::SceneObject* object = element.Get();
            // Empty references are skipped; inactive objects are still reported, because activity
            // is not tested here.
            if (object == nullptr) continue;
            names.push_back(object->Get<CashPackageView>() != nullptr ? "cash" : object->name);
        }
        return names;
    }
    static bool Shown(const engine::core::ObjectRef<engine::core::SceneObject>& object) {
        return object.Get() != nullptr && object->ActiveSelf();
    }
    // Writes a history entry directly, without running the payment flow, reloading or stepping a
    // frame. A test that expects the bank to react has to trigger that itself.
    void Bought(const std::string& purchaseId) {
        configs::PaymentHistoryEntry entry;
        entry.purchase = purchaseId;
        entry.time = korv::Timestamp::Now();
        entry.price = 199;
        o.flow.payments.history.push_back(entry);
    }

    // Declared first, so it is destroyed last and outlives the other members.
    OfferWorld o;
    FakeOfferwall offerwall;
    std::shared_ptr<configs::PaymentsData> settings = configs::testing::MakeItem<configs::PaymentsData>(0x7a01, "PaymentsData");
    std::vector<std::shared_ptr<configs::BundlePurchaseData>> bundles;
    std::vector<std::shared_ptr<configs::CashPurchaseData>> cashPacks;
    std::shared_ptr<configs::PurchasesList> list;
    std::vector<std::shared_ptr<korv::GameItemBase>> extraItems;
    // Points at the screen made in the object table; this class does not delete it.
    BankScreen* bank = nullptr;
};

}  // namespace tamrows::client::testing
