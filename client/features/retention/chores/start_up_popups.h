#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/features/retention/chores/small_systems.h"
#include "client/gui/core/auto_screens.h"
#include "shared/configs/catalog/core/mail_message.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::configs {
class CharacterRelationsData;
class UpdateAppAction;
}

namespace tamrows::client {

// The popups the start-up chores and the mailbox processing queue (AutoScreens::ShowLater). Each
// sends the request that settles its matter when the queue lets it through and shows the result;
// a refused request ends only that popup (its task fails, the queue logs it and goes on, and the
// next initialisation tries again while the condition holds). Every reward screen here is the
// shared reward screen with the Box animation and no ads bonus. Main thread.

// The new-version notice (at most once per 12 hours, counted from its last showing).
class SmallSystems::ShowNewVersion final : public IShowLaterScreen {
public:
    // The last-open key of the notice (LastScreenOpenTimer).
    static constexpr std::string_view ScreenKey = "ShowNewVersion";

    // Records now as the notice's last opening, opens the new-version screen and completes when it
    // closes.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::PlayerAttention); }
};

// The rewards of a client update.
class SmallSystems::ClaimUpdateRewards final : public IShowLaterScreen {
public:
    static inline korv::localization::Lkey<> UpdateReward = "Подарок за обновление!";
    static inline korv::localization::Lkey<> UpdateRewardDescription = "Пожалуйста, вот Ваш подарок!";
    static inline korv::localization::Lkey<> UpdateCompensaionDescription =
        "В связи с обновлением в игре произошли изменения. Вот вам за это подарок!";

    // Claims the update rewards for this build and opens the reward screen; completes as soon as
    // that screen is open (the queue is free again, and the next popup waits for the main screen).
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::FeatureReminder); }
    static korv::localization::StaticKeyClass KeyClass();

    // The loaded update actions the player has not run yet, in component order.
    static std::vector<std::shared_ptr<const configs::UpdateAppAction>> UnprocessedActions();
    // The description of the claim's screen: the message of the last resources award among
    // `actions` whose last variant the player qualifies for; else the compensation text when the
    // claim brought more stacks than the update rewards list, the plain text otherwise.
    static korv::localization::LStringPtr ChooseDescription(const std::vector<std::shared_ptr<const configs::UpdateAppAction>>& actions,
                                                            std::size_t awardedStacks);
};

// A one-time award (the sign-in reward).
class SmallSystems::CollectOneTimeReward final : public IShowLaterScreen {
public:
    OneTimeAward oneTimeAward = OneTimeAward::LogIn;
    korv::localization::LStringPtr rewardText;

    // Collects the award and shows its stacks (the global configs' one-time awards at its index)
    // under `rewardText`; "Award already collected" ends it without a screen.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }
};

// A purchase an operator granted.
class SmallSystems::AcceptAdminIAPAward final : public IShowLaterScreen {
public:
    // The mail as the mailbox holds it (its envelope is kept with the popup).
    explicit AcceptAdminIAPAward(std::shared_ptr<const modules::AdminIAPAwardMail> message);

    std::shared_ptr<const modules::AdminIAPAwardMail> mail;

    // Accepts the mail and shows what it awarded under AdminAwardTitleCompensation.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }

private:
    // The envelope that owns the mail, so its guid outlives a mailbox replaced while the popup
    // waits (none for a mail outside a mailbox).
    std::shared_ptr<const configs::MailEnvelope> envelope_;
};

// An award mail of any other kind (operators' awards and compensations, offer-wall rewards).
class SmallSystems::AcceptAdminAward final : public IShowLaterScreen {
public:
    static inline korv::localization::Lkey<> AdminAwardTitleAward = "Получите награду";
    static inline korv::localization::Lkey<> AdminAwardTitleCompensation = "Получите компенсацию";
    static inline korv::localization::Lkey<> OfferWallReward = "Награда за выполнение задания";

    explicit AcceptAdminAward(std::shared_ptr<const modules::AwardMail> message);

    std::shared_ptr<const modules::AwardMail> mail;

    // Accepts the mail; when that awarded anything, shows it under GetHeaderFromAwardMail(mail),
    // else completes without a screen.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }

    // An operator's personal award: AdminAwardTitleAward; its compensations: AdminAwardTitleCompensation;
    // an offer-wall reward: OfferWallReward; any other mail (or none): the global "Reward".
    static korv::localization::LStringPtr GetHeaderFromAwardMail(const configs::MailMessage* mail);
    static korv::localization::StaticKeyClass KeyClass();

private:
    // The envelope that owns the mail, so its guid outlives a mailbox replaced while the popup
    // waits (none for a mail outside a mailbox).
    std::shared_ptr<const configs::MailEnvelope> envelope_;
};

// A web-shop payment.
class SmallSystems::AcceptXsollaPayment final : public IShowLaterScreen {
public:
    static inline korv::localization::Lkey<> XsollaWebGift = "Подарок в веб-магазине";
    static korv::localization::StaticKeyClass KeyClass();
    // The information line of a payment mail: "[XSolla] " with its package, order, transaction,
    // amount in USD and purchase contents (never its receipt).
    static std::string PaymentLine(const modules::XsollaWebPaymentMail& mail);

    explicit AcceptXsollaPayment(std::shared_ptr<const modules::XsollaWebPaymentMail> message);

    std::shared_ptr<const modules::XsollaWebPaymentMail> mail;

    // Completes the payment through commerce (RetentionServices::xsollaPurchase): a paid one
    // opens the payment-complete screen, a gift (AmountUsd 0 or less) the reward screen under
    // XsollaWebGift; a payment that awarded nothing only logs a "[XSolla] " warning (never the
    // receipt).
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }

private:
    // The envelope that owns the mail, so its guid outlives a mailbox replaced while the popup
    // waits (none for a mail outside a mailbox).
    std::shared_ptr<const configs::MailEnvelope> envelope_;
};

// A party mini-game finished but not settled.
class SmallSystems::CompletePendingParty final : public IShowLaterScreen {
public:
    // Settles the party with its stored result and opens the party result screen (score 0) over a
    // reservation of what it awarded; completes when that closes.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }
};

// The first meeting of a character (its relation's first level).
class SmallSystems::MeetCharacterAwaiter final : public IShowLaterScreen, public std::enable_shared_from_this<MeetCharacterAwaiter> {
public:
    std::shared_ptr<configs::CharacterRelationsData> character;

    // Offers the popup to the queue (main screen only, normal priority).
    void Activate();
    // Raises the relation to its first level and opens the level-up screen over a reservation of
    // what that awarded; completes when it closes.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::UserAction); }
};

// The end of the new-player experience.
class SmallSystems::ExitNpeMode final : public IShowLaterScreen {
public:
    // Closes the new-player expeditions, completes the experience and, when the world shows a
    // home scene, moves the player to the active home scene.
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::MAX); }
};

}  // namespace tamrows::client
