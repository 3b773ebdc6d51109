/*
 * Appends to the local script the steps that dress the avatar, then those for the invitation and
 * the notification reward. Each step pairs a command filled in here, while the script is built,
 * with an applies test that the session runs on the last loaded profile just before sending. The
 * tests share no state: they read the modules they need out of the profile again, so a step sees
 * what the steps before it stored. The order matters, since crafting and the set's reward look for
 * clothes that earlier steps buy, and the invitee reward looks for an activated invitation.
 */
#include "client/localhost/detail/social_steps.h"

#include <algorithm>
#include <memory>
#include <string>

#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/modules/social/friends.h"
#include "shared/modules/social/notifications.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/economy/inventory.h"

namespace tamrows::client::detail {

namespace {

// The sample content's clothing: a dress made from a pattern, a scarf that unlocks by itself and
// a straw hat; the shop's one set sells the dress pattern and the hat.
constexpr korv::ItemId kDress = static_cast<korv::ItemId>(26115);
constexpr korv::ItemId kScarf = static_cast<korv::ItemId>(26116);
constexpr korv::ItemId kStrawHat = static_cast<korv::ItemId>(26117);
// The sample notification: the first template of the notification settings.
constexpr korv::ItemId kNotifications = static_cast<korv::ItemId>(26121);
constexpr const char* kNick = "Local Player";
constexpr const char* kInviter = "local-inviter";

std::shared_ptr<configs::ClothingData> Clothing(korv::ItemId id) { return configs::GameData::Get<configs::ClothingData>(id); }

std::shared_ptr<configs::LocalNotificationData> SampleNotification() {
    const auto templates = configs::GameData::Get<configs::NotificationConfig>(kNotifications);
    // Null when the settings hold no template, because front() on an empty list is undefined.
    return templates->elements.empty() ? nullptr : templates->elements.front();
}

modules::Roleplaying Avatar(const korv::ProfileData& profile) { return ReadModule<modules::Roleplaying>(profile, "Roleplaying"); }

bool Holds(const std::vector<std::shared_ptr<configs::ClothingData>>& list, korv::ItemId id) {
    // A null entry counts as no match and is not dereferenced.
    return std::any_of(list.begin(), list.end(), [id](const auto& clothing) { return clothing && clothing->itemId == id; });
}

std::int32_t Money(const korv::ProfileData& profile) { return ReadModule<Inventory>(profile, "Inventory").money(); }

// The shop's set the clock runs now (null when none).
const configs::ClothingShopSet* RunningSet() {
    // A missing shop config gives null just as a shop without a running set does, so callers have
    // one pointer to test.
    const configs::ClothingShop* shop = configs::ClothingShop::Instance();
    return shop ? shop->GetActiveShopSetByTimer() : nullptr;
}

void AddClothingSteps(std::vector<ScriptCommand>& script) {
    // The default look of a female body with the scarf that unlocks by itself.
    modules::Roleplaying::UpdateProperties look;
    look.nick = kNick;
    look.character = std::make_shared<configs::AvatarBody>();
    look.character->ValidateClothes();
    look.character->Wear(configs::ClothingGroupType::FaceAccessory, Clothing(kScarf));
    script.push_back(ScriptCommand::Of("set the avatar and the nick", look));
    // Only the nick is compared: a profile that already has it skips the step even if its avatar
    // looks different.
    script.back().applies = [](const korv::ProfileData& profile) { return Avatar(profile).nick != kNick; };

    script.push_back(ScriptCommand::Of("make the clothing set current", modules::Roleplaying::UpdateActiveCollection{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const configs::ClothingShopSet* set = RunningSet();
        // The set's start marks which set is current. With a start of 500, a stored 400 lets the
        // step run and a stored 500 skips it.
        return set && Avatar(profile).curCollection < set->starts;
    };

    // Looks the price up when a test runs, not when the script is built, because the running set
    // depends on the clock. 0 stands both for no running set and for a set that does not list the
    // item. The tests below capture this lambda by value, as they run after this function has
    // returned.
    const auto price = [](korv::ItemId id) {
        const configs::ClothingShopSet* set = RunningSet();
        if (!set) return 0;
        for (const auto& entry : set->entries) {
            if (entry.clothing && entry.clothing->itemId == id) return entry.price.amount;
        }
        return 0;
    };
    modules::Roleplaying::PurchaseClothes pattern;
    pattern.clothes = Clothing(kDress);
    script.push_back(ScriptCommand::Of("buy the dress pattern", pattern));
    script.back().applies = [price](const korv::ProfileData& profile) {
        // Buying the dress yields its pattern, so the patterns are searched here; the wardrobe
        // gets the dress only by crafting.
        return !Holds(Avatar(profile).patterns, kDress) && Money(profile) >= price(kDress);
    };

    modules::Roleplaying::CraftClothes craft;
    craft.clothes = Clothing(kDress);
    script.push_back(ScriptCommand::Of("craft the dress", craft));
    script.back().applies = [](const korv::ProfileData& profile) {
        const modules::Roleplaying avatar = Avatar(profile);
        std::int32_t cost = 0;
        // Adds up the amounts of all the price's stacks and compares the sum with the money:
        // stacks of 30 and 20 ask for 50.
        for (const auto& stack : Clothing(kDress)->craftPrice) cost += stack.amount;
        return Holds(avatar.patterns, kDress) && !Holds(avatar.wardrobe, kDress) && Money(profile) >= cost;
    };

    modules::Roleplaying::PurchaseClothes hat;
    hat.clothes = Clothing(kStrawHat);
    script.push_back(ScriptCommand::Of("buy the straw hat", hat));
    script.back().applies = [price](const korv::ProfileData& profile) {
        // The hat needs no crafting, so it is looked for in the wardrobe straight away.
        return !Holds(Avatar(profile).wardrobe, kStrawHat) && Money(profile) >= price(kStrawHat);
    };

    script.push_back(ScriptCommand::Of("complete the clothing set", modules::Roleplaying::CompleteCollection{}));
    script.back().applies = [](const korv::ProfileData& profile) {
        const modules::Roleplaying avatar = Avatar(profile);
        // The dress counts by its pattern, so this step does not depend on the crafting step
        // having run.
        return !avatar.curCompleted && Holds(avatar.patterns, kDress) && Holds(avatar.wardrobe, kStrawHat);
    };
}

void AddFriendsAndNotificationSteps(std::vector<ScriptCommand>& script) {
    const auto friends = [](const korv::ProfileData& profile) { return ReadModule<modules::Friends>(profile, "Friends"); };
    modules::Friends::ActivateInvitation invitation;
    invitation.fromId = kInviter;
    invitation.campaign = "offerDouble";
    script.push_back(ScriptCommand::Of("activate an invitation", invitation));
    script.back().applies = [friends](const korv::ProfileData& profile) { return !friends(profile).invitedBy.has_value(); };

    script.push_back(ScriptCommand::Of("take the invitee reward", modules::Friends::ClaimInviteeReward{}));
    script.back().applies = [friends](const korv::ProfileData& profile) {
        // Both conditions are needed: without an inviter there is nothing to reward, and the flag
        // keeps a continued profile from claiming twice.
        const modules::Friends stored = friends(profile);
        return stored.invitedBy.has_value() && !stored.inviteRewardTaken;
    };

    modules::Notifications::CollectNotificationReward collect;
    collect.notification = SampleNotification();
    script.push_back(ScriptCommand::Of("collect the notification reward", collect));
    script.back().applies = [](const korv::ProfileData& profile) {
        // The module itself decides, at the profile's shifted time and not the device's, so
        // earlier clock skips count.
        return ReadModule<modules::Notifications>(profile, "Notifications")
            .CanCollectForNotificationAt(SampleNotification(), StoredNow(profile));
    };
}

}  // namespace

void AddAvatarAndSocialSteps(std::vector<ScriptCommand>& script) {
    // Steps are played in the order they are appended, so the clothing steps come first.
    AddClothingSteps(script);
    AddFriendsAndNotificationSteps(script);
}

}  // namespace tamrows::client::detail
