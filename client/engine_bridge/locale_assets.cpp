/*
 * Decodes locale assets from JSON and registers a decoder for each locale kind with the bundle
 * loader. The loader hands a decoder the parsed record; it is turned back into text, read into a
 * plain LocaleRecord and moved field by field into the Locale subclass chosen by the kind.
 */
#include "client/engine_bridge/locale_assets.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/json/serialize.hpp>

#include "engine/content/json_record.h"
#include "shared/localization/chinese_locale.h"
#include "shared/localization/russian_locale.h"

namespace tamrows::client {

namespace {

using korv::localization::Locale;

// The stored form of a locale's fields, read by the content JSON reader.
struct LocaleItemRecord {
    std::string key;
    std::string value;
};
BOOST_DESCRIBE_STRUCT(LocaleItemRecord, (), (key, value))

struct LocaleRecord {
    // The asset kind, which the bundle's record names and `DecodeLocale` is given; read so that a
    // record carrying it is not warned about as unknown.
    std::string type;
    std::string name;
    std::string isoCode;
    bool asian = false;
    std::vector<LocaleItemRecord> locale;
    std::vector<std::string> blacklist;
    std::vector<std::string> whitelist;
};
// The JSON reader sees only the members listed here. A new field has to be added to the struct, to
// this list and to the copying in DecodeLocale.
BOOST_DESCRIBE_STRUCT(LocaleRecord, (), (type, name, isoCode, asian, locale, blacklist, whitelist))

constexpr std::string_view kKinds[] = {"Locale", "RussianLocale", "ChineseLocale"};

// The names must match kKinds: a kind listed there but not handled here would register and then
// throw on its first decode.
std::shared_ptr<Locale> MakeLocale(std::string_view kind) {
    if (kind == "Locale") return std::make_shared<Locale>();
    if (kind == "RussianLocale") return std::make_shared<korv::localization::RussianLocale>();
    if (kind == "ChineseLocale") return std::make_shared<korv::localization::ChineseLocale>();
    throw std::invalid_argument("Unknown locale kind '" + std::string(kind) + "'");
}

}  // namespace

std::shared_ptr<Locale> DecodeLocale(std::string_view text, std::string_view kind) {
    // Made before the text is read, so an unknown kind throws without any parsing.
    std::shared_ptr<Locale> locale = MakeLocale(kind);
    LocaleRecord record = engine::content::FromJson<LocaleRecord>(text, kind);
    locale->name = std::move(record.name);
    // Built from the locale's name because the record's has just been moved away. A name of
    // "French" gives the key "Misc.Locale.French".
    locale->key = korv::localization::Lkey<>(std::optional<std::string>("Misc.Locale." + locale->name), "");
    locale->isoCode = std::move(record.isoCode);
    locale->asian = record.asian;
    locale->locale.reserve(record.locale.size());
    for (LocaleItemRecord& item : record.locale) locale->locale.push_back({std::move(item.key), std::move(item.value)});
    locale->blacklist = std::move(record.blacklist);
    locale->whitelist = std::move(record.whitelist);
    return locale;
}

void RegisterLocaleAssetKinds(quarnel::bundler::DirectoryBundleLoader& decoders) {
    for (std::string_view kind : kKinds) {
        // The lambda keeps a string_view, which stays valid because kKinds refers to string
        // literals that live as long as the program.
        decoders.RegisterType(std::string(kind), [kind](const boost::json::object& record) {
            return quarnel::bundler::Asset::Of(DecodeLocale(boost::json::serialize(record), kind));
        });
    }
}

}  // namespace tamrows::client
