/*
 * Builds an analytics event as two parallel records and delivers them as a pair. The constructor
 * fills in identity, version and times, then copies the player's state if a profile is current;
 * setters add details, and Send closes the detail document and picks the destination. Numbers
 * mostly keep a numeric type in the flat record and become text in the player dictionary. The
 * event keeps its pointers to both records after sending, which the debug text relies on.
 */
#include "shared/profile/stat_event.h"

#include <fmt/format.h>

#include "shared/contracts/string_dictionary.h"
#include "shared/framework/core/game_clock.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/game_time.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/profile_updating_scope.h"
#include "shared/framework/serialization/object_id.h"
#include "shared/profile/current_scene_facts.h"
#include "shared/profile/detail/invariant_number.h"
#include "shared/profile/game_events.h"
#include "shared/profile/inventory_facts.h"
#include "shared/profile/player_payment_facts.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows {
namespace {

std::string Decimal(std::int32_t value) { return std::to_string(value); }

}  // namespace

// The type is moved but the action is copied, because the body still needs it for the event name.
StatEvent::StatEvent(std::string type, std::string action, bool isSharedEvent, std::int32_t version)
    : oldFormat_(std::make_shared<StatEventOld>(std::move(type), action)),
      newFormat_(std::make_shared<quarnel::ulmo::UlmoAnalyticEventModel>()) {
    auto& record = *newFormat_;
    record.event_detail = std::make_shared<quarnel::StringDictionary>();
    record.player_params = std::make_shared<quarnel::StringDictionary>();
    record.initiator = "server_client";
    record.app = "trw";
    record.event_name = isSharedEvent ? action : MigrateName(action);
    // One id goes into both records, so the two forms of the same event can be matched.
    const std::string uuid = korv::ObjectId::GenerateNewId().ToString();
    oldFormat_->uuid = uuid;
    record.uuid = uuid;
    oldFormat_->app_version = korv::BuildVersion::fullVersion;
    record.server_version = korv::BuildVersion::fullVersion;
    oldFormat_->timestamp = korv::GameTime::time().asJsTimestamp();
    // The two records take their time from different sources, game time for the flat one and
    // device time here, so the values need not agree.
    record.timestamp = ToStatSpecificDateTimeFormat(korv::GameClock::DeviceTime());
    record.event_version = version;
    // Without a profile the player dictionary exists but stays empty.
    if (korv::Profile::current()) CopyPlayerFacts();
}

StatEvent::StatEvent(std::string action) : StatEvent("Event", std::move(action), false, 1) {}

