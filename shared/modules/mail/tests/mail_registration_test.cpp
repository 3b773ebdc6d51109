/*
 * Checks which global documents start-up subscribes to and what the mail login steps leave in the
 * mailbox and the login response. `Run` drives one LoginStep inside a request and reads the
 * fixture's shared `login`, so a test prepares documents, status and `login` before calling it.
 * RecordingReader serves only the document-order test; the others put their documents in place
 * with MailWorld::Install.
 */
#include "shared/modules/mail/mail_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/mail/tests/support/mail_world.h"
#include "shared/profile/login_steps.h"
#include "shared/profile/status_requests.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::modules {
namespace {

using testing::MailWorld;

// The host's reader: answers no data and records which documents were subscribed, in order.
class RecordingReader final : public korv::ISlGlobalDataReader {
public:
    std::vector<korv::Guid> subscribed;
    korv::Task<std::vector<korv::DataBucket>> Subscribe(std::vector<korv::Guid> guids, Handler, korv::CancellationToken) override {
        // Appending keeps one running order whether the documents are subscribed in a single call
        // or in several. Read records nothing, so a document that was only read would be missing
        // from the list.
        subscribed.insert(subscribed.end(), guids.begin(), guids.end());
        return korv::Task<std::vector<korv::DataBucket>>::FromResult(std::vector<korv::DataBucket>());
    }
    korv::Task<void> Unsubscribe(std::vector<korv::Guid>, Handler, korv::CancellationToken) override { return korv::Task<void>::Completed(); }
    korv::Task<std::vector<korv::DataBucket>> Read(std::vector<korv::Guid>, korv::CancellationToken) override {
        return korv::Task<std::vector<korv::DataBucket>>::FromResult(std::vector<korv::DataBucket>());
    }
};

class MailLoginTest : public ::testing::Test {
protected:
    void Run(LoginStep step, AuthResponseData& response) {
        world.InRequest([&] { LoginSteps::Run(step, world.status(), login, response).GetResult(); });
    }

