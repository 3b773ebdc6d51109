#include "shared/modules/mail/mailbox.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "shared/configs/catalog/tests/support/failure_of.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/commerce/offers.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/modules/mail/tests/support/mail_world.h"
#include "shared/profile/profile_extra.h"

namespace tamrows::modules {
namespace {

using configs::ItemStack;
using testing::MailWorld;

// An admin award of the type and stacks.
std::shared_ptr<AdminAwardMail> Award(AdminAwardMail::Type type, std::vector<ItemStack> awards, std::string awardee = "ops") {
    auto mail = std::make_shared<AdminAwardMail>();
    mail->awardType = type;
    mail->awards = std::move(awards);
    mail->awardee = std::move(awardee);
    return mail;
}

std::shared_ptr<quarnel::pmb::MessageTapJoyOfferWallReward> OfferWall(std::string eventId, std::string currencyType,
                                                                      std::int32_t amount) {
    auto reward = std::make_shared<quarnel::pmb::MessageTapJoyOfferWallReward>();
    reward->EventId = std::move(eventId);
    reward->CurrencyType = std::move(currencyType);
    reward->Currency = amount;
    return reward;
}

class MailboxTest : public ::testing::Test {
protected:
    ItemStack Wood(std::int32_t amount) { return ItemStack::Item(world.wood.get(), amount); }
    void Generate(std::shared_ptr<configs::MailMessage> mail, const std::string& id) {
        world.InRequest([&] { world.mailbox().AddToMailboxGeneratedMessage(std::move(mail), id); });
    }

    MailWorld world;
};

// Every kind of this library is found by its type name; the abstract bases are not.
TEST_F(MailboxTest, MailKindsAreRegisteredByTypeName) {
    for (const char* name : {"AdminAwardMail", "AdminIAPAwardMail", "OfferWallAwardMail", "XsollaWebPaymentMail",
                             "SetProfileFlagMail", "UnknownMessage", "MigrationCompleteMail"}) {
        const std::shared_ptr<configs::MailMessage> mail = configs::MailKinds::Create(name);
        ASSERT_NE(mail, nullptr) << name;
        EXPECT_EQ(mail->type(), name);
    }
    for (const char* name : {"MailMessage", "AwardMail", "NoSuchMail"}) EXPECT_EQ(configs::MailKinds::Create(name), nullptr) << name;
}

// The stored module: the envelope under its guid with its fields in order, the message as its own
// document; what was stored decodes back into the kind.
TEST_F(MailboxTest, StoredMailKeepsTheEnvelopeFieldsAndTheMessageDocument) {
    Generate(Award(AdminAwardMail::Type::PersonalCompensation, {ItemStack::Cash(3)}), "gen-1");
    world.mailbox().lastOfferWallId = "e-7";
    std::shared_ptr<configs::MailEnvelope> envelope = world.mailbox().mailbox["gen-1"];
    ASSERT_NE(envelope, nullptr);
    ASSERT_TRUE(envelope->data.has_value());
    EXPECT_EQ(korv::Serialization::ByteArrayToString(*envelope->data),
              R"({ "awardee" : "ops", "awardType" : 1, "awards" : [{ "type" : 1, "amount" : 3 }] })");
    envelope->data = std::vector<std::uint8_t>{};
    EXPECT_EQ(korv::Serialization::ToJsonString(world.mailbox()),
              R"({ "mailbox" : { "gen-1" : { "time" : 1000000000, "senderType" : "generated", "senderId" : "gen-1", )"
              R"("type" : "AdminAwardMail", "data" : new BinData(0, ""), "guid" : "gen-1" } }, )"
              R"("newsRewarded" : [], "promoCodesRewarded" : [], "compensationsAccepted" : [], "lastOfferWallId" : "e-7" })");

    Generate(Award(AdminAwardMail::Type::MassCompensation, {Wood(2)}, "compensation"), "gen-2");
    const std::vector<std::uint8_t> stored = korv::Serialization::Serialize(world.mailbox());
    Mailbox read;
    korv::Serialization::Deserialize(stored, read);
    const std::shared_ptr<configs::MailEnvelope> back = read.mailbox["gen-2"];
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->guid, "gen-2");
    const auto* decoded = dynamic_cast<AdminAwardMail*>(back->message());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->envelope, back.get());
    EXPECT_EQ(decoded->awardType, AdminAwardMail::Type::MassCompensation);
    EXPECT_EQ(decoded->awards, std::vector<ItemStack>{Wood(2)});
    EXPECT_EQ(read.lastOfferWallId, "e-7");
}

