// Reads the bytes as a store's price text with no decimal price, under the invariant culture and
// under a decimal-comma one, as the price table reads prices for payments and analytics. Reading
// never throws; the price is a finite number of at least 0 that the current culture writes and
// reads back; the currency is a table code or "UNK(" + the symbol found + ")". With a decimal
// price the store's own figures win.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/features/commerce/payments/iso_code_table.h"
#include "fuzz/fuzz_check.h"

namespace {

bool IsTableCode(const std::string& code) {
    for (const auto& [symbol, iso] : tamrows::client::ISOCodeTable::Codes()) {
        if (iso == code) return true;
    }
    return false;
}

void ReadUnder(const std::string& text, const tamrows::client::NumberCulture& culture) {
    using tamrows::client::ISOCodeTable;
    using tamrows::client::NumberCulture;
    NumberCulture::InstalledUi() = culture;
    NumberCulture::Current() = culture;
    engine::purchase::Product product;
    product.metadata.localizedPriceString = text;

    const float price = ISOCodeTable::GetPrice(product);
    Check(std::isfinite(price) && price >= 0);
    float again = -1;
    Check(culture.Parse(culture.Format(price, 0, true), again));
    const std::string code = ISOCodeTable::GetCurrencyCode(product);
    Check(IsTableCode(code) || (code.rfind("UNK(", 0) == 0 && code.back() == ')'));
    Check(!ISOCodeTable::GetISOCode(text).empty());

    product.metadata.localizedPrice = {static_cast<std::int64_t>(text.size()) + 1, 2};
    product.metadata.isoCurrencyCode = "XTS";
    const float decimal = static_cast<float>(static_cast<double>(text.size() + 1) / 100.0);
    Check(std::fabs(ISOCodeTable::GetPrice(product) - decimal) <= decimal * 1e-6f);
    Check(ISOCodeTable::GetCurrencyCode(product) == "XTS");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadUnder(text, tamrows::client::NumberCulture{".", ","});
    ReadUnder(text, tamrows::client::NumberCulture{",", "\u00A0"});
    return 0;
}
