/*
 * Turns mail and the sign-in state into queued popups. RefreshMail waits for the mailbox request
 * and then runs AutoProcessMailbox, which sorts each message by its kind. Nothing is accepted
 * during that walk: the queued popups send their own requests once the queue shows them, while
 * migration mail goes to ClientMigrationDisplaySequence. RegisterPopupKeys registers the popups
 * that own localization keys.
 */
#include "client/features/retention/chores/small_systems.h"

#include <memory>
#include <utility>
#include <vector>

#include "client/account/settings/migration_screens.h"
#include "client/account/social_login.h"
#include "client/account/social_login_screen.h"
#include "client/features/retention/chores/start_up_popups.h"
#include "shared/configs/catalog/world/home_scene_migration.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/runtime/reflected_type.h"

namespace tamrows::client {

void SmallSystems::CheckLogIn() {
    if (SocialLogin::Active() == nullptr) return;
    // The award is collected by the popup, not here, so this check keeps passing until that
    // request has gone through.
    if (ProfileExtra::InstanceReadonly().OneTimeAwardCollected(OneTimeAward::LogIn)) return;
    auto popup = std::make_shared<CollectOneTimeReward>();
    popup->oneTimeAward = OneTimeAward::LogIn;
    popup->rewardText = std::make_shared<korv::localization::Lkey<>>(SocialLoginScreen::RewardText);
    AutoScreens::ShowLater(popup);
}

void SmallSystems::AutoProcessMailbox() {
    // The envelopes as they are now: a popup or a reminder may settle mail (and so change the
    // mailbox) while the walk goes on.
    std::vector<std::shared_ptr<configs::MailEnvelope>> envelopes;
    for (const auto& [guid, envelope] : modules::Mailbox::InstanceReadonly().mailbox) {
        // Copying the shared pointers also keeps the envelopes alive if the mailbox drops them
        // during the walk.
        if (envelope) envelopes.push_back(envelope);
    }
    const korv::Timestamp login = Status::InstanceReadonly().lastAuth;
    for (const std::shared_ptr<configs::MailEnvelope>& envelope : envelopes) {
        configs::MailMessage* message = envelope->message();
        if (message == nullptr) continue;
        // The popups outlive this walk and need shared ownership, so a message that no shared
        // pointer owns is skipped.
        const std::shared_ptr<const configs::MailMessage> held = message->weak_from_this().lock();
        if (held == nullptr) continue;
        if (const auto* migration = dynamic_cast<const configs::MigrationCompleteMail*>(message)) {
            ClientMigrationDisplaySequence::OfferMigrationMail(*migration, login);
        } else if (auto iap = std::dynamic_pointer_cast<const modules::AdminIAPAwardMail>(held)) {
            AutoScreens::ShowLater(std::make_shared<AcceptAdminIAPAward>(std::move(iap)));
        } else if (auto award = std::dynamic_pointer_cast<const modules::AwardMail>(held)) {
            AutoScreens::ShowLater(std::make_shared<AcceptAdminAward>(std::move(award)));
        } else if (auto payment = std::dynamic_pointer_cast<const modules::XsollaWebPaymentMail>(held)) {
            korv::Logger::Current().Log(AcceptXsollaPayment::PaymentLine(*payment));
            AutoScreens::ShowLater(std::make_shared<AcceptXsollaPayment>(std::move(payment)));
        }
    }
}

korv::Task<void> SmallSystems::RefreshMail() {
    auto request = std::make_shared<modules::Mailbox::RefreshMail>();
    // A failed request leaves the coroutine here, so the mailbox is not processed.
    co_await *request;
    AutoProcessMailbox();
}

void SmallSystems::RegisterPopupKeys(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    // Only popups with a KeyClass appear here. AcceptAdminIAPAward has none because it borrows its
    // title from AcceptAdminAward.
    registrar.Type<ClaimUpdateRewards>("ClaimUpdateRewards", "tamrows::client::SmallSystems::ClaimUpdateRewards")
        .StaticKeys(StaticLocalization::PassOver(&ClaimUpdateRewards::KeyClass));
    registrar.Type<AcceptAdminAward>("AcceptAdminAward", "tamrows::client::SmallSystems::AcceptAdminAward")
        .StaticKeys(StaticLocalization::PassOver(&AcceptAdminAward::KeyClass));
    registrar.Type<AcceptXsollaPayment>("AcceptXsollaPayment", "tamrows::client::SmallSystems::AcceptXsollaPayment")
        .StaticKeys(StaticLocalization::PassOver(&AcceptXsollaPayment::KeyClass));
}

}  // namespace tamrows::client