    MailWorld world;
    Status::AuthRequest login;
};

// The start-up step loads the five documents, news first and administrator offers last.
TEST_F(MailLoginTest, InitLoadsTheGlobalDocumentsInOrder) {
    auto reader = std::make_shared<RecordingReader>();
    world.services->Add<korv::ISlGlobalDataReader>(reader);
    LoadGlobalDataDocuments().GetResult();
    // Comparing whole vectors also fails on a sixth document or a repeated one.
    EXPECT_EQ(reader->subscribed, (std::vector<korv::Guid>{configs::NewsData::GetGuid(), configs::PromoCodesData::GetGuid(),
                                                           configs::CompensationData::GetGuid(), configs::MetaData::GetGuid(),
                                                           configs::AdminOffersData::GetGuid()}));
}

// The login takes the player's mail, delivers the compensations and hands the client the news and
// administrator offers for its store, each in its client form.
TEST_F(MailLoginTest, LoginTakesTheMailAndAnswersNewsAndOffers) {
    AdminAwardMail award;
    award.awards = {configs::ItemStack::Cash(1)};
    const auto posted = world.Post(award);
    auto compensations = std::make_shared<configs::CompensationData>();
    auto compensation = MailWorld::MakeEntry<configs::Compensation>();
    // One second before the world's start time, so the compensation has already begun when the
    // login runs.
    compensation->startTime = korv::Timestamp(MailWorld::kStart.value - 1);
    compensations->list = {compensation};
    MailWorld::Install(compensations);
    world.status().useLanguage = "de";
    auto news = std::make_shared<configs::NewsData>();
    auto shown = MailWorld::MakeEntry<configs::ServerNews>();
    shown->locales.insert_or_assign("de", configs::NewsLocale{"Hallo", "Neu"});
    // This entry has only a French text while the player's language is "de", so it must drop out
    // and leave one news item.
    auto otherLanguage = MailWorld::MakeEntry<configs::ServerNews>();
    otherLanguage->locales.insert_or_assign("fr", configs::NewsLocale{"Salut", "Nouveau"});
    news->list = {shown, otherLanguage};
    MailWorld::Install(news);
    auto package = world.Package("pack.admin", 9);
    auto offer = world.Sale(0x31, "admin.offer", *package);
    world.Load();
    auto offers = std::make_shared<configs::AdminOffersData>();
    auto published = MailWorld::MakeEntry<configs::AdminOffer>();
    published->setPublished(true);
    published->offer = offer->itemId;
    published->maxPaymentGroup = 5;
    // Differs from `published` only in the missing setPublished call, so an answer of one offer
    // shows that the flag decides.
    auto unpublished = MailWorld::MakeEntry<configs::AdminOffer>();
    unpublished->offer = offer->itemId;
    unpublished->maxPaymentGroup = 5;
    offers->list = {published, unpublished};
    MailWorld::Install(offers);
    login.deviceInfo.store = PlatformStore::GooglePlay;

    AuthResponseData response;
    response.transientData = std::make_shared<AuthTransientData>();
    // Three separate requests share one response: the first two change the mailbox, and the last
    // fills the news and offers.
    for (LoginStep step : {LoginStep::MailCheck, LoginStep::MailCompensations, LoginStep::TransientData}) Run(step, response);

    EXPECT_TRUE(world.mailbox().mailbox.ContainsKey(posted->Id.ToString()));
    EXPECT_TRUE(world.mailbox().mailbox.ContainsKey(compensation->id.ToString()));
    ASSERT_EQ(response.transientData->news.size(), 1U);
    const auto* clientNews = response.transientData->news[0].TryGetPtr<configs::ClientNews>();
    ASSERT_NE(clientNews, nullptr);
    EXPECT_EQ(clientNews->id, shown->id);
    EXPECT_EQ(clientNews->title, "Hallo");
    ASSERT_EQ(response.transientData->offers.size(), 1U);
    EXPECT_EQ(response.transientData->offers[0].TryGetPtr<configs::ClientAdminOffer>()->id, published->id);
    const std::string text = korv::Serialization::ToJsonString(*response.transientData);
    // rfind with position 0 can match only at the start, so this pins `news` as the first member
    // and `id` as the first field of its entry. The pattern stops before the id's digits, which
    // are compared above.
    EXPECT_EQ(text.rfind(R"({ "news" : [{ "id" : ObjectId(")", 0), 0U) << text;
    EXPECT_NE(text.find(R"("offers" : [{ "id" : ObjectId(")"), std::string::npos) << text;

    // Administrator offers on request: the same filtered list.
    Offers::UpdateAdminOffers request;
    const AdminOffersResponseData answered = world.Answer<AdminOffersResponseData>(request, world.profile->GetModule<Offers>(false));
    ASSERT_EQ(answered.offers.size(), 1U);
    EXPECT_EQ(answered.offers[0].offer, offer->itemId);
}

// The soft minimum version goes to a login from an unknown store (0) and to one whose store is
// among the document's platforms.
TEST_F(MailLoginTest, SoftMinimumVersionGoesToUnknownAndListedStores) {
    auto meta = std::make_shared<configs::MetaData>();
    meta->softMinVersion = 145;
    // The stores form a bit mask; a scoped enum has no built-in `|`, hence the casts through the
    // integer type.
    meta->softMinVersionPlatforms = static_cast<PlatformStore>(static_cast<std::int32_t>(PlatformStore::GooglePlay) |
                                                                static_cast<std::int32_t>(PlatformStore::AppStore));
    MailWorld::Install(meta);
    struct Case {
        std::int32_t store;
        std::int32_t given;
    };
    // Stores 4 and 8 are in the mask, 1 and 64 are not. Store 0 shares no bit with the mask, so it
    // needs its own rule to receive 145; a plain bit test would refuse it.
    for (const Case& c : {Case{0, 145}, Case{4, 145}, Case{8, 145}, Case{1, 0}, Case{64, 0}}) {
        login.deviceInfo.store = static_cast<PlatformStore>(c.store);
        // Made anew for each case, so a 145 from an earlier store cannot pass for the answer to a
        // later one.
        AuthResponseData response;
        Run(LoginStep::SoftMinVersion, response);
        EXPECT_EQ(response.softMinVersion, c.given) << c.store;
    }
}

}  // namespace
}  // namespace tamrows::modules
