/*
 * Decides which news, promo codes, compensations and administrator offers fit the current player,
 * and turns news and offers into client records. A document's Init comes first: it settles whether
 * the entries fit the running build, and NewsData also builds its id map. The filters then combine
 * that flag with store, level, account age, event chain and time, and derived types add their own
 * conditions. GetReadableConditions puts many of these limits into text. Lookups return pointers
 * into the document, so the caller must keep the document alive while using them.
 */
#include "shared/configs/live/global/global_documents.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/offers/offer_base.h"
#include "shared/configs/live/offers/payments_data.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/module.h"
#include "shared/runtime/profile.h"
#include "shared/profile/ab_tests.h"
#include "shared/economy/inventory.h"
#include "shared/profile/status.h"

namespace tamrows::configs {
namespace {

// The highest payment group.
constexpr std::int32_t kMaxPurchaseGroup = 5;

// Read anew at each call, so level conditions follow the player's progress.
std::int32_t PlayerLevel() { return Inventory::InstanceReadonly().level; }

bool Has(NewsPlatformFlags set, NewsPlatformFlags flag) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}

// Returns a view into text, not a copy, so text must outlive it. Blank text gives an empty view,
// and the early return keeps npos out of the substr arithmetic.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Days, "d", a blank and "hh:mm".
std::string Lifetime(korv::Duration duration) {
    // For 93784 seconds: 1 day, then 7384 left over gives 2 hours, and 184 past the hour gives 3
    // minutes, so "1d 02:03". Remaining seconds are dropped.
    const std::int32_t seconds = duration.Seconds();
    return fmt::format("{}d {:02}:{:02}", seconds / 86400, seconds % 86400 / 3600, seconds % 3600 / 60);
}

template <class Entry>
void InitAll(const std::vector<std::shared_ptr<Entry>>& list) {
    for (const auto& entry : list) {
        if (entry) entry->Init();
    }
}

// Scans in list order, so the first of several entries with the same id wins.
template <class Entry>
const Entry* FindById(const std::vector<std::shared_ptr<Entry>>& list, const korv::ObjectId& id) {
    for (const auto& entry : list) {
        if (entry && entry->id == id) return entry.get();
    }
    return nullptr;
}

}  // namespace

// Both Apple stores map to Ios. A store without a case here becomes Other, so an entry reaches it
// only with the Other flag.
NewsPlatformFlags NewsAndPromoCodesBase::GetCurrentUserPlatform(PlatformStore store) {
    switch (store) {
        case PlatformStore::AppGallery: return NewsPlatformFlags::AndroidHuawei;
        case PlatformStore::Amazon: return NewsPlatformFlags::AndroidAmazon;
        case PlatformStore::GooglePlay: return NewsPlatformFlags::AndroidGoogle;
        case PlatformStore::AppStore: return NewsPlatformFlags::Ios;
        case PlatformStore::WindowsStore: return NewsPlatformFlags::WindowsStore;
        case PlatformStore::ChineseAppStore: return NewsPlatformFlags::Ios;
        case PlatformStore::Samsung: return NewsPlatformFlags::AndroidSamsung;
        default: return NewsPlatformFlags::Other;
    }
}

// A blank list admits any version. A part admits itself and whatever continues it after a dot:
// "1.2" admits "1.2.7", whose character at index 3 is a dot, but not "1.20", where it is a zero.
bool NewsAndPromoCodesBase::CheckValidForVersion(std::string_view version) const {
    if (Trim(versions).empty()) return true;
    std::string_view rest = versions;
    while (true) {
        const auto comma = rest.find(',');
        // For the last part comma is npos, and substr then takes all that remains.
        const std::string_view part = Trim(rest.substr(0, comma));
        if (part == version) return true;
        if (version.size() > part.size() && version.substr(0, part.size()) == part && version[part.size()] == '.') return true;
        if (comma == std::string_view::npos) return false;
        rest = rest.substr(comma + 1);
    }
}

// The filters rely on the flag set here, so Init has to run before them. With an empty build
// version the entry is refused even if its versions list is blank.
void NewsAndPromoCodesBase::Init() {
    const std::string& version = korv::BuildVersion::Parameters().version;
    validForCurrentVersion = !version.empty() && CheckValidForVersion(version);
}

bool NewsAndPromoCodesBase::FilterNonChangeable(PlatformStore store) const {
    if (!validForCurrentVersion || ttl < korv::Timestamp::Now()) return false;
    // A maxLevel of 0 or less sets no upper limit; a player exactly at maxLevel still passes.
    if (maxLevel > 0 && PlayerLevel() > maxLevel) return false;
    if (!Has(platforms, GetCurrentUserPlatform(store))) return false;
    if (eventScheduleState == NewsAndPromoCodesBase::EventScheduleState::All) return true;
    const TimepressingEventChain* chain = TimepressingEventChain::Instance();
    // A missing chain counts as not being on it: InEventSchedule entries are refused and
    // out-of-schedule ones pass.
    const bool onChain = chain && chain->IsPlayerOnChain();
    return eventScheduleState == NewsAndPromoCodesBase::EventScheduleState::InEventSchedule ? onChain : !onChain;
}

