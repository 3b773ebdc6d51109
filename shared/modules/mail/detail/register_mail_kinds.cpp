/*
 * Fills the type registry with the kinds of mail, so that a stored letter can be decoded from its
 * kind name, and makes the serializers of seven of those kinds. RegisterMailTypes calls the
 * function once the mailbox's own types are in. Every kind names its direct base, and in this
 * sequence a base comes before the kinds built on it, as AwardMail does before AdminAwardMail.
 */
#include "shared/modules/mail/detail/mail_registration_parts.h"

#include "shared/configs/catalog/world/home_scene_migration.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/modules/mail/mail_registration.h"
#include "shared/modules/mail/personal_mail.h"

namespace tamrows::modules {

void detail::RegisterMailKinds(korv::TypeRegistrar& registrar) {
    registrar.Type<configs::MailMessage>("MailMessage", "tamrows::configs::MailMessage").Abstract();
    // The envelope is a plain serialized type and not a kind: it carries a kind's name and bytes,
    // so it has no base to declare.
    korv::Serialization::RegisterType<configs::MailEnvelope>();
    // AwardMail is abstract through its pure GetTransactionInfo, so RegisterMailKind declares the
    // type but skips its serializer; the entry serves as the base of the two award kinds below.
    RegisterMailKind<AwardMail, configs::MailMessage>(registrar, "AwardMail", "tamrows::modules::AwardMail");
    RegisterMailKind<AdminAwardMail, AwardMail>(registrar, "AdminAwardMail",
                                                "tamrows::modules::AdminAwardMail");
    RegisterMailKind<OfferWallAwardMail, AwardMail>(registrar, "OfferWallAwardMail",
                                                    "tamrows::modules::OfferWallAwardMail");
    RegisterMailKind<AdminIAPAwardMail, configs::MailMessage>(registrar, "AdminIAPAwardMail",
                                                              "tamrows::modules::AdminIAPAwardMail");
    RegisterMailKind<XsollaWebPaymentMail, configs::MailMessage>(registrar, "XsollaWebPaymentMail",
                                                                 "tamrows::modules::XsollaWebPaymentMail");
    RegisterMailKind<SetProfileFlagMail, configs::MailMessage>(registrar, "SetProfileFlagMail",
                                                               "tamrows::modules::SetProfileFlagMail");
    // Registered like a real kind because EnvelopeFrom serializes whatever mail it made by dynamic
    // type, and that can be an UnknownMessage.
    RegisterMailKind<UnknownMessage, configs::MailMessage>(registrar, "UnknownMessage",
                                                           "tamrows::modules::UnknownMessage");
    RegisterMailKind<PersonalMailMessage, configs::MailMessage>(registrar, "PersonalMailMessage",
                                                                "tamrows::modules::PersonalMailMessage");
    // The base given here is PersonalMailMessage, the direct one, and not the common root.
    RegisterMailKind<FriendInvitedMail, PersonalMailMessage>(registrar, "FriendInvitedMail",
                                                             "tamrows::modules::FriendInvitedMail");
    RegisterMailKind<configs::MigrationCompleteMail, configs::MailMessage>(
        registrar, "MigrationCompleteMail", "tamrows::configs::MigrationCompleteMail");
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::AdminAwardMail)
KORV_SERIALIZER_INSTANCE(tamrows::modules::AdminIAPAwardMail)
KORV_SERIALIZER_INSTANCE(tamrows::modules::FriendInvitedMail)
KORV_SERIALIZER_INSTANCE(tamrows::modules::OfferWallAwardMail)
KORV_SERIALIZER_INSTANCE(tamrows::modules::SetProfileFlagMail)
KORV_SERIALIZER_INSTANCE(tamrows::modules::UnknownMessage)
KORV_SERIALIZER_INSTANCE(tamrows::modules::XsollaWebPaymentMail)
