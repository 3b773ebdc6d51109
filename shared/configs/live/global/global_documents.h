#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/core/mail_message.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/global/global_data.h"
#include "shared/framework/core/duration.h"
#include "shared/framework/core/new.h"
#include "shared/framework/core/slot_map.h"
#include "shared/framework/core/timestamp.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/platform_store.h"

namespace tamrows::configs {

class ABTest;
class ExpeditionNode;

// The platforms an entry is for (bits).
enum class NewsPlatformFlags : std::int32_t {
    None = 0,
    Ios = 1,
    AndroidGoogle = 2,
    AndroidHuawei = 4,
    AndroidAmazon = 8,
    WindowsStore = 16,
    AndroidSamsung = 32,
    Other = 65536,
    All = 65599,
};
BOOST_DESCRIBE_ENUM(NewsPlatformFlags, None, Ios, AndroidGoogle, AndroidHuawei, AndroidAmazon, WindowsStore, AndroidSamsung, Other, All)

// The conditions every entry of a global document carries; the rules filter the entries for the
// current player with them.
class NewsAndPromoCodesBase {
public:
    // Whether the entry is for players on the time-pressing event chain.
    enum class EventScheduleState : std::int32_t { All = 0, InEventSchedule = 1, OutOfEventSchedule = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(EventScheduleState, All, InEventSchedule, OutOfEventSchedule)

    virtual ~NewsAndPromoCodesBase() = default;

    korv::ObjectId id;
    // The operators' note.
    std::string comment;
    // Not shown before.
    korv::Timestamp startTime;
    // Not valid after.
    korv::Timestamp ttl;
    NewsPlatformFlags platforms = NewsPlatformFlags::All;
    // The lowest player level (1 or less: none) and the highest (0 or less: none).
    std::int32_t minLevel = 0;
    std::int32_t maxLevel = 0;
    // Comma-separated client versions the entry is for; empty: all.
    std::string versions;
    // The least and greatest account age; zero: none.
    korv::Duration lifeTimeMin;
    korv::Duration lifeTimeMax;
    EventScheduleState eventScheduleState = EventScheduleState::All;
    // Computed by Init for the running build (not serialized).
    bool validForCurrentVersion = false;

    // The entry applies to the current player on the store.
    virtual bool Filter(PlatformStore store) const;
    // Appends the entry's conditions as text lines for the operators' view.
    virtual void GetReadableConditions(std::string& text) const;

    // The platform bit of a store; Other for an unknown one.
    static NewsPlatformFlags GetCurrentUserPlatform(PlatformStore store);
    // The conditions that do not change during a session: version, ttl, highest level, platform
    // and the event-chain state.
    bool FilterNonChangeable(PlatformStore store) const;
    // `versions` empty, or one of its comma-separated parts equals the version or starts it
    // followed by a point ("1.2" admits "1.2" and "1.2.7", not "1.20").
    bool CheckValidForVersion(std::string_view version) const;
    // validForCurrentVersion for the running build's version (false without one).
    void Init();

    BOOST_DESCRIBE_CLASS(NewsAndPromoCodesBase, (),
                         (id, comment, startTime, ttl, platforms, minLevel, maxLevel, versions, lifeTimeMin, lifeTimeMax,
                          eventScheduleState),
                         (), ())

protected:
    // The account age within the lifetime bounds (each only when non-zero).
    bool LifetimeFits() const;
};

class NewsAndPromoCodesWithGift : public NewsAndPromoCodesBase {
public:
    std::vector<ItemStack> gift;

    BOOST_DESCRIBE_CLASS(NewsAndPromoCodesWithGift, (NewsAndPromoCodesBase), (gift), (), ())
};

// How the client shows a news item's gift.
enum class NewsGiftMode : std::int32_t { NoGift = 0, Gift = 1, GiftAndAutoHide = 2 };
BOOST_DESCRIBE_ENUM(NewsGiftMode, NoGift, Gift, GiftAndAutoHide)

// A news item as the client shows it.
class ClientNews {
public:
    korv::ObjectId id;
    std::string title;
    std::string text;
    std::string image;
    std::string imageUrl;
    std::string action;
    NewsGiftMode mode = NewsGiftMode::NoGift;

    // False only for an auto-hidden news item whose gift the player has taken.
    bool visible() const;
    // A news item of the client's own, with the action "update".
    static ClientNews MakeFakeNews(korv::ObjectId id, std::string title, std::string text, std::string image);

