/*
 * Turns the items a web-shop payment reports into the game's purchase contents, using the
 * replacements and known purchases held in the configuration. PreparePurchaseContents drives the
 * work: for each item it looks for a known purchase, then takes the first replacement whose
 * Matches accepts the id and lets Substitute build the new id. The default locale table and the
 * text form of a purchase record stand apart from this path.
 */
#include "shared/configs/live/offers/xsolla_web_data.h"

#include <algorithm>

#include <fmt/format.h>

#include "shared/framework/core/logger.h"
#include "shared/framework/versioning/number_text.h"

namespace tamrows::configs {

// The client falls back to the first entry, so putting another language ahead of English changes
// the fallback from en-US.
std::vector<XSollaWebData::XsollaLocale> XSollaWebData::DefaultLocales() {
    using L = SystemLanguage;
    return {{L::English, "en-US"},    {L::Chinese, "zh-CN"},    {L::Russian, "ru-RU"},
            {L::ChineseTraditional, "zh-TW"}, {L::French, "fr-FR"}, {L::German, "de-DE"},
            {L::Turkish, "tr-TR"},    {L::Spanish, "es-ES"},    {L::Portuguese, "pt-BR"},
            {L::Italian, "it-IT"},    {L::Korean, "ko-KR"},     {L::Japanese, "ja-JP"}};
}

}  // namespace tamrows::configs

namespace tamrows::configs {

namespace {

constexpr std::string_view kGamePackagePrefix = "tamrows.";

std::string_view TrimWhiteSpace(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // A non-blank character exists here, so the search from the end succeeds too; " ab " gives
    // first 1, last 2 and length 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsPrefixPattern(std::string_view pattern) { return !pattern.empty() && pattern.back() == '*'; }

std::string ContentOf(std::int32_t count, std::string_view id) { return std::to_string(count) + "_" + std::string(id); }

}  // namespace

bool XSollaWebData::XSollaReplacement::Matches(std::string_view itemId) const {
    std::string_view pattern = replacePurchaseItem;
    if (!IsPrefixPattern(pattern)) return TrimWhiteSpace(pattern) == itemId;
    while (!pattern.empty() && pattern.back() == '*') pattern.remove_suffix(1);
    // A lone "*" has shrunk to an empty prefix by now, which every id starts with, so such an
    // entry catches whatever the replacements listed before it left.
    return itemId.starts_with(pattern);
}

std::string XSollaWebData::XSollaReplacement::Substitute(std::string_view itemId) const {
    if (!Matches(itemId)) return std::string(itemId);
    if (!IsPrefixPattern(replacePurchaseItem)) return withSubstituteItem;
    // With several trailing stars a matching id can be shorter than the pattern: cut at most the id.
    const std::size_t cut = std::min(replacePurchaseItem.size() - 1, itemId.size());
    // With "gold_*" and "coins_", the id "gold_100" loses 5 characters and becomes "coins_100".
    return withSubstituteItem + std::string(itemId.substr(cut));
}

std::vector<std::string> XSollaWebData::PreparePurchaseContents(const std::vector<PurchaseItem>& items, bool log,
                                                                XsollaPurchase& purchase) const {
    std::vector<std::string> contents;
    const XsollaPurchase* known = nullptr;
    std::string gameId;
    for (const PurchaseItem& item : items) {
        const std::string& itemId = item.first;
        const std::int32_t count = item.second;
        // The lookup uses the id as the shop sent it and runs before any replacement, so an item
        // dropped below can still decide the purchase record.
        for (const XsollaPurchase& entry : xsollaPurchases) {
            if (entry.xsollaId == itemId) {
                known = &entry;
                break;
            }
        }
        if (itemId.starts_with(kGamePackagePrefix)) gameId = itemId;
        const auto replacement = std::find_if(replacements.begin(), replacements.end(),
                                              [&itemId](const XSollaReplacement& entry) { return entry.Matches(itemId); });
        if (replacement == replacements.end()) {
            contents.push_back(ContentOf(count, itemId));
            continue;
        }
        // This check comes before Substitute, so a prefix pattern with a blank substitute drops
        // the item instead of leaving its bare suffix.
        if (korv::IsNullOrWhiteSpace(std::string_view(replacement->withSubstituteItem))) {
            if (log) korv::Logger::Current().Log("[XSolla] Substitution for " + itemId + " is empty, skipping");
            continue;
        }
        const std::string substituted = replacement->Substitute(itemId);
        if (log) korv::Logger::Current().Log("[XSolla] Substituted " + itemId + " with " + substituted);
        contents.push_back(ContentOf(count, substituted));
    }
    // With neither a known purchase nor a "tamrows." id, both ids are empty strings, not absent.
    purchase = known != nullptr ? *known : XsollaPurchase{gameId, gameId, 0};
    return contents;
}

}  // namespace tamrows::configs

namespace tamrows {

std::string ToString(const XsollaPurchase& purchase) {
    return fmt::format("{0}: {1}, {2}: {3}, {4}: {5}", "xsollaId", purchase.xsollaId.value_or(std::string()), "packageId",
                       purchase.packageId.value_or(std::string()), "basePriceCents", purchase.basePriceCents);
}

}  // namespace tamrows
