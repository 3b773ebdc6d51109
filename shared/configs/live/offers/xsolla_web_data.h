#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/runtime/config_field_attributes.h"
#include "shared/profile/asset_reference.h"
#include "shared/economy/purchase_data.h"

namespace tamrows::configs {

// The settings of the external web shop: the level from which it is offered, the addresses and
// account settings the client needs, the shop's locale codes and the mapping from shop items to
// the game's purchase ids. The addresses, account numbers, login ids and the API key are
// deployment settings; the configuration carries no built-in values for them.
class XSollaWebData : public GameItemSingleton<XSollaWebData> {
public:
    // The game languages.
    enum class SystemLanguage : std::int32_t {
        Afrikaans = 0,
        Arabic = 1,
        Basque = 2,
        Belarusian = 3,
        Bulgarian = 4,
        Catalan = 5,
        Chinese = 6,
        Czech = 7,
        Danish = 8,
        Dutch = 9,
        English = 10,
        Estonian = 11,
        Faroese = 12,
        Finnish = 13,
        French = 14,
        German = 15,
        Greek = 16,
        Hebrew = 17,
        Hungarian = 18,
        Icelandic = 19,
        Indonesian = 20,
        Italian = 21,
        Japanese = 22,
        Korean = 23,
        Latvian = 24,
        Lithuanian = 25,
        Norwegian = 26,
        Polish = 27,
        Portuguese = 28,
        Romanian = 29,
        Russian = 30,
        SerboCroatian = 31,
        Slovak = 32,
        Slovenian = 33,
        Spanish = 34,
        Swedish = 35,
        Thai = 36,
        Turkish = 37,
        Ukrainian = 38,
        Vietnamese = 39,
        ChineseSimplified = 40,
        ChineseTraditional = 41,
        Hindi = 42,
        Unknown = 43,
    };

    // The shop's locale code of a game language.
    class XsollaLocale {
    public:
        XsollaLocale() = default;
        XsollaLocale(SystemLanguage language, std::string value) : language(language), value(std::move(value)) {}

        SystemLanguage language = SystemLanguage::Afrikaans;
        std::string value;

        BOOST_DESCRIBE_CLASS(XsollaLocale, (), (language, value), (), ())
    };

    // A known shop item with its package id and base price (the economy's web-shop purchase record).
    using XsollaPurchase = tamrows::XsollaPurchase;

    // An id substitution for shop items: an item id or a prefix ending in '*', and the game id or
    // the prefix put in place of the matched one.
    class XSollaReplacement {
    public:
        std::string replacePurchaseItem;
        std::string withSubstituteItem;

        // With a trailing '*': the item id starts with the pattern without its trailing stars;
        // otherwise the pattern without surrounding white space equals the item id.
        bool Matches(std::string_view itemId) const;
        // The item id when it does not match; for a '*' pattern the substitute followed by the
        // item id without its first (pattern length - 1) characters, at most the whole id; else
        // the substitute.
        std::string Substitute(std::string_view itemId) const;

        BOOST_DESCRIBE_CLASS(XSollaReplacement, (), (replacePurchaseItem, withSubstituteItem), (), ())
    };

    // One bought shop item: its id and count.
    using PurchaseItem = std::pair<std::string, std::int32_t>;

    // The default locale table, in order.
    static std::vector<XsollaLocale> DefaultLocales();

    // The game's purchase contents ("{count}_{id}" per item kept, in the shop's order) of the shop
    // items a web-shop payment mail reports; `purchase` receives the known shop item the payment
    // refers to (the last listed one), or a record of the last "tamrows." id and price 0 when none
    // is known. Items are renamed by the first matching replacement and dropped when its
    // substitute is blank; `log` writes the renames and drops to the log. Pure over the config.
    std::vector<std::string> PreparePurchaseContents(const std::vector<PurchaseItem>& items, bool log,
                                                     XsollaPurchase& purchase) const;

    // The player level from which the web shop is offered.
    std::int32_t requiredLevel = 6;
    // A display period of the web-shop icon.
    korv::Duration showIconFor = korv::Duration::Days(1);
    AssetReference<Sprite> successfulPurchaseImage;
    std::vector<XSollaReplacement> replacements;
    std::string webShopUrl;
    std::string devWebShopUrl;
    // The web-shop service's user-id endpoint.
    std::string authorizationUrl;
    // An incoming deep link starting with this value is the web shop's sign-in return.
    std::string deepLinkArgument = "authxsolla";
    // A webhook address of the web-shop account (deployment secret).
    std::string webhookUrl;
    std::string loginId;
    std::string devLoginId;
    std::int32_t projectId = 0;
    std::int32_t devProjectId = 0;
    // The merchant account number (deployment secret).
    std::int32_t merchantId = 0;
    // The web-shop API key (deployment secret).
    std::string apiKey;
    // The shop's locale code per game language; the client takes the first entry when none matches.
    std::vector<XsollaLocale> xsollaLocales = DefaultLocales();
    std::vector<XsollaPurchase> xsollaPurchases;

    BOOST_DESCRIBE_NESTED_ENUM(SystemLanguage, Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech,
                               Danish, Dutch, English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian,
                               Icelandic, Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish,
                               Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai,
                               Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Unknown)
    BOOST_DESCRIBE_CLASS(XSollaWebData, (GameItemSingleton<XSollaWebData>),
                         (requiredLevel, showIconFor, successfulPurchaseImage, replacements, webShopUrl, devWebShopUrl,
                          authorizationUrl, deepLinkArgument, webhookUrl, loginId, devLoginId, projectId, devProjectId,
                          merchantId, apiKey, xsollaLocales, xsollaPurchases),
                         (), ())
};

}  // namespace tamrows::configs

namespace tamrows {

// The text form of a web-shop purchase record, "xsollaId: {id}, packageId: {package},
// basePriceCents: {cents}"; an absent id is written as an empty text.
std::string ToString(const XsollaPurchase& purchase);

}  // namespace tamrows

// The account secrets of the web shop stay out of packed files and are redacted in dumps and logs.
template <>
struct korv::ConfigFieldTraits<tamrows::configs::XSollaWebData> {
    static inline const std::vector<korv::ConfigFieldMarkers> fields{
        {"webhookUrl", {korv::DeploymentSecretAttribute{}}},
        {"merchantId", {korv::DeploymentSecretAttribute{}}},
        {"apiKey", {korv::DeploymentSecretAttribute{}}}};
};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::XSollaWebData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::XSollaWebData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::XSollaWebData::SystemLanguage)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::XSollaWebData::XSollaReplacement)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::XSollaWebData::XsollaLocale)