// Takes a snapshot at construction time. The energy, cash and money "after" values are whatever
// the inventory holds at that moment, so an event meant to report a change has to be constructed
// once the change is applied. It needs a current profile, which the constructor checks before
// calling.
void StatEvent::CopyPlayerFacts() {
    korv::Profile& profile = *korv::Profile::current();
    // Read-only access: building an event marks no module as changed.
    const auto& status = profile.GetModule<Status>(true);
    const IInventoryFacts& inventory = IInventoryFacts::Of(profile);
    // The scene, game event and payment facts are pointers that may be null. Their fallbacks are
    // scene None, no "tpe_startup" entry and an ltv of 0.
    const ICurrentSceneFacts* scenes = ICurrentSceneFacts::Of(profile);
    const ITimepressingStartupFacts* gameEvents = ITimepressingStartupFacts::Of(profile);
    const IPlayerPaymentFacts* payments = IPlayerPaymentFacts::Of(profile);
    const auto& extra = profile.GetModule<ProfileExtra>(true);

    StatEventOld& flat = *oldFormat_;
    auto& record = *newFormat_;
    auto& params = *record.player_params;
    flat.cheater = status.cheater;
    params.Set("cheater", status.cheater ? "True" : "False");
    flat.session = status.session;
    record.session_id = Decimal(status.session);
    params.Set("session", Decimal(status.session));
    const std::string playerId = profile.id();
    flat.player_id = playerId;
    record.player_id = playerId;
    flat.install_timestamp = status.created.asJsTimestamp();
    params.Set("install_timestamp", ToStatSpecificDateTimeFormat(status.created));
    flat.install_app_version = status.installVersion;
    params.Set("install_app_version", status.installVersion);
    flat.player_level = inventory.Level();
    record.player_level = inventory.Level();
    const korv::ItemId scene = scenes ? scenes->CurrentSceneId() : korv::ItemId::None;
    flat.player_location = static_cast<std::int32_t>(scene);
    record.event_location = Decimal(static_cast<std::int32_t>(scene));
    // The key is set only when a name exists for this scene; otherwise it is absent, not empty.
    if (auto startup = gameEvents ? gameEvents->TimepressingStartupName(scene) : std::nullopt) {
        params.Set("tpe_startup", std::move(*startup));
    }
    // A float holds whole numbers exactly only up to 16777216. A count of 16777217 is stored here
    // as 16777216, while the text entry below keeps every digit.
    flat.energy_after = static_cast<float>(inventory.NormalEnergyCount());
    params.Set("energy_after", Decimal(inventory.NormalEnergyCount()));
    flat.cash_after = static_cast<float>(inventory.cash());
    params.Set("cash_after", Decimal(inventory.cash()));
    flat.money_after = static_cast<float>(inventory.money());
    params.Set("money_after", Decimal(inventory.money()));
    const double ltv = payments ? payments->GetLtv() : 0.0;
    flat.ltv = ltv;
    params.Set("ltv", detail::InvariantNumberText(ltv));
    params.Set("server_region", korv::BuildVersion::Chinese ? "cn" : "ww");
    flat.platform = status.platform;
    // The flat record takes the stored platform as it is, while this one derives its platform from
    // the store.
    record.platform = ConvertPlatform(status.pstore);
    params.Set("timestamp_game", ToStatSpecificDateTimeFormat(korv::Timestamp::Now()));
    // The profile stores "disabled" flags, so the value is inverted: a set flag gives "0" and a
    // clear one "1".
    params.Set("sound", extra.HasFlag(ProfileFlag::SoundDisabled) ? "0" : "1");
    params.Set("music", extra.HasFlag(ProfileFlag::MusicDisabled) ? "0" : "1");
    // Without session data the app version, client address and device ids are left as the record
    // was constructed.
    if (const Status::SessionInfo* session = status.GetSessionInfo()) {
        record.app_version = session->clientVersion;
        record.client_ip = session->ip;
        auto device = std::make_shared<quarnel::ulmo::DeviceId>();
        device->advertising_id = session->advertisingId;
        device->android_id = session->androidId;
        device->idfa = session->idfa;
        device->idfv = session->idfv;
        record.device_id = std::move(device);
    }
}

void StatEvent::Build(std::shared_ptr<StatEventOld>& oldFormat,
                      std::shared_ptr<quarnel::ulmo::UlmoAnalyticEventModel>& newFormat) {
    // Skipped when no detail field was written, which leaves the flat detail as it stands.
    if (detailBuilder.exists()) detailBuilder.Build();
    // Hands out shared pointers to the event's own records, not copies, so later changes through
    // either side are visible to both.
    oldFormat = oldFormat_;
    newFormat = newFormat_;
}

void StatEvent::Send() {
    // An updating scope takes precedence, and only this branch calls Build here; the other one
    // passes the whole event on.
    if (auto scope = korv::ProfileUpdatingScope::CurrentUpdating()) {
        std::shared_ptr<StatEventOld> flat;
        std::shared_ptr<quarnel::ulmo::UlmoAnalyticEventModel> record;
        Build(flat, record);
        // The server profile reads the queued flat records back as project events.
        std::shared_ptr<const quarnel::ulmo::IProjectEvent> projectEvent = std::move(flat);
        scope->SendStatObject(std::move(projectEvent), std::move(record));
    } else if (auto* logic = dynamic_cast<TamrowsSharedLogic*>(korv::SharedLogicBase::Instance())) {
        logic->SendGlobalStat(*this);
    }
    // The callback captures this, so it has to run while the event is still alive.
    Status::DebugLogLazy([this]() -> std::optional<std::string> { return ToDebugString(); });
}