// The check takes every unprocessed message of the player: registered kinds enter the mailbox, an
// offer-wall reward with the previous event id and a profile flag are processed without entering
// it, and a type this build does not know (plain or typed) is neither stored nor marked, so the
// message box offers it again.
TEST_F(MailboxTest, CheckMailReceivesEachMessageAndMarksOnlyTheProcessedOnes) {
    AdminAwardMail award;
    award.awards = {ItemStack::Cash(5)};
    const auto awarded = world.Post(award);
    const auto unknown = world.Message("FancyMail");
    const auto first = world.PostTyped(OfferWall("e-1", "energy", 7), quarnel::pmb::MessageTapJoyOfferWallReward::Type);
    const auto repeated = world.PostTyped(OfferWall("e-1", "cash", 9), quarnel::pmb::MessageTapJoyOfferWallReward::Type);
    const auto unknownTyped = world.Message("ZEPH.Unheard");
    SetProfileFlagMail flag;
    flag.flag = ProfileFlag::RateUsShown;
    const auto flagged = world.Post(flag);

    world.CheckMail();

    EXPECT_EQ(world.box->askedFor, std::vector<std::string>{"player:" + world.profile->id()});
    EXPECT_EQ(world.box->marked, (std::vector<korv::Guid>{awarded->Id, first->Id, repeated->Id, flagged->Id}));
    Mailbox& mailbox = world.mailbox();
    EXPECT_EQ(mailbox.mailbox.Count(), 2);
    EXPECT_TRUE(mailbox.mailbox.ContainsKey(awarded->Id.ToString()));
    EXPECT_FALSE(mailbox.mailbox.ContainsKey(unknown->Id.ToString()));
    EXPECT_FALSE(mailbox.mailbox.ContainsKey(repeated->Id.ToString()));
    EXPECT_FALSE(mailbox.mailbox.ContainsKey(unknownTyped->Id.ToString()));
    EXPECT_EQ(mailbox.lastOfferWallId, "e-1");
    EXPECT_TRUE(world.profile->GetModule<ProfileExtra>(true).HasFlag(ProfileFlag::RateUsShown));

    const std::shared_ptr<configs::MailEnvelope> wall = mailbox.mailbox[first->Id.ToString()];
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->type, "OfferWallAwardMail");
    EXPECT_EQ(wall->senderType, "player");
    EXPECT_EQ(wall->senderId, "friend-1");
    const auto* reward = dynamic_cast<OfferWallAwardMail*>(wall->message());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->awards, std::vector<ItemStack>{ItemStack::Energy(configs::EnergyType::Normal, 7)});
    EXPECT_EQ(world.Accept({first->Id.ToString(), awarded->Id.ToString()}),
              (std::vector<ItemStack>{ItemStack::Energy(configs::EnergyType::Normal, 7), ItemStack::Cash(5)}));
    EXPECT_EQ(mailbox.mailbox.Count(), 0);
}

