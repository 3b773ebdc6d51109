#pragma once

#include <cstdint>
#include <memory>

#include "client/features/retention/chores/small_systems.h"
#include "client/gui/core/auto_screens.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::configs {
class CharacterRelationsData;
}

namespace tamrows::client {

// The popups the start-up chores and the mailbox processing queue (AutoScreens::ShowLater). Each
// sends the request that settles its matter when the queue lets it through and shows the result;
// a refused request ends only that popup. Main thread.

// The new-version notice (at most once per 12 hours).
class SmallSystems::ShowNewVersion final : public IShowLaterScreen {
public:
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

    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::FeatureReminder); }
};

// A one-time award (the sign-in reward).
class SmallSystems::CollectOneTimeReward final : public IShowLaterScreen {
public:
    OneTimeAward oneTimeAward = OneTimeAward::LogIn;
    korv::localization::LStringPtr rewardText;

    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }
};

// A purchase an operator granted.
class SmallSystems::AcceptAdminIAPAward final : public IShowLaterScreen {
public:
    std::shared_ptr<const modules::AdminIAPAwardMail> mail;

    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }
};

// An award mail of any other kind.
class SmallSystems::AcceptAdminAward final : public IShowLaterScreen {
public:
    static inline korv::localization::Lkey<> AdminAwardTitleAward = "Получите награду";
    static inline korv::localization::Lkey<> AdminAwardTitleCompensation = "Получите компенсацию";
    static inline korv::localization::Lkey<> OfferWallReward = "Награда за выполнение задания";

    std::shared_ptr<const modules::AwardMail> mail;

    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }
};

// A web-shop payment.
class SmallSystems::AcceptXsollaPayment final : public IShowLaterScreen {
public:
    static inline korv::localization::Lkey<> XsollaWebGift = "Подарок в веб-магазине";

    std::shared_ptr<const modules::XsollaWebPaymentMail> mail;

    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }
};

// A party mini-game finished but not settled.
class SmallSystems::CompletePendingParty final : public IShowLaterScreen {
public:
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }
};

// The first meeting of a character (its relation's first level).
class SmallSystems::MeetCharacterAwaiter final : public IShowLaterScreen, public std::enable_shared_from_this<MeetCharacterAwaiter> {
public:
    std::shared_ptr<configs::CharacterRelationsData> character;

    // Offers the popup to the queue.
    void Activate();
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::UserAction); }
};

// The end of the new-player experience.
class SmallSystems::ExitNpeMode final : public IShowLaterScreen {
public:
    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::MAX); }
};

}  // namespace tamrows::client
