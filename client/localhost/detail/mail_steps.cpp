#include "client/localhost/detail/script_steps.h"

#include <algorithm>
#include <functional>

#include "client/localhost/start_mailbox.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/modules/mail/mailbox.h"

namespace tamrows::client {

namespace {

// The global documents of the sample content (content/global/): the news item with a gift, the
// promo code and the compensation.
constexpr const char* kNewsWithGift = "65a1f0000000000000000001";
constexpr const char* kPromoCode = "LOCALPLAY";
constexpr const char* kPromoCodeId = "65a1f0000000000000000002";
constexpr const char* kCompensation = "65a1f0000000000000000003";

korv::ObjectId Id(const char* text) { return *korv::ObjectId::TryParse(text); }

// Whether the profile's mailbox (a new one when it has none yet) answers true.
bool MailboxSays(const korv::ProfileData& profile, const std::function<bool(const modules::Mailbox&)>& question) {
    modules::Mailbox mailbox;
    if (const korv::Bytes* bytes = profile["Mailbox"]) korv::Serialization::Deserialize(*bytes, mailbox);
    return question(mailbox);
}

bool Holds(const std::vector<korv::ObjectId>& ids, const korv::ObjectId& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The guid of the local message box's start mail while the mailbox holds it.
std::optional<std::string> StartAwardGuid(const modules::Mailbox& mailbox) {
    for (const auto& [guid, envelope] : mailbox.mailbox) {
        if (!envelope) continue;
        const auto* award = dynamic_cast<const modules::AdminAwardMail*>(envelope->message());
        if (award != nullptr && award->awardee == StartMailbox::kStartAwardAwardee) return envelope->guid;
    }
    return std::nullopt;
}

// The news gift and the promo code while not yet taken; the compensation's mail while the mailbox
// holds it (a compensation reaches only players created before it started); the start mail's
// welcome gift while the mailbox holds it (every player finds it at the first mail check).
}  // namespace

void detail::AddMailSteps(std::vector<ScriptCommand>& script) {
    modules::Mailbox::ClaimNewsReward news;
    news.id = Id(kNewsWithGift);
    script.push_back(ScriptCommand::Of("claim the news gift", news));
    script.back().applies = [](const korv::ProfileData& profile) {
        return MailboxSays(profile, [](const modules::Mailbox& mailbox) { return !mailbox.IsNewsRewarded(Id(kNewsWithGift)); });
    };

    modules::Mailbox::ClaimPromoCode promo;
    promo.code = kPromoCode;
    script.push_back(ScriptCommand::Of("claim the promo code", promo));
    script.back().applies = [](const korv::ProfileData& profile) {
        return MailboxSays(profile, [](const modules::Mailbox& mailbox) { return !Holds(mailbox.promoCodesRewarded, Id(kPromoCodeId)); });
    };

    modules::Mailbox::AcceptMail accept;
    accept.guids = {kCompensation};
    script.push_back(ScriptCommand::Of("accept the compensation mail", accept));
    script.back().applies = [](const korv::ProfileData& profile) {
        return MailboxSays(profile, [](const modules::Mailbox& mailbox) { return mailbox.mailbox.ContainsKey(kCompensation); });
    };

    script.push_back(ScriptCommand::Prepared<modules::Mailbox::AcceptMail>(
        "accept the start award mail", [](const korv::ProfileData& profile, modules::Mailbox::AcceptMail& request) {
            MailboxSays(profile, [&](const modules::Mailbox& mailbox) {
                if (const std::optional<std::string> guid = StartAwardGuid(mailbox)) request.guids = {*guid};
                return true;
            });
        }));
    script.back().applies = [](const korv::ProfileData& profile) {
        return MailboxSays(profile, [](const modules::Mailbox& mailbox) { return StartAwardGuid(mailbox).has_value(); });
    };
}

}  // namespace tamrows::client
