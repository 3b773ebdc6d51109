/*
 * Connects the mail module to the rest of the game: its types go into the registry, its steps into
 * the login sequence and its document loading into start-up. RegisterMailTypes does this by
 * storing functions that run later. The login steps take the store from the auth request and work
 * on the Mailbox singleton or on the global documents, and two of them write into the response.
 * Those documents have to be loaded before a login uses them, as the steps read them without a
 * null test.
 */
#include "shared/modules/mail/mail_registration.h"

#include "shared/modules/mail/detail/mail_registration_parts.h"

#include <utility>
#include <vector>

#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/global/global_documents.h"
#include "shared/runtime/any_object_wrapper.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/home/detail/request_registration.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::modules {

namespace {

using detail::RegisterRequest;

// Hands on CheckMail's own task, so the step is finished when the message box has been read and
// not before.
korv::Task<void> MailCheckStep(Status&, const Status::AuthRequest&, AuthResponseData&) { return Mailbox::Instance().CheckMail(); }

korv::Task<void> MailCompensationsStep(Status&, const Status::AuthRequest& request, AuthResponseData&) {
    // Runs to the end without waiting, hence the completed task; the new mail goes to the mailbox
    // and not into the response.
    Mailbox::Instance().AcceptCompensations(request.deviceInfo.store);
    return korv::Task<void>::Completed();
}

// Each client form travels typed in its wrapper, written as its own document.
template <class T>
void Wrap(std::vector<T> forms, std::vector<korv::AnyObjectWrapper>& into) {
    // The forms are moved out one by one and appended, so entries already in `into` stay in front
    // of them.
    for (T& form : forms) into.emplace_back(std::move(form));
}

korv::Task<void> TransientDataStep(Status&, const Status::AuthRequest& request, AuthResponseData& response) {
    const PlatformStore store = request.deviceInfo.store;
    std::vector<configs::ClientNews> news;
    // Does more than read: it also drops rewarded news ids that have left the document, so this
    // step can change the mailbox.
    Mailbox::Instance().CheckAndFilterNews(store, news);
    std::vector<configs::ClientAdminOffer> offers;
    configs::AdminOffersData::Instance()->GetFilteredAdminOffers(store, offers);
    Wrap(std::move(news), response.transientData->news);
    Wrap(std::move(offers), response.transientData->offers);
    return korv::Task<void>::Completed();
}

// A login from an unknown store (0) always gets the soft minimum version; others when their store
// is among the document's platforms.
korv::Task<void> SoftMinVersionStep(Status&, const Status::AuthRequest& request, AuthResponseData& response) {
    const std::shared_ptr<const configs::MetaData> meta = configs::MetaData::Instance();
    const auto store = static_cast<std::int32_t>(request.deviceInfo.store);
    // Stores are bits of a mask. With platforms 6 (2 and 4), store 2 gives 2 and gets the version,
    // while store 1 gives 0 and does not. Store 0 would give 0 with every mask, so it has its own
    // test.
    if (store == 0 || (store & static_cast<std::int32_t>(meta->softMinVersionPlatforms)) != 0) {
        response.softMinVersion = meta->softMinVersion;
    }
    return korv::Task<void>::Completed();
}

}  // namespace

void RegisterMailTypes(korv::TypeRegistrar& registrar) {
    registrar.Type<Mailbox>("Mailbox", "tamrows::modules::Mailbox");
    korv::Serialization::RegisterType<Mailbox>();
    registrar.Type<Mailbox::ClaimPromoCodeResponse>("ClaimPromoCodeResponse", "tamrows::modules::Mailbox::ClaimPromoCodeResponse")
        .NestedIn<Mailbox>();
    korv::Serialization::RegisterType<Mailbox::ClaimPromoCodeResponse>();
    RegisterRequest<Mailbox, Mailbox::AcceptMail>(registrar, "AcceptMail", "tamrows::modules::Mailbox::AcceptMail");
    RegisterRequest<Mailbox, Mailbox::ClaimNewsReward>(registrar, "ClaimNewsReward", "tamrows::modules::Mailbox::ClaimNewsReward");
    RegisterRequest<Mailbox, Mailbox::RefreshMail>(registrar, "RefreshMail", "tamrows::modules::Mailbox::RefreshMail");
    RegisterRequest<Mailbox, Mailbox::ClaimPromoCode>(registrar, "ClaimPromoCode", "tamrows::modules::Mailbox::ClaimPromoCode");
    // Called from here so that one call to RegisterMailTypes covers both the module and its kinds
    // of mail.
    detail::RegisterMailKinds(registrar);
    LoginSteps::Set(LoginStep::MailCheck, MailCheckStep);
    LoginSteps::Set(LoginStep::MailCompensations, MailCompensationsStep);
    LoginSteps::Set(LoginStep::TransientData, TransientDataStep);
    LoginSteps::Set(LoginStep::SoftMinVersion, SoftMinVersionStep);
    // The step is handed a service provider, but the loads take no arguments, so the lambda drops
    // it and returns the task.
    TamrowsSharedLogic::SetInitStep(TamrowsSharedLogic::InitStep::GlobalData,
                                    [](std::shared_ptr<korv::IServiceProvider>) { return LoadGlobalDataDocuments(); });
}

korv::Task<void> LoadGlobalDataDocuments() {
    // The loads run one after another; an exception from one ends the coroutine, and the documents
    // after it are not loaded.
    co_await configs::NewsData::Load();
    co_await configs::PromoCodesData::Load();
    co_await configs::CompensationData::Load();
    co_await configs::MetaData::Load();
    co_await configs::AdminOffersData::Load();
}

}  // namespace tamrows::modules

// The serializers this library makes here; their headers declare them extern.
KORV_SERIALIZER_INSTANCE(tamrows::modules::Mailbox)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Mailbox::AcceptMail)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Mailbox::ClaimNewsReward)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Mailbox::ClaimPromoCode)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Mailbox::ClaimPromoCodeResponse)
KORV_SERIALIZER_INSTANCE(tamrows::modules::Mailbox::RefreshMail)
