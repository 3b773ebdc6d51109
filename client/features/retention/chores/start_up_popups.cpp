/*
 * Carries out the start-up popups. A typical ShowScreen copies what it needs from the popup or
 * profile, awaits the request that settles the matter, and opens a screen with the stacks from the
 * response. The copies come first because the popup may be dropped during the wait, and a failed
 * request leaves the coroutine before any screen opens. Mail is settled through AcceptPopupMail,
 * or through RetentionServices for web-shop payments. MeetCharacterAwaiter queues itself, so a
 * shared pointer must own it before Activate is called.
 */
#include "client/features/retention/chores/start_up_popups.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <string>
#include <utility>

#include "client/account/settings/migration_screens.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/features/retention/common/retention_services.h"
#include "client/features/retention/relations/party_result_screen.h"
#include "client/features/retention/relations/upgrade_relations_level_screen.h"
#include "client/kernel/kernel_stores.h"
#include "client/kernel/resource_fake_system.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/world/game_scene_home.h"
#include "client/world/player_control.h"
#include "client/world/world_controller.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/update_app_actions.h"
#include "shared/configs/catalog/core/update_rewards_claim.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/economy/shared_utils.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/status.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client {

namespace {

using korv::localization::LStringPtr;
using PopupStacks = std::vector<configs::ItemStack>;

// Makes a separate copy of the key, so a screen can share ownership of its text while the static
// key stays as it is.
LStringPtr PopupText(const korv::localization::Lkey<>& key) { return std::make_shared<korv::localization::Lkey<>>(key); }

// The shared reward screen as the popups open it: the stacks under the header, the Box animation,
// a reservation of its own, no ads bonus.
GUIPromise<RewardScreen> ShowPopupRewards(PopupStacks rewards, LStringPtr header, LStringPtr description = nullptr) {
    return RewardScreen::Show(std::move(rewards), std::move(header), std::move(description), RewardAnimation::Box, nullptr, false);
}

// What an accept request of the mail awarded (nothing for a mail no longer in the mailbox).
korv::Task<PopupStacks> AcceptPopupMail(const configs::MailMessage& mail) {
    // This coroutine reads the mail only while building the request, before it first suspends; it
    // does not touch the reference after the wait.
    const std::shared_ptr<modules::Mailbox::AcceptMail> request = modules::Mailbox::GenerateAcceptMailRequest({&mail});
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    // A null response counts as no rewards, so callers only have to check for an empty list.
    co_return response != nullptr ? response->rewards : PopupStacks();
}

// The envelope that owns the message, kept with the popup (none for a message outside one).
std::shared_ptr<const configs::MailEnvelope> EnvelopeOfPopupMail(const configs::MailMessage* mail) {
    if (mail == nullptr || mail->envelope == nullptr) return nullptr;
    // Turns the message's plain back pointer into shared ownership. The pointer must still be
    // valid, which is why the popups' constructors call this while the mailbox walk holds the
    // envelope.
    return mail->envelope->weak_from_this().lock();
}

// The purchase contents joined with ", " (empty without any).
std::string JoinedPurchaseContents(const modules::XsollaWebPaymentMail& mail) {
    std::string joined;
    if (!mail.PurchaseContents) return joined;
    for (std::size_t i = 0; i < mail.PurchaseContents->size(); ++i) {
        if (i > 0) joined += ", ";
        joined += (*mail.PurchaseContents)[i];
    }
    return joined;
}

}  // namespace

// ---- ShowNewVersion ----

korv::Task<void> SmallSystems::ShowNewVersion::ShowScreen() {
    // Recorded before the screen is awaited, so the interval counts from the opening and not from
    // the closing.
    LastScreenOpenTimer::SetCurrent(std::string(ScreenKey));
    co_await ShowNewVersionScreen();
}

// ---- ClaimUpdateRewards ----

std::vector<std::shared_ptr<const configs::UpdateAppAction>> SmallSystems::ClaimUpdateRewards::UnprocessedActions() {
    std::vector<std::shared_ptr<const configs::UpdateAppAction>> actions;
    const configs::UpdateAppActions* config = configs::UpdateAppActions::Instance();
    if (config == nullptr) return actions;
    const std::vector<korv::FileId>& done = Status::InstanceReadonly().updateAppActions;
    for (const auto& action : config->elements) {
        // Actions are matched by file id. The result holds shared pointers, so the actions stay
        // valid during the claim even if the configs are replaced.
        if (action && std::find(done.begin(), done.end(), action->fileId) == done.end()) actions.push_back(action);
    }
    return actions;
}

