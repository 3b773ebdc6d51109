#include "client/features/commerce/payments/iso_code_table.h"

#include <gtest/gtest.h>

#include <string>

namespace tamrows::client {
namespace {

engine::purchase::Product PricedProduct(std::string text, engine::purchase::Decimal decimal = {}, std::string iso = {}) {
    engine::purchase::Product product;
    product.metadata.localizedPriceString = std::move(text);
    product.metadata.localizedPrice = decimal;
    product.metadata.isoCurrencyCode = std::move(iso);
    return product;
}

// Installs a culture for the test and puts the invariant one back.
class IsoCodeTableTest : public ::testing::Test {
protected:
    void UseCulture(std::string decimal, std::string group) {
        NumberCulture::InstalledUi() = NumberCulture{std::move(decimal), std::move(group)};
        NumberCulture::Current() = NumberCulture::InstalledUi();
    }
    void TearDown() override {
        NumberCulture::InstalledUi() = NumberCulture();
        NumberCulture::Current() = NumberCulture();
    }
};

struct PriceCase {
    const char* text;
    const char* decimal;  // the culture's decimal separator
    const char* group;
    float price;
    const char* currency;
};

TEST_F(IsoCodeTableTest, PriceTextsWithoutADecimalPriceReadInTheInstalledCulture) {
    const PriceCase cases[] = {
        // A rouble price grouped with a blank, in a decimal-comma culture.
        {"1 299,00 \u20BD", ",", "\u00A0", 1299.0f, "RUB"},
        // Stores group with a no-break space; the symbol is still the rouble sign.
        {"1\u00A0299,00\u00A0\u20BD", ",", "\u00A0", 1299.0f, "RUB"},
        // The two-character symbol of the real.
        {"R$ 5,90", ",", ".", 5.9f, "BRL"},
        {"$4.99", ".", ",", 4.99f, "USD"},
        // The invariant culture reads a comma as a group separator.
        {"1,299.00 kr", ".", ",", 1299.0f, "NOK"},
        // A symbol outside the table is sent as it stands.
        {"CA$ 12.50", ".", ",", 12.5f, "UNK(CA$)"},
        // A single-digit price still reads as its digit.
        {"5 \u20AC", ".", ",", 5.0f, "EUR"},
        // Nothing to read: price 0, and an empty symbol.
        {"", ".", ",", 0.0f, "UNK()"},
        {"1299", ".", ",", 1299.0f, "UNK()"},
        // Two decimal separators do not read as one number.
        {"1.2.3 $", ".", ",", 0.0f, "USD"},
    };
    for (const PriceCase& c : cases) {
        UseCulture(c.decimal, c.group);
        const engine::purchase::Product product = PricedProduct(c.text);
        EXPECT_FLOAT_EQ(ISOCodeTable::GetPrice(product), c.price) << c.text;
        EXPECT_EQ(ISOCodeTable::GetCurrencyCode(product), c.currency) << c.text;
    }
}

TEST_F(IsoCodeTableTest, ADecimalPriceWinsOverTheText) {
    UseCulture(",", ".");
    const engine::purchase::Product product = PricedProduct("whatever 9", {1999, 2}, "EUR");
    EXPECT_FLOAT_EQ(ISOCodeTable::GetPrice(product), 19.99f);
    EXPECT_EQ(ISOCodeTable::GetCurrencyCode(product), "EUR");
}

TEST_F(IsoCodeTableTest, SymbolsMapThroughTheTableTrimmed) {
    EXPECT_EQ(ISOCodeTable::Codes().size(), 26u);
    EXPECT_EQ(ISOCodeTable::GetISOCode(" zł "), "PLN");
    EXPECT_EQ(ISOCodeTable::GetISOCode("\uFFE5"), "JPY");
    EXPECT_EQ(ISOCodeTable::GetISOCode("\u043B\u0432"), "BGN");
    EXPECT_EQ(ISOCodeTable::GetISOCode("kr."), "DKK");
    EXPECT_EQ(ISOCodeTable::GetISOCode("CA$"), "UNK(CA$)");
    EXPECT_EQ(ISOCodeTable::GetISOCode("  "), "UNK(  )");
}

TEST_F(IsoCodeTableTest, NumbersAreWrittenInTheCurrentCulture) {
    UseCulture(",", "\u00A0");
    EXPECT_EQ(NumberCulture::Current().Format(9.98f, 2, false), "9,98");
    EXPECT_EQ(NumberCulture::Current().Format(10.0, 2, false), "10");
    EXPECT_EQ(NumberCulture::Current().Format(4.5, 2, true), "4,50");
    EXPECT_EQ(NumberCulture::Current().Format(0.005, 2, true), "0,01");
}

}  // namespace
}  // namespace tamrows::client