    BOOST_DESCRIBE_CLASS(ClientNews, (), (id, title, text, image, imageUrl, action, mode), (), ())
};

class NewsLocale {
public:
    std::string title;
    std::string text;

    BOOST_DESCRIBE_CLASS(NewsLocale, (), (title, text), (), ())
};

class ServerNews : public NewsAndPromoCodesWithGift {
public:
    korv::SlotMap<std::string, NewsLocale> locales;
    std::string image;
    std::string imageUrl;
    std::string action;
    // Hidden once the gift is taken.
    bool autoHide = false;
    // Only for players marked as cheaters.
    bool cheaters = false;

    bool Filter(PlatformStore store) const override;
    void GetReadableConditions(std::string& text) const override;
    // The client form in the player's language.
    ClientNews GenerateClientNews() const;

    BOOST_DESCRIBE_CLASS(ServerNews, (NewsAndPromoCodesWithGift), (locales, image, imageUrl, action, autoHide, cheaters), (), ())
};

class PromoCode : public NewsAndPromoCodesWithGift {
public:
    std::string code;
    // The offer config the code starts; None for none.
    korv::ItemId offerId = korv::ItemId::None;

    BOOST_DESCRIBE_CLASS(PromoCode, (NewsAndPromoCodesWithGift), (code, offerId), (), ())
};

class Compensation : public NewsAndPromoCodesWithGift {
public:
    // Only for players marked as cheaters.
    bool cheaters = false;

    // Only players created before the compensation's start get it.
    bool Filter(PlatformStore store) const override;
    void GetReadableConditions(std::string& text) const override;

    BOOST_DESCRIBE_CLASS(Compensation, (NewsAndPromoCodesWithGift), (cheaters), (), ())
};

enum class AdminOfferState : std::int32_t { Unpublished = 0, Published = 2 };
BOOST_DESCRIBE_ENUM(AdminOfferState, Unpublished, Published)

// An administrator offer as the client receives it.
class ClientAdminOffer {
public:
    korv::ObjectId id;
    korv::ItemId offer = korv::ItemId::None;
    std::int32_t version = 0;
    korv::Timestamp from;
    korv::Timestamp to;
    korv::Duration duration;
    korv::Duration repeat;
    std::shared_ptr<ExpeditionNode> node;
    std::string style;

    BOOST_DESCRIBE_CLASS(ClientAdminOffer, (), (id, offer, version, from, to, duration, repeat, node, style), (), ())
};

// One administrator offer of the global administrator offers document.
class AdminOffer : public NewsAndPromoCodesBase {
public:
    AdminOfferState state = AdminOfferState::Unpublished;
    korv::ItemId offer = korv::ItemId::None;
    std::int32_t version = 0;
    korv::Duration duration;
    std::int32_t minPaymentGroup = 0;
    std::int32_t maxPaymentGroup = 0;
    std::string style;
    korv::Duration repeatPeriod;
    std::shared_ptr<ExpeditionNode> node;
    std::shared_ptr<ABTest> abTest;
    std::int32_t abTestGroup = 0;
    // 0: none.
    korv::Timestamp createdBefore;
    korv::Timestamp createdAfter;

    bool published() const noexcept { return state == AdminOfferState::Published; }
    void setPublished(bool value) noexcept { state = value ? AdminOfferState::Published : AdminOfferState::Unpublished; }
    std::shared_ptr<AdminOffer> Clone() const { return std::make_shared<AdminOffer>(*this); }

    // FilterPlayer, and `offer` names a loaded offer config.
    bool Filter(PlatformStore store) const override;
    // The conditions on the current player alone (A/B group, state, the unchanging conditions,
    // account age and creation time, payment group, level), for records that launch something
    // other than an offer, as an administrator event start-up's record does.
    bool FilterPlayer(PlatformStore store) const;
    void GetReadableConditions(std::string& text) const override;
    ClientAdminOffer GenerateClientAdminOffer() const;

    BOOST_DESCRIBE_CLASS(AdminOffer, (NewsAndPromoCodesBase),
                         (state, offer, version, duration, minPaymentGroup, maxPaymentGroup, style, repeatPeriod, node, abTest,
                          abTestGroup, createdBefore, createdAfter),
                         (), ())
};

// The documents. Each is read whole from the backend's BSON; Init prepares its entries.

class NewsData : public GlobalData<NewsData> {
public:
    static constexpr std::string_view kGuid = "446c76c4-c061-4c5c-be64-2979725e4b5e";