LStringPtr SmallSystems::ClaimUpdateRewards::ChooseDescription(const std::vector<std::shared_ptr<const configs::UpdateAppAction>>& actions,
                                                               std::size_t awardedStacks) {
    LStringPtr chosen;
    const std::int32_t level = Inventory::InstanceReadonly().level;
    // There is no early exit, so a later match replaces an earlier one. If A's last variant needs
    // level 5 and B's needs level 10, with prerequisites met, a level 7 player reads A's message
    // and a level 12 player reads B's.
    for (const auto& action : actions) {
        const auto* award = dynamic_cast<const configs::UpdateAppResourcesAward*>(action.get());
        if (award == nullptr) continue;
        const std::optional<std::string> key = award->message.key();
        // An award without a message key cannot be chosen; it leaves an earlier choice in place.
        if (!key || key->empty()) continue;
        // Only the last variant counts: a player who qualifies just for an earlier one does not
        // get this message. Without variants, a default Block supplies the prerequisite and level.
        const configs::UpdateAppResourcesAward::Block variant =
            award->variants.empty() ? configs::UpdateAppResourcesAward::Block() : award->variants.back();
        if (SharedUtils::IsCompleted(variant.prerequisite.get()) && level >= variant.level) chosen = PopupText(award->message);
    }
    if (chosen) return chosen;
    const configs::UpdateAppActions* config = configs::UpdateAppActions::Instance();
    // Without the config the list counts as empty, so a single awarded stack already selects the
    // compensation text. With two listed rewards, two stacks give the plain text and three the
    // compensation text.
    const std::size_t listed = config != nullptr ? config->updateRewards.size() : 0;
    return PopupText(awardedStacks > listed ? UpdateCompensaionDescription : UpdateRewardDescription);
}

korv::Task<void> SmallSystems::ClaimUpdateRewards::ShowScreen() {
    // Taken before the claim, which runs them.
    const auto actions = UnprocessedActions();
    // The request is held by the coroutine, so it lives until its answer arrives.
    auto request = std::make_shared<Status::ClaimUpdateRewards>();
    request->clientVersion = korv::BuildVersion::Parameters().build;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    PopupStacks rewards = response != nullptr ? response->rewards : PopupStacks();
    // Level and prerequisites are judged after the claim, but against the actions collected before
    // it. The stack count has to be read here, before rewards is moved into the screen.
    LStringPtr description = ChooseDescription(actions, rewards.size());
    // The queue is free once the screen is open; the next popup waits for the main screen.
    (void)co_await ShowPopupRewards(std::move(rewards), PopupText(UpdateReward), std::move(description)).ShowTask();
}

// ---- CollectOneTimeReward ----

korv::Task<void> SmallSystems::CollectOneTimeReward::ShowScreen() {
    // Read before the wait: a re-initialisation may drop the popup while its request is out.
    const OneTimeAward award = oneTimeAward;
    // This copy shares ownership of the text, which later becomes the screen's header.
    const LStringPtr text = rewardText;
    auto request = std::make_shared<ProfileExtra::CollectOneTimeAward>();
    request->award = award;
    co_await *request;
    // The request answers nothing: the award's stacks are the configured ones of its index.
    PopupStacks rewards;
    const auto index = static_cast<std::size_t>(award);
    // The enum value serves as the list index. With one configured entry, index 0 finds its stacks
    // and index 1 finds none; the screen then opens without stacks, as it does without global
    // configs.
    if (const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance(); global != nullptr && index < global->oneTimeAwards.size()) {
        rewards = global->oneTimeAwards[index].awards;
    }
    co_await ShowPopupRewards(std::move(rewards), text).CloseTask();
}

// ---- AcceptAdminIAPAward ----

SmallSystems::AcceptAdminIAPAward::AcceptAdminIAPAward(std::shared_ptr<const modules::AdminIAPAwardMail> message)
    : mail(std::move(message)), envelope_(EnvelopeOfPopupMail(mail.get())) {}

korv::Task<void> SmallSystems::AcceptAdminIAPAward::ShowScreen() {
    // The popup's mail is read only to start this call. Nothing after the wait touches a member,
    // because the title is static.
    PopupStacks rewards = co_await AcceptPopupMail(*mail);
    // Opens even when nothing was awarded, unlike AcceptAdminAward, which stops on an empty list.
    co_await ShowPopupRewards(std::move(rewards), PopupText(AcceptAdminAward::AdminAwardTitleCompensation)).CloseTask();
}

