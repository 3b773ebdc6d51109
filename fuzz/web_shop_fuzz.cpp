// Feeds arbitrary texts to the two decoders of outside text in the ads and web-shop settings. The
// first line is a memory band text: it parses to a band or fails with the range error, nothing
// else. The other lines build a web-shop setting and a payment: "R<pattern>\t<substitute>" adds a
// replacement, "P<shop id>\t<package>" a known shop item, any other line "<item id>\t<count>" a
// bought item. The purchase contents keep at most one entry per item, each "<count>_<id>", and
// the purchase record is always set; a replacement's rename never fails, whatever its stars.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/configs/live/offers/ads_config.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/framework/versioning/version_errors.h"

namespace {

using tamrows::configs::AdDeviceFilter;
using tamrows::configs::XSollaWebData;

void Check(bool condition) {
    if (!condition) std::abort();
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

void CheckMemRange(std::string_view text) {
    try {
        const tamrows::IntRange range = AdDeviceFilter::ParseMemRange(text);
        if (text.find('-', 1) == std::string_view::npos) Check(range.max == 2147483647);
    } catch (const korv::FormatException& error) {
        Check(std::string_view(error.what()).starts_with("Invalid range value: "));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool silenced = (korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>()), true);
    (void)silenced;
    const std::vector<std::string_view> lines = Split(std::string_view(reinterpret_cast<const char*>(data), size), '\n');
    CheckMemRange(lines.front());

    XSollaWebData shop;
    std::vector<XSollaWebData::PurchaseItem> items;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = Split(lines[i], '\t');
        const std::string_view head = fields[0];
        const std::string_view second = fields.size() > 1 ? fields[1] : std::string_view();
        if (head.starts_with("R")) {
            shop.replacements.push_back({std::string(head.substr(1)), std::string(second)});
        } else if (head.starts_with("P")) {
            shop.xsollaPurchases.push_back({std::string(head.substr(1)), std::string(second), static_cast<std::int32_t>(i)});
        } else {
            items.emplace_back(std::string(head), static_cast<std::int32_t>(std::strtol(std::string(second).c_str(), nullptr, 10)));
        }
    }
    for (const auto& replacement : shop.replacements) {
        for (const auto& [id, count] : items) {
            const std::string renamed = replacement.Substitute(id);
            if (!replacement.Matches(id)) Check(renamed == id);
        }
    }
    tamrows::XsollaPurchase purchase;
    const std::vector<std::string> contents = shop.PreparePurchaseContents(items, (size & 1) != 0, purchase);
    Check(contents.size() <= items.size());
    for (const std::string& entry : contents) Check(entry.find('_') != std::string::npos);
    Check(purchase.xsollaId.has_value() && purchase.packageId.has_value());
    Check(!tamrows::ToString(purchase).empty());
    return 0;
}