// A web-shop payment posted by the shop becomes its mail: a zero original amount marks a gift, the
// amounts become single precision and the payment time whole seconds.
TEST_F(MailboxTest, WebShopPaymentsBecomeMailFieldByField) {
    auto payment = std::make_shared<quarnel::pmb::MessageXsollaMarketPayment>();
    payment->TransactionId = 77;
    payment->PackageId = "pack.gold";
    payment->AmountUsd = 4.99;
    payment->AmountOriginal = 0;
    payment->CurrencyOriginal = "EUR";
    payment->TaxUsd = 0.5;
    payment->PaymentDate = quarnel::DateTime(std::chrono::seconds(1'700'000'000) + std::chrono::milliseconds(900));
    payment->OrderId = 5;
    const auto posted = world.PostTyped(payment, quarnel::pmb::MessageXsollaMarketPayment::Type);
    world.CheckMail();
    const std::vector<XsollaWebPaymentMail*> mails = world.mailbox().GetMailOfType<XsollaWebPaymentMail>(posted->Id.ToString());
    ASSERT_EQ(mails.size(), 1U);
    const XsollaWebPaymentMail& mail = *mails[0];
    EXPECT_TRUE(mail.SkipBilling);
    EXPECT_EQ(mail.TransactionId, 77);
    EXPECT_EQ(mail.PackageId, "pack.gold");
    EXPECT_FLOAT_EQ(mail.AmountUsd, 4.99f);
    EXPECT_FLOAT_EQ(mail.TaxUsd, 0.5f);
    EXPECT_EQ(mail.CurrencyOriginal, "EUR");
    EXPECT_EQ(mail.PaymentDate, korv::Timestamp(1'700'000'000));
    EXPECT_EQ(mail.OrderId, 5);
    EXPECT_EQ(world.mailbox().GetMailOfType<AwardMail>().size(), 0U);
}

// Accepting applies the kind's effect and removes the mail: personal awards and compensations in
// full, a mass compensation capped at 100 of an unlisted item, and an award holding a negative
// item stack gives nothing but is still removed. An unknown guid does nothing; an unknown kind
// cannot be accepted.
TEST_F(MailboxTest, AcceptingAppliesTheAwardAndRemovesTheMail) {
    struct Case {
        AdminAwardMail::Type type;
        std::vector<ItemStack> awards;
        std::int32_t wood;
        std::int32_t cash;
    };
    const Case cases[] = {
        {AdminAwardMail::Type::PersonalAward, {Wood(3), ItemStack::Cash(4)}, 3, 4},
        {AdminAwardMail::Type::PersonalCompensation, {Wood(250)}, 250, 0},
        {AdminAwardMail::Type::MassCompensation, {Wood(500), ItemStack::Cash(500)}, 100, 500},
        {AdminAwardMail::Type::PersonalAward, {ItemStack::Cash(4), Wood(-5)}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        world.inventory().CurrencyOf(configs::CurrencyType::Cash).count = 0;
        world.InRequest([&] { world.inventory().items.Clear(); });
        Generate(Award(c.type, c.awards), "award");
        world.Accept({"award", "no-such-mail"});
        EXPECT_EQ(world.Count(*world.wood), c.wood);
        EXPECT_EQ(world.inventory().cash(), c.cash);
        EXPECT_FALSE(world.mailbox().mailbox.ContainsKey("award"));
    }

    Generate(std::make_shared<UnknownMessage>(), "unknown");
    EXPECT_THROW(world.Accept({"unknown"}), korv::NotSupportedException);
}

// A message held past its mail (a popup of mail accepted meanwhile) no longer names the envelope
// that owned it, and a message replaced in its envelope no longer names it either.
TEST_F(MailboxTest, AMessageOutlivingItsEnvelopeNamesNone) {
    const std::shared_ptr<AdminAwardMail> kept = Award(AdminAwardMail::Type::PersonalAward, {ItemStack::Cash(4)});
    Generate(kept, "award");
    ASSERT_NE(kept->envelope, nullptr);
    EXPECT_EQ(kept->envelope->guid, "award");
    world.Accept({"award"});
    EXPECT_EQ(kept->envelope, nullptr);

    auto replaced = std::make_shared<UnknownMessage>();
    configs::MailEnvelope envelope(replaced, "generated", "id", korv::Timestamp::Now(), "id");
    ASSERT_EQ(replaced->envelope, &envelope);
    envelope.SetMessage(std::make_shared<UnknownMessage>());
    EXPECT_EQ(replaced->envelope, nullptr);
}

// Login compensations: each one the player may get is delivered once, as a capped mass
// compensation under its id; ids of compensations that were withdrawn are forgotten.
TEST_F(MailboxTest, CompensationsAreDeliveredOnceAsMail) {
    auto document = std::make_shared<configs::CompensationData>();
    auto compensation = MailWorld::MakeEntry<configs::Compensation>();
    compensation->startTime = korv::Timestamp(MailWorld::kStart.value - 1);
    compensation->gift = {Wood(500)};
    auto tooEarly = MailWorld::MakeEntry<configs::Compensation>();
    tooEarly->startTime = world.status().created;
    tooEarly->gift = {Wood(1)};
    document->list = {compensation, tooEarly};
    MailWorld::Install(document);
    const korv::ObjectId withdrawn = korv::ObjectId::GenerateNewId();
    world.mailbox().compensationsAccepted = {withdrawn};

    world.InRequest([&] { world.mailbox().AcceptCompensations(PlatformStore::GooglePlay); });
    EXPECT_EQ(world.mailbox().compensationsAccepted, std::vector<korv::ObjectId>{compensation->id});
    const std::string guid = compensation->id.ToString();
    ASSERT_EQ(guid.size(), 24U);
    const std::vector<AdminAwardMail*> mails = world.mailbox().GetMailOfType<AdminAwardMail>(guid);
    ASSERT_EQ(mails.size(), 1U);
    EXPECT_EQ(mails[0]->awardee, "compensation");
    EXPECT_EQ(mails[0]->awardType, AdminAwardMail::Type::MassCompensation);
    EXPECT_EQ(world.mailbox().mailbox.Count(), 1);

    world.Accept({guid});
    EXPECT_EQ(world.Count(*world.wood), 100);
    world.InRequest([&] { world.mailbox().AcceptCompensations(PlatformStore::GooglePlay); });
    EXPECT_EQ(world.mailbox().mailbox.Count(), 0) << "delivered once";
}

// A news gift is taken once, capped like a compensation, whether or not the news would be shown to
// the player; news without a gift or unknown news cannot be claimed.
TEST_F(MailboxTest, NewsGiftsAreClaimedOnce) {
    auto document = std::make_shared<configs::NewsData>();
    auto gift = MailWorld::MakeEntry<configs::ServerNews>();
    gift->gift = {Wood(300)};
    gift->platforms = configs::NewsPlatformFlags::Ios;
    auto plain = MailWorld::MakeEntry<configs::ServerNews>();
    document->list = {gift, plain};
    MailWorld::Install(document);
    const auto claim = [&](const korv::ObjectId& id) {
        Mailbox::ClaimNewsReward request;
        request.id = id;
        return world.Answer<Inventory::RewardsResponse>(request, world.mailbox()).rewards;
    };
    EXPECT_EQ(claim(gift->id), std::vector<ItemStack>{Wood(100)});
    EXPECT_TRUE(world.mailbox().IsNewsRewarded(gift->id));
    for (const korv::ObjectId& id : {gift->id, plain->id, korv::ObjectId::GenerateNewId()}) {
        EXPECT_EQ(configs::testing::FailureOf([&] { claim(id); }), "Unable to give reward for this news");
    }
    EXPECT_EQ(world.Count(*world.wood), 100);
}

// Promo codes: matched exactly (another letter case is not found), then checked in order; every
// attempt is reported with its result, and only a success records the code, awards its gift and
// starts the offer it names for 12 hours.
TEST_F(MailboxTest, PromoCodesAnswerTheirResultAndReportEveryAttempt) {
    auto package = world.Package("pack.promo", 9);
    auto offer = world.Sale(0x30, "promo.offer", *package);
    world.Load();
    auto document = std::make_shared<configs::PromoCodesData>();
    auto gift = MailWorld::MakeEntry<configs::PromoCode>();
    gift->code = "GIFT10";
    gift->gift = {ItemStack::Cash(10)};
    auto withOffer = MailWorld::MakeEntry<configs::PromoCode>();
    withOffer->code = "OFFER";
    withOffer->offerId = offer->itemId;
    auto overdue = MailWorld::MakeEntry<configs::PromoCode>();
    overdue->code = "OLD";
    overdue->gift = {ItemStack::Cash(1)};
    overdue->ttl = korv::Timestamp(MailWorld::kStart.value - 1);
    // A code whose ttl is this very second has passed it.
    auto endsNow = MailWorld::MakeEntry<configs::PromoCode>();
    endsNow->code = "NOW";
    endsNow->gift = {ItemStack::Cash(1)};
    endsNow->ttl = MailWorld::kStart;
    auto iosOnly = MailWorld::MakeEntry<configs::PromoCode>();
    iosOnly->code = "IOS";
    iosOnly->gift = {ItemStack::Cash(1)};
    iosOnly->platforms = configs::NewsPlatformFlags::Ios;
    auto empty = MailWorld::MakeEntry<configs::PromoCode>();
    empty->code = "EMPTY";
    empty->offerId = static_cast<korv::ItemId>(0x7777);
    document->list = {gift, withOffer, overdue, endsNow, iosOnly, empty};
    MailWorld::Install(document);
    world.status().pstore = PlatformStore::GooglePlay;

    struct Case {
        const char* code;
        ClaimPromoCodeResult result;
        std::int32_t cash;
    };
    const Case cases[] = {
        {"gift10", ClaimPromoCodeResult::NotFound, 0},         {"GIFT10", ClaimPromoCodeResult::Success, 10},
        {"GIFT10", ClaimPromoCodeResult::AlreadyClaimed, 10},  {"OLD", ClaimPromoCodeResult::Overdue, 10},
        {"NOW", ClaimPromoCodeResult::Overdue, 10},
        {"IOS", ClaimPromoCodeResult::ConditionsNotMet, 10},   {"EMPTY", ClaimPromoCodeResult::ConditionsNotMet, 10},
        {"OFFER", ClaimPromoCodeResult::Success, 10},
    };
    world.TakeLines("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Mailbox::ClaimPromoCode request;
        request.code = c.code;
        EXPECT_EQ(world.Answer<Mailbox::ClaimPromoCodeResponse>(request, world.mailbox()).result, c.result);
        EXPECT_EQ(world.inventory().cash(), c.cash);
        EXPECT_EQ(world.TakeLines("promo_code_entered").size(), 1U);
    }
    EXPECT_EQ(world.mailbox().promoCodesRewarded, (std::vector<korv::ObjectId>{gift->id, withOffer->id}));
    const configs::OfferInfo* record = world.profile->GetModule<Offers>(true).GetRecord(*offer);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->state, configs::OfferState::Active);
    EXPECT_EQ(record->ends, korv::Timestamp(MailWorld::kStart.value + 12 * 3600));
}

// A purchase an operator granted is awarded as a purchase outside the store; an unknown purchase id
// is logged and the mail consumed, but a grant whose award fails stays in the mailbox with its
// error logged, so the purchase is not lost.
TEST_F(MailboxTest, GrantedPurchasesStayWhileTheirAwardFails) {
    class Refusing : public configs::CashPurchaseData {
    public:
        bool CalculatePreProcessInfo(configs::PaymentPreProcessInfo&) const override { return false; }
    };
    auto refusing = world.Cash("cash.refusing", "store.refusing", 500, 7, 3);
    world.purchases->elements.back() = std::make_shared<Refusing>();
    auto& kind = static_cast<Refusing&>(*world.purchases->elements.back());
    kind.purchaseId = "cash.refusing";
    kind.pricepoint = refusing->pricepoint;
    kind.fileId = korv::FileId{3};
    world.Load();
    const auto grant = [&](const char* purchaseId, const std::string& guid) {
        auto mail = std::make_shared<AdminIAPAwardMail>();
        mail->purchaseId = purchaseId;
        mail->awardee = "support";
        Generate(std::move(mail), guid);
        world.TakeLines("");
        world.Accept({guid});
    };

    grant("cash.small", "granted");
    EXPECT_EQ(world.inventory().cash(), 10);
    EXPECT_FALSE(world.mailbox().mailbox.ContainsKey("granted"));
    EXPECT_TRUE(world.payments().history.empty());

    grant("nope", "unknown");
    EXPECT_EQ(world.TakeLines("AdminIAPAwardMail"),
              std::vector<std::string>{"[ERROR] AdminIAPAwardMail: Purchase with id nope not found"});
    EXPECT_FALSE(world.mailbox().mailbox.ContainsKey("unknown"));

    grant("cash.refusing", "refused");
    EXPECT_EQ(world.TakeLines("AdminIAPAwardMail"),
              std::vector<std::string>{"[ERROR] AdminIAPAwardMail: Purchase with id cash.refusing failed to calculate pre-process info"});
    EXPECT_TRUE(world.mailbox().mailbox.ContainsKey("refused"));
    EXPECT_EQ(world.inventory().cash(), 10);
}

// A message sent to another player goes once, after the save, from this player with its kind's
// bytes, its 30 days and the build's version.
TEST_F(MailboxTest, SentMailGoesToItsRecipientOnce) {
    auto mail = Award(AdminAwardMail::Type::PersonalAward, {ItemStack::Cash(2)});
    world.InRequest([&] { mail->Send("friend-2"); });
    EXPECT_EQ(mail->recipientId(), "friend-2");
    EXPECT_EQ(configs::testing::FailureOf([&] { mail->Send("friend-3"); }), "Message already sent to another recipient");

    mail->ServerPostOperation().GetResult();
    ASSERT_EQ(world.box->sent.size(), 1U);
    const quarnel::pmb::PMBMessage& sent = *world.box->sent[0];
    EXPECT_EQ(sent.Recipient->ToString(), "player:friend-2");
    EXPECT_EQ(sent.Sender->ToString(), "player:" + world.profile->id());
    EXPECT_EQ(sent.Type, "AdminAwardMail");
    EXPECT_EQ(sent.Ttl, std::chrono::duration_cast<quarnel::TimeSpan>(std::chrono::hours(24 * 30)));
    EXPECT_EQ(sent.SenderVersion, "1.2.7");
    ASSERT_TRUE(sent.Data.has_value());
    EXPECT_EQ(korv::Serialization::ByteArrayToString(*sent.Data),
              R"({ "awardee" : "ops", "awards" : [{ "type" : 1, "amount" : 2 }] })");
}

}  // namespace
}  // namespace tamrows::modules