// Both ends belong to the range, and a zero bound is not checked. With 1 and 7 days, an age of
// exactly 7 days passes.
bool NewsAndPromoCodesBase::LifetimeFits() const {
    const korv::Duration age = korv::Timestamp::Now() - Status::InstanceReadonly().created;
    if (lifeTimeMin.Seconds() != 0 && age < lifeTimeMin) return false;
    return lifeTimeMax.Seconds() == 0 || age <= lifeTimeMax;
}

// Adds the conditions a player may still grow into: start time, minimum level and account age. A
// minLevel of 1 or less asks for nothing.
bool NewsAndPromoCodesBase::Filter(PlatformStore store) const {
    return FilterNonChangeable(store) && LifetimeFits() && startTime <= korv::Timestamp::Now() &&
           (minLevel <= 1 || PlayerLevel() >= minLevel);
}

void NewsAndPromoCodesBase::GetReadableConditions(std::string& text) const {
    // A maximum that is not set prints as 0, so minLevel 5 alone reads "5-0".
    if (minLevel > 1 || maxLevel > 0) text += fmt::format("Level range: {}-{}\n", minLevel, maxLevel);
    // The mask ignores bits outside All; the platform line is left out when the set covers all of
    // All.
    if ((static_cast<std::int32_t>(platforms) & static_cast<std::int32_t>(NewsPlatformFlags::All)) !=
        static_cast<std::int32_t>(NewsPlatformFlags::All)) {
        static constexpr std::array<std::pair<NewsPlatformFlags, std::string_view>, 6> kNamed{
            {{NewsPlatformFlags::Ios, "Ios"},
             {NewsPlatformFlags::AndroidGoogle, "AndroidGoogle"},
             {NewsPlatformFlags::AndroidHuawei, "AndroidHuawei"},
             {NewsPlatformFlags::AndroidAmazon, "AndroidAmazon"},
             {NewsPlatformFlags::AndroidSamsung, "AndroidSamsung"},
             {NewsPlatformFlags::WindowsStore, "WindowsStore"}}};
        text += "Platforms: ";
        for (const auto& [flag, name] : kNamed) {
            // The separator follows each name, so the line ends in a comma and a blank when Other
            // is not set.
            if (Has(platforms, flag)) text += std::string(name) + ", ";
        }
        if (Has(platforms, NewsPlatformFlags::Other)) text += "Other";
        text += "\n";
    }
    if (!versions.empty()) text += "Versions: " + versions + "\n";
    if (eventScheduleState != NewsAndPromoCodesBase::EventScheduleState::All) {
        text += eventScheduleState == NewsAndPromoCodesBase::EventScheduleState::InEventSchedule ? "InEventSchedule\n" : "OutOfEventSchedule\n";
    }
    if (lifeTimeMin.Seconds() != 0 || lifeTimeMax.Seconds() != 0) {
        // A bound that is not set shows as "0d 00:00".
        text += "Lifetime: " + Lifetime(lifeTimeMin) + " - " + Lifetime(lifeTimeMax) + "\n";
    }
}

// Only GiftAndAutoHide news can disappear, once the mailbox reports it rewarded; without mailbox
// facts it stays visible.
bool ClientNews::visible() const {
    if (mode != NewsGiftMode::GiftAndAutoHide) return true;
    const IMailboxFacts* mailbox = IMailboxFacts::CurrentReadonly();
    return !(mailbox && mailbox->IsNewsRewarded(id));
}

ClientNews ClientNews::MakeFakeNews(korv::ObjectId id, std::string title, std::string text, std::string image) {
    ClientNews news;
    news.id = id;
    news.title = std::move(title);
    news.text = std::move(text);
    news.image = std::move(image);
    news.action = "update";
    return news;
}

bool ServerNews::Filter(PlatformStore store) const {
    if (!NewsAndPromoCodesBase::Filter(store)) return false;
    const Status& status = Status::InstanceReadonly();
    // Requires a text in the player's language, so for news that passed, GenerateClientNews finds
    // a locale to copy.
    if (!status.useLanguage || locales.find(*status.useLanguage) == locales.end()) return false;
    if (autoHide) {
        const IMailboxFacts* mailbox = IMailboxFacts::CurrentReadonly();
        if (mailbox && mailbox->IsNewsRewarded(id)) return false;
    }
    // The flag narrows the audience to players marked as cheaters; without it those players still
    // get the news.
    return !cheaters || status.cheater;
}

void ServerNews::GetReadableConditions(std::string& text) const {
    NewsAndPromoCodesBase::GetReadableConditions(text);
    if (cheaters) text += "Cheaters only\n";
}