// ---- AcceptAdminAward ----

SmallSystems::AcceptAdminAward::AcceptAdminAward(std::shared_ptr<const modules::AwardMail> message)
    : mail(std::move(message)), envelope_(EnvelopeOfPopupMail(mail.get())) {}

// A null mail is allowed: dynamic_cast on a null pointer gives null, so both tests fail and the
// general header is returned. An admin award of any type but PersonalAward gets the compensation
// title.
LStringPtr SmallSystems::AcceptAdminAward::GetHeaderFromAwardMail(const configs::MailMessage* mail) {
    if (const auto* admin = dynamic_cast<const modules::AdminAwardMail*>(mail)) {
        return PopupText(admin->awardType == modules::AdminAwardMail::Type::PersonalAward ? AdminAwardTitleAward
                                                                                          : AdminAwardTitleCompensation);
    }
    if (dynamic_cast<const modules::OfferWallAwardMail*>(mail) != nullptr) return PopupText(OfferWallReward);
    return PopupText(GlobalKeys::Reward);
}

korv::Task<void> SmallSystems::AcceptAdminAward::ShowScreen() {
    // Chosen before the wait, because it reads the popup's mail.
    const LStringPtr header = GetHeaderFromAwardMail(mail.get());
    PopupStacks rewards = co_await AcceptPopupMail(*mail);
    // Covers, among others, a mail that left the mailbox while the popup was queued.
    if (rewards.empty()) co_return;
    co_await ShowPopupRewards(std::move(rewards), header).CloseTask();
}

// ---- AcceptXsollaPayment ----

SmallSystems::AcceptXsollaPayment::AcceptXsollaPayment(std::shared_ptr<const modules::XsollaWebPaymentMail> message)
    : mail(std::move(message)), envelope_(EnvelopeOfPopupMail(mail.get())) {}

korv::Task<void> SmallSystems::AcceptXsollaPayment::ShowScreen() {
    // Held by the task: a re-initialisation may drop the popup while the payment is out.
    const std::shared_ptr<const modules::XsollaWebPaymentMail> payment = mail;
    // Copied before the wait because envelope_ belongs to the popup; it is used only in the
    // warning below.
    const std::string guid = envelope_ != nullptr ? envelope_->guid : std::string();
    PopupStacks rewards = co_await RetentionServices::Current().xsollaPurchase(*payment);
    // Checked before the amount, so a payment that brought nothing opens neither screen, whatever
    // was paid.
    if (rewards.empty()) {
        korv::Logger::Current().LogWarning("[XSolla] Payment mail " + guid + " (transaction " + std::to_string(payment->TransactionId) +
                                           ") awarded nothing; purchase contents: " + JoinedPurchaseContents(*payment));
        co_return;
    }
    if (payment->AmountUsd > 0) {
        AssetReference<Sprite> image;
        // Without the shop config the screen gets an empty image reference and still opens.
        if (const configs::XSollaWebData* shop = configs::XSollaWebData::Instance()) image = shop->successfulPurchaseImage;
        co_await RetentionServices::Current().showPaymentComplete(image, rewards);
        // Returns here so that a paid purchase does not open the gift screen as well.
        co_return;
    }
    co_await ShowPopupRewards(std::move(rewards), PopupText(XsollaWebGift)).CloseTask();
}

std::string SmallSystems::AcceptXsollaPayment::PaymentLine(const modules::XsollaWebPaymentMail& mail) {
    std::ostringstream line;
    // The classic locale keeps the numbers the same on every device: 4.99 stays "4.99" where the
    // global locale would write "4,99", and long ids get no digit grouping.
    line.imbue(std::locale::classic());
    line << "[XSolla] Got web-shop payment: package " << mail.PackageId.value_or("") << ", order " << mail.OrderId << ", transaction "
         << mail.TransactionId << ", amount USD " << mail.AmountUsd << ", purchase contents: " << JoinedPurchaseContents(mail);
    return line.str();
}

// ---- CompletePendingParty ----

