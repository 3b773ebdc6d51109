/*
 * Connects the bank screens to callback slots that other client code calls, so that code needs no
 * dependency on the screens. Installing only assigns the callbacks; each one finds or opens its
 * screen when it is called. The expedition walk is a coroutine that waits for the bank to show
 * before it searches the rows.
 */
#include "client/features/commerce/bank/bank_installation.h"

#include <typeindex>

#include "client/features/commerce/bank/bank_new_bundles_helper.h"
#include "client/features/commerce/bank/bank_rows.h"
#include "client/features/commerce/bank/energy_bank_screen.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/components/ui_utilities.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/common/home_services.h"
#include "client/sdk/placements/placement_services.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/live/offers/purchases.h"

namespace tamrows::client {

namespace {

// The bank screen while it is open; null otherwise.
BankScreen* OpenBank() {
    // The lookup uses the exact type BankScreen. A loaded screen that is hidden or has not
    // finished opening also gives null.
    const auto& loaded = GUIProvider::LoadedUIElements();
    const auto found = loaded.find(std::type_index(typeid(BankScreen)));
    if (found == loaded.end()) return nullptr;
    auto* bank = dynamic_cast<BankScreen*>(found->second.Get());
    return bank != nullptr && bank->visible() && bank->opened() ? bank : nullptr;
}

}  // namespace

DelayedTask OpenBankScreenForItem(std::shared_ptr<configs::ItemData> item) {
    const GUIPromise<BankScreen> promise = BankScreen::Show(nullptr);
    BankScreen* shown = co_await promise.ShowTask();
    // The item is tested only after the wait, so a null item still opens the bank and merely skips
    // the walk.
    if (shown == nullptr || item == nullptr) co_return;
    const engine::core::ObjectRef<BankScreen> bank(shown);
    shown->ShowFull();
    for (BundlePackageView* row : shown->fullSizeList.GetElements<BundlePackageView>()) {
        if (row == nullptr || row->bundle() == nullptr) continue;
        bool holds = false;
        // Any reward of the bundle can match, the main one included, not just the first.
        for (const configs::ItemStack& stack : row->bundle()->rewards) holds = holds || stack.ItemId() == item->itemId;
        if (!holds) continue;
        UIUtilities::ScrollTo(shown->scroll.Get(), row->Owner().Get<engine::ui::UiRect>(), 0.5f);
        co_await ExpeditionServices::Current().point(row->Owner(), 90, 5);
        // Stops at the first matching row; later bundles with the same item are neither scrolled
        // to nor pointed at.
        co_return;
    }
}

void InstallBankServices() {
    ShortageScreens& shortage = UserGlobal::Screens();
    // Returns the close task, so the caller can wait until the player leaves the bank;
    // showBankForItem drops its promise instead.
    shortage.showBank = [](const ISourceTag* source) { return BankScreen::Show(source).CloseTask(); };
    shortage.showBankForItem = [](const configs::ItemData& item) { (void)BankScreen::Show(&item); };
    shortage.showEnergyBank = [](configs::EnergyType type, const ISourceTag* source) {
        return EnergyBankScreen::Show(type, source);
    };

    HomeServices& home = HomeServices::Current();
    home.hasNewBankBundles = [] { return BankNewBundlesHelper::HasNewBundles(); };

    ExpeditionServices::Current().openBankScreen = OpenBankScreenForItem;
    PlacementServices::Current().showBankCompact = [] {
        // Acts only on a bank that is already open and never opens one.
        if (BankScreen* bank = OpenBank()) bank->ShowCompact();
    };
}

}  // namespace tamrows::client