ClientNews ServerNews::GenerateClientNews() const {
    ClientNews news;
    news.id = id;
    news.image = image;
    news.imageUrl = imageUrl;
    news.action = action;
    const Status& status = Status::InstanceReadonly();
    if (status.useLanguage) {
        if (const auto locale = locales.find(*status.useLanguage); locale != locales.end()) {
            news.title = locale->second.title;
            news.text = locale->second.text;
        }
    }
    // The gift is tested first, so autoHide without a gift still gives NoGift.
    news.mode = gift.empty() ? NewsGiftMode::NoGift : autoHide ? NewsGiftMode::GiftAndAutoHide : NewsGiftMode::Gift;
    return news;
}

bool Compensation::Filter(PlatformStore store) const {
    const Status& status = Status::InstanceReadonly();
    if (cheaters && !status.cheater) return false;
    // The account must have been created before startTime; one created at that very moment or
    // later gets nothing.
    if (!(startTime > status.created)) return false;
    return NewsAndPromoCodesBase::Filter(store);
}

void Compensation::GetReadableConditions(std::string& text) const {
    NewsAndPromoCodesBase::GetReadableConditions(text);
    if (cheaters) text += "Cheaters only\n";
}

bool AdminOffer::Filter(PlatformStore store) const {
    // FilterPlayer leaves open whether the offer exists in the game data; that is checked here.
    return FilterPlayer(store) && GameData::Get<OfferBase>(offer, false) != nullptr;
}

// Unlike the base Filter, this does not test startTime, so an offer can pass before its start; the
// client record carries that time in from.
bool AdminOffer::FilterPlayer(PlatformStore store) const {
    korv::Profile* profile = korv::Profile::current();
    if (abTest && profile->GetModule<ABTests>(true).GetTestGroup(*abTest) != abTestGroup) return false;
    if (!published() || !FilterNonChangeable(store)) return false;
    if (!LifetimeFits()) return false;
    const korv::Timestamp created = Status::InstanceReadonly().created;
    // createdBefore is exclusive and createdAfter inclusive; a zero value switches the bound off.
    if (createdBefore.value != 0 && !(created < createdBefore)) return false;
    if (createdAfter.value != 0 && created < createdAfter) return false;
    const std::int32_t group = PaymentsData::GetPaymentsGroup();
    if (group < minPaymentGroup || group > maxPaymentGroup) return false;
    return minLevel < 1 || PlayerLevel() >= minLevel;
}

void AdminOffer::GetReadableConditions(std::string& text) const {
    NewsAndPromoCodesBase::GetReadableConditions(text);
    // Shown only when the range is narrower than 0 to kMaxPurchaseGroup: 0-5 prints nothing, 2-5
    // prints "Payment group 2-5".
    if (minPaymentGroup > 0 || maxPaymentGroup < kMaxPurchaseGroup) {
        text += fmt::format("Payment group {}-{}\n", minPaymentGroup, maxPaymentGroup);
    }
    if (node) text += "Expedition node: " + node->displayName() + "\n";
}

ClientAdminOffer AdminOffer::GenerateClientAdminOffer() const {
    ClientAdminOffer client;
    client.id = id;
    client.offer = offer;
    client.version = version;
    client.from = startTime;
    client.to = ttl;
    client.duration = duration;
    client.repeat = repeatPeriod;
    client.node = node;
    client.style = style;
    return client;
}

void NewsData::Init() {
    InitAll(list);
    // Clearing first keeps a repeated Init from leaving stale ids. With duplicate ids the last
    // entry wins, and the logged count is of distinct ids.
    newsMap.clear();
    for (const auto& news : list) {
        if (news) newsMap[news->id] = news;
    }
    korv::Logger::Current().Log(std::to_string(newsMap.size()) + " news loaded");
}

// Looks in newsMap rather than list, so it finds nothing before Init has filled the map.
const ServerNews* NewsData::GetById(const korv::ObjectId& id) const {
    const auto found = newsMap.find(id);
    return found == newsMap.end() ? nullptr : found->second.get();
}

void PromoCodesData::Init() { InitAll(list); }

const PromoCode* PromoCodesData::GetById(const korv::ObjectId& id) const { return FindById(list, id); }

// The comparison is exact: letter case and surrounding blanks count, and the first match wins.
const PromoCode* PromoCodesData::GetByCode(std::string_view code) const {
    for (const auto& entry : list) {
        if (entry && entry->code == code) return entry.get();
    }
    return nullptr;
}

void CompensationData::Init() { InitAll(list); }

const Compensation* CompensationData::GetById(const korv::ObjectId& id) const { return FindById(list, id); }

void AdminOffersData::Init() { InitAll(list); }

const AdminOffer* AdminOffersData::GetById(const korv::ObjectId& id) const { return FindById(list, id); }

// Appends in list order and leaves what offers already holds in place.
void AdminOffersData::GetFilteredAdminOffers(PlatformStore store, std::vector<ClientAdminOffer>& offers) const {
    for (const auto& offer : list) {
        if (offer && offer->Filter(store)) offers.push_back(offer->GenerateClientAdminOffer());
    }
}


}  // namespace tamrows::configs