korv::Task<void> SmallSystems::CompletePendingParty::ShowScreen() {
    const modules::Relations& relations = modules::Relations::InstanceReadonly();
    PartyResultScreen::Parameters parameters;
    // Character and result are copied before the request, because relations refers to live profile
    // data that may change during the wait. The same stored result goes to both the request and
    // the screen.
    parameters.character = relations.partyWithCharacter;
    parameters.result = relations.currentPartyResult;
    auto request = std::make_shared<modules::Relations::FinishParty>();
    request->completeResult = parameters.result;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    const PopupStacks rewards = response != nullptr ? response->rewards : PopupStacks();
    // The span points into rewards, which stays in the coroutine until the screen has closed.
    parameters.rewards = std::make_shared<ResourceFake>(std::span<const configs::ItemStack>(rewards));
    co_await PartyResultScreen::Show(std::move(parameters)).CloseTask();
}

// ---- MeetCharacterAwaiter ----

void SmallSystems::MeetCharacterAwaiter::Activate() { AutoScreens::ShowLater(shared_from_this()); }

korv::Task<void> SmallSystems::MeetCharacterAwaiter::ShowScreen() {
    // Held by the coroutine, since both the request and the screen after it need the character.
    // Whoever creates the popup must set the field before queuing it.
    const std::shared_ptr<configs::CharacterRelationsData> met = character;
    auto request = std::make_shared<modules::Relations::UpgradeLevel>();
    request->character = met;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    const PopupStacks rewards = response != nullptr ? response->rewards : PopupStacks();
    // As with the party result, rewards outlives the screen that shows it.
    co_await UpgradeRelationsLevelScreen::Show(met, std::make_shared<ResourceFake>(std::span<const configs::ItemStack>(rewards)))
        .CloseTask();
}

// ---- ExitNpeMode ----

korv::Task<void> SmallSystems::ExitNpeMode::ShowScreen() {
    // The expeditions are closed before the request goes out, not once it is answered.
    if (ExpeditionSystem* expeditions = ExpeditionSystem::Instance()) expeditions->CloseAllNpeExpeditions();
    auto request = std::make_shared<modules::Scenes::CompleteNewPlayerExperience>();
    co_await *request;
    // Looked up after the wait, since the player may have changed scenes meanwhile. Without a
    // world, or in a scene that is not a home, the popup ends without moving anyone.
    const WorldController* world = WorldController::Instance();
    if (world == nullptr || dynamic_cast<const GameSceneHome*>(world->currentScene()) == nullptr) co_return;
    (void)co_await PlayerControl::MoveToScene(nullptr, true, false);
}

// ---- Keys ----

namespace {

// Fills in the enclosing name shared by the popup classes, so each KeyClass supplies only its own
// name and fields.
korv::localization::StaticKeyClass PopupKeyClass(std::string name, std::vector<korv::localization::StaticKeyField> fields) {
    korv::localization::StaticKeyClass type;
    type.name = std::move(name);
    type.enclosingName = "SmallSystems";
    type.fields = std::move(fields);
    return type;
}

}  // namespace

korv::localization::StaticKeyClass SmallSystems::ClaimUpdateRewards::KeyClass() {
    using korv::localization::StaticKeyField;
    // Each entry pairs a key with its member name as text. A key added to the class must be added
    // here too, or the description that RegisterPopupKeys hands on will lack it.
    return PopupKeyClass("ClaimUpdateRewards", {StaticKeyField::Key("UpdateReward", UpdateReward),
                                                StaticKeyField::Key("UpdateRewardDescription", UpdateRewardDescription),
                                                StaticKeyField::Key("UpdateCompensaionDescription", UpdateCompensaionDescription)});
}

korv::localization::StaticKeyClass SmallSystems::AcceptAdminAward::KeyClass() {
    using korv::localization::StaticKeyField;
    // AdminAwardTitleCompensation is also the header of AcceptAdminIAPAward, so changing it
    // affects both popups.
    return PopupKeyClass("AcceptAdminAward", {StaticKeyField::Key("AdminAwardTitleAward", AdminAwardTitleAward),
                                              StaticKeyField::Key("AdminAwardTitleCompensation", AdminAwardTitleCompensation),
                                              StaticKeyField::Key("OfferWallReward", OfferWallReward)});
}

korv::localization::StaticKeyClass SmallSystems::AcceptXsollaPayment::KeyClass() {
    using korv::localization::StaticKeyField;
    // The payment-complete screen takes no key from here; this one is the header for gifts only.
    return PopupKeyClass("AcceptXsollaPayment", {StaticKeyField::Key("XsollaWebGift", XsollaWebGift)});
}

}  // namespace tamrows::client
