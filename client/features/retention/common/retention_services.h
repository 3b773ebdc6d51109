#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shared/configs/catalog/item_stack.h"
#include "shared/contracts/billing_payments.h"
#include "shared/framework/core/task.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::modules {
class XsollaWebPaymentMail;
}

namespace tamrows::client {

// What the start-up chores need of commerce: function slots with neutral defaults (as
// HomeServices), so the chores run before commerce exists. Replace members to install them;
// Reset puts the defaults back. Main thread.
struct RetentionServices {
    // Completes a web-shop payment (PaymentSystem.XSollaPurchase: the web-shop payment request for
    // the mail) and yields the awarded stacks. Default: nothing is awarded (an empty list).
    std::function<korv::Task<std::vector<configs::ItemStack>>(const modules::XsollaWebPaymentMail& mail)> xsollaPurchase =
        [](const modules::XsollaWebPaymentMail&) {
            return korv::Task<std::vector<configs::ItemStack>>::FromResult(std::vector<configs::ItemStack>());
        };
    // The payment-complete screen with the web shop's purchase picture and the awarded stacks; the
    // task ends when it closes. Default: closed at once.
    std::function<korv::Task<void>(const AssetReference<Sprite>& image, std::vector<configs::ItemStack> rewards)>
        showPaymentComplete = [](const AssetReference<Sprite>&, std::vector<configs::ItemStack>) {
            return korv::Task<void>::Completed();
        };
    // Queues the message that fits a change of the subscription's state (new, old). Default:
    // nothing is queued.
    std::function<void(quarnel::billing::SubscriptionStatus current, quarnel::billing::SubscriptionStatus previous)>
        showSubscriptionStateChange = [](quarnel::billing::SubscriptionStatus, quarnel::billing::SubscriptionStatus) {};

    // The installed services (one per process).
    static RetentionServices& Current();
    static void Reset();
};

}  // namespace tamrows::client
