#pragma once

#include "client/account/account_services.h"
#include "client/features/commerce/payments/commerce_registration.h"
#include "client/features/commerce/payments/commerce_services.h"
#include "client/kernel/user_global.h"
#include "client/screens/home/common/home_services.h"
#include "client/startup/ingame_actions.h"
#include "client/widgets/tooltips/tooltip_base.h"
#include "client/widgets/widget_services.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client::testing {

// The slots InstallCommerce fills, filled for the life of the object and put back afterwards, so
// one test's screens do not reach the next test.
class InstalledCommerce {
public:
    InstalledCommerce() { InstallCommerce(); }
    ~InstalledCommerce() {
        CommerceServices::Reset();
        HomeServices::Reset();
        AccountServices::Reset();
        WidgetServices::Reset();
        WorldObjectServices::Reset();
        BaseIngameAction::Seams().openWebShop = IngameActionSeams().openWebShop;
        TooltipBase::InsideCashConfirmation() = {};
        UserGlobal::Screens().confirmCash = ShortageScreens().confirmCash;
        UserGlobal::Screens().energyForCash = ShortageScreens().energyForCash;
    }
    InstalledCommerce(const InstalledCommerce&) = delete;
    InstalledCommerce& operator=(const InstalledCommerce&) = delete;
};

}  // namespace tamrows::client::testing