// Reads only the event-service record. Missing values print as empty text, so an absent field and
// an empty one look the same.
std::string StatEvent::ToDebugString() const {
    const auto& record = *newFormat_;
    const auto text = [](const std::optional<std::string>& value) -> std::string_view {
        return value ? std::string_view(*value) : std::string_view();
    };
    std::string details;
    if (record.event_detail) {
        record.event_detail->ForEach([&](const std::string& key, const std::optional<std::string>& value) {
            if (!details.empty()) details += ", ";
            details += key;
            details += ": ";
            details += text(value);
        });
    }
    return fmt::format(
        "StatEvent {{name: {}, time: {}, player: {}, location: {}, platform: {}, level: {}, server_version: {}, "
        "app_version: {}, details: [{}]}}",
        text(record.event_name), text(record.timestamp), text(record.player_id), text(record.event_location),
        text(record.platform), record.player_level ? Decimal(*record.player_level) : std::string(),
        text(record.server_version), text(record.app_version), details);
}

// "Level Up" becomes "se_trw_level_up": the L at index 0 gets no underscore, the space is dropped
// and the U gets one. Consecutive capitals are split one by one, so "OpenURL" gives
// "se_trw_open_u_r_l".
std::string StatEvent::MigrateName(std::string_view oldName) {
    std::string name = "se_trw_";
    for (std::size_t i = 0; i < oldName.size(); ++i) {
        const char c = oldName[i];
        if (c >= 'A' && c <= 'Z') {
            // The index counts characters of the old name, dropped spaces included, so a capital
            // after a leading space still gets its underscore.
            if (i != 0) name += '_';
            name += static_cast<char>(c - 'A' + 'a');
        } else if (c != ' ') {
            name += c;
        }
    }
    return name;
}

std::string StatEvent::ConvertPlatform(PlatformStore oldPlatform) {
    switch (oldPlatform) {
        case PlatformStore::AppGallery:
        case PlatformStore::Amazon:
        case PlatformStore::GooglePlay:
        case PlatformStore::Samsung: return "android";
        case PlatformStore::AppStore:
        case PlatformStore::ChineseAppStore: return "ios";
        case PlatformStore::WindowsStore: return "msstore";
    }
    return "Unknown";
}

std::string StatEvent::ToStatSpecificDateTimeFormat(korv::Timestamp t) {
    // The stored value counts whole seconds since the Unix epoch, so the fraction in this text is
    // seven zeros.
    return ToStatSpecificDateTimeFormat(Clock::time_point(std::chrono::seconds(t.value)));
}

std::string StatEvent::ToStatSpecificDateTimeFormat(Clock::time_point d) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // A tick is 100 nanoseconds, which matches the seven fractional digits printed below; anything
    // finer is cut off.
    const auto ticks = std::chrono::floor<Ticks>(d.time_since_epoch());
    // Floor, not truncation, keeps the time of day non-negative before 1970: one tick before the
    // epoch falls on day -1 and prints as 1969-12-31T23:59:59.9999999Z.
    const auto days = std::chrono::floor<std::chrono::days>(ticks);
    const std::chrono::year_month_day date{std::chrono::sys_days(days)};
    const std::chrono::hh_mm_ss<Ticks> time(ticks - days);
    // The fraction must be padded to seven digits to keep its value: 12 ticks print as .0000012,
    // and half a second as .5000000.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count(), time.subseconds().count());
}

}  // namespace tamrows