    std::vector<std::shared_ptr<ServerNews>> list;
    // Prepared news for the operators; not read by the rules.
    std::vector<std::shared_ptr<ServerNews>> templates;
    // Built by Init from list.
    std::map<korv::ObjectId, std::shared_ptr<ServerNews>> newsMap;

    void Init() override;
    const ServerNews* GetById(const korv::ObjectId& id) const;

    BOOST_DESCRIBE_CLASS(NewsData, (), (list, templates), (), ())
};

class PromoCodesData : public GlobalData<PromoCodesData> {
public:
    static constexpr std::string_view kGuid = "63012f7f-a184-465d-9b0f-da6e30afbbe5";

    std::vector<std::shared_ptr<PromoCode>> list;

    void Init() override;
    const PromoCode* GetById(const korv::ObjectId& id) const;
    // The first entry whose code equals exactly.
    const PromoCode* GetByCode(std::string_view code) const;

    BOOST_DESCRIBE_CLASS(PromoCodesData, (), (list), (), ())
};

class CompensationData : public GlobalData<CompensationData> {
public:
    static constexpr std::string_view kGuid = "85dc15f4-cfbb-4b7b-bf32-ed4eebf6e6b3";

    std::vector<std::shared_ptr<Compensation>> list;

    void Init() override;
    const Compensation* GetById(const korv::ObjectId& id) const;

    BOOST_DESCRIBE_CLASS(CompensationData, (), (list), (), ())
};

class MetaData : public GlobalData<MetaData> {
public:
    static constexpr std::string_view kGuid = "854eedcf-b89f-4914-9daa-c222dec0b274";

    std::int32_t softMinVersion = 0;
    // The stores (bits) the soft minimum version applies to.
    PlatformStore softMinVersionPlatforms{};

    BOOST_DESCRIBE_CLASS(MetaData, (), (softMinVersion, softMinVersionPlatforms), (), ())
};

class AdminOffersData : public GlobalData<AdminOffersData> {
public:
    static constexpr std::string_view kGuid = "f124e78a-4281-458b-aba2-0449fc965944";

    std::vector<std::shared_ptr<AdminOffer>> list;

    void Init() override;
    // The first entry with the id; null when none.
    const AdminOffer* GetById(const korv::ObjectId& id) const;
    // Adds the client form of every offer that passes Filter(store), in list order.
    void GetFilteredAdminOffers(PlatformStore store, std::vector<ClientAdminOffer>& offers) const;

    BOOST_DESCRIBE_CLASS(AdminOffersData, (), (list), (), ())
};


}  // namespace tamrows::configs

// An administrator offer names its A/B test by reference (read by id); the test class is abstract,
// so the serializer's default creation path is given a form that compiles and refuses (it is never
// reached).
template <>
struct korv::New<tamrows::configs::ABTest> {
    static std::shared_ptr<tamrows::configs::ABTest> CreateShared() {
        throw korv::NotSupportedException("An A/B test is read by reference only");
    }
};

// Entries, documents and client forms are read and written field by field.
#define TAMROWS_GLOBAL_SERIALIZED(T) KORV_PUBLIC_SET_SERIALIZATION(tamrows::configs::T)
TAMROWS_GLOBAL_SERIALIZED(NewsAndPromoCodesBase)
TAMROWS_GLOBAL_SERIALIZED(NewsAndPromoCodesWithGift)
TAMROWS_GLOBAL_SERIALIZED(ClientNews)
TAMROWS_GLOBAL_SERIALIZED(NewsLocale)
TAMROWS_GLOBAL_SERIALIZED(ServerNews)
TAMROWS_GLOBAL_SERIALIZED(PromoCode)
TAMROWS_GLOBAL_SERIALIZED(Compensation)
TAMROWS_GLOBAL_SERIALIZED(ClientAdminOffer)
TAMROWS_GLOBAL_SERIALIZED(AdminOffer)
TAMROWS_GLOBAL_SERIALIZED(NewsData)
TAMROWS_GLOBAL_SERIALIZED(PromoCodesData)
TAMROWS_GLOBAL_SERIALIZED(CompensationData)
TAMROWS_GLOBAL_SERIALIZED(MetaData)
TAMROWS_GLOBAL_SERIALIZED(AdminOffersData)
#undef TAMROWS_GLOBAL_SERIALIZED
