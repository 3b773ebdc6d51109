/*
 * Makes the avatar, friends and notifications modules known to the type registrar and the
 * serialization, together with their requests. Each module has its own helper, which registers the
 * module type first and then its requests, and RegisterSocialTypes calls the three in turn. The
 * avatar helper also hands PlayerNick a set of callbacks, through which the nick, the default name
 * and the avatar are read from the Roleplaying module when they are asked for. The serializer
 * instances at the end of the file belong to the same modules and requests, so a new request needs
 * an entry in both places.
 */
#include "shared/modules/social/social_registration.h"

#include <memory>
#include <optional>
#include <string>

#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/social/friends.h"
#include "shared/modules/social/notifications.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/player_nick.h"

namespace tamrows::modules {

namespace {

using detail::RegisterRequest;

// Beyond the module and its requests, this passes the static name keys on through KeyClass and
// connects PlayerNick to the module.
void RegisterRoleplaying(korv::TypeRegistrar& registrar) {
    registrar.Type<Roleplaying>("Roleplaying", "tamrows::modules::Roleplaying")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&Roleplaying::KeyClass));
    korv::Serialization::RegisterType<Roleplaying>();
    // AvatarBody is no module or request, but it is the type of the character field in both
    // Roleplaying and UpdateProperties.
    korv::Serialization::RegisterType<configs::AvatarBody>();
    RegisterRequest<Roleplaying, Roleplaying::UpdateProperties>(registrar, "UpdateProperties",
                                                                "tamrows::modules::Roleplaying::UpdateProperties");
    RegisterRequest<Roleplaying, Roleplaying::CraftClothes>(registrar, "CraftClothes", "tamrows::modules::Roleplaying::CraftClothes");
    RegisterRequest<Roleplaying, Roleplaying::PurchaseClothes>(registrar, "PurchaseClothes",
                                                               "tamrows::modules::Roleplaying::PurchaseClothes");
    RegisterRequest<Roleplaying, Roleplaying::UpdateActiveCollection>(registrar, "UpdateActiveCollection",
                                                                      "tamrows::modules::Roleplaying::UpdateActiveCollection");
    RegisterRequest<Roleplaying, Roleplaying::CompleteCollection>(registrar, "CompleteCollection",
                                                                  "tamrows::modules::Roleplaying::CompleteCollection");
    // The callbacks capture nothing and look up the current profile on each call, so they can be
    // installed before a profile exists and follow a change of profile.
    PlayerNick::Set({.nick = []() -> std::optional<std::string> {
                         // Checked before InstanceReadonly, which is reached only with a current
                         // profile. The caller gets the same empty result for no profile as for a
                         // nick that was never set.
                         if (korv::Profile::current() == nullptr) return std::nullopt;
                         return Roleplaying::InstanceReadonly().nick;
                     },
                     .defaultName = []() -> korv::localization::LStringPtr {
                         // Each call wraps a fresh copy of the static key, so the caller shares
                         // ownership of its own object and not of DefaultName. No profile is
                         // needed here.
                         return std::make_shared<korv::localization::Lkey<>>(Roleplaying::DefaultName);
                     },
                     .character = []() -> korv::AnyObjectWrapper {
                         if (korv::Profile::current() == nullptr) return {};
                         const auto& character = Roleplaying::InstanceReadonly().character;
                         // The avatar can be null until Validate or ServerCreate has made one; an
                         // empty wrapper then stands for it, as it does without a profile.
                         return character ? korv::AnyObjectWrapper(*character) : korv::AnyObjectWrapper();
                     }});
}

void RegisterFriends(korv::TypeRegistrar& registrar) {
    registrar.Type<Friends>("Friends", "tamrows::modules::Friends");
    korv::Serialization::RegisterType<Friends>();
    // The template arguments tie the request to the module whose Process it runs on, and the two
    // strings give its short and its fully qualified name. Keep all three in step when a request
    // is renamed.
    RegisterRequest<Friends, Friends::ActivateInvitation>(registrar, "ActivateInvitation",
                                                          "tamrows::modules::Friends::ActivateInvitation");
    RegisterRequest<Friends, Friends::ClaimInviteeReward>(registrar, "ClaimInviteeReward",
                                                          "tamrows::modules::Friends::ClaimInviteeReward");
    RegisterRequest<Friends, Friends::InviteButtonClick>(registrar, "InviteButtonClick", "tamrows::modules::Friends::InviteButtonClick");
}

void RegisterNotifications(korv::TypeRegistrar& registrar) {
    registrar.Type<Notifications>("Notifications", "tamrows::modules::Notifications");
    korv::Serialization::RegisterType<Notifications>();
    RegisterRequest<Notifications, Notifications::CollectNotificationReward>(
        registrar, "CollectNotificationReward", "tamrows::modules::Notifications::CollectNotificationReward");
}

}  // namespace

void RegisterSocialTypes(korv::TypeRegistrar& registrar) {
    RegisterRoleplaying(registrar);
    RegisterFriends(registrar);
    RegisterNotifications(registrar);
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::Friends)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Friends::ActivateInvitation)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Friends::ClaimInviteeReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Friends::InviteButtonClick)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Notifications)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Notifications::CollectNotificationReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Roleplaying)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Roleplaying::CompleteCollection)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Roleplaying::CraftClothes)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Roleplaying::PurchaseClothes)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Roleplaying::UpdateActiveCollection)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Roleplaying::UpdateProperties)
