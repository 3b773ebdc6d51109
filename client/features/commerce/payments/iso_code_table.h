#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/purchase/purchase.h"

namespace tamrows::client {

// How the device writes numbers: the decimal and group separators (UTF-8 texts). Prices the store
// gives as text are read with the installed UI culture; prices shown are written with the current
// one. Both are the invariant culture ("." and ",") until the program installs the device's.
// Main thread.
struct NumberCulture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";

    static NumberCulture& Current();
    static NumberCulture& InstalledUi();
    // The value written with `fractionDigits` fraction digits, all of them kept ("0.00") or
    // trailing zeros dropped ("0.##"); "-" for a value that is not a number.
    std::string Format(double value, int fractionDigits, bool keepZeros) const;
    // Reads digits with group separators and at most one decimal separator (after the groups);
    // false for anything else.
    bool Parse(std::string_view text, float& value) const;
};

// Store prices as a number and an ISO currency code, from the product's metadata: its decimal
// price and ISO code when the store gives a decimal price, else read from the price text.
class ISOCodeTable {
public:
    // Currency symbol found in price texts to ISO code (26 entries).
    static const std::map<std::string, std::string, std::less<>>& Codes();

    // The decimal price when it is not 0; otherwise the first number of the price text with its
    // blanks removed ("([0-9]+).*[0-9]"), read with the installed UI culture; 0 (logging "Problem
    // with parse price " + the text) when it does not read.
    static float GetPrice(const engine::purchase::Product& product);
    // The metadata's ISO code when the decimal price is not 0; otherwise GetISOCode of the first
    // run of the price text that holds no digit, dot, comma or blank.
    static std::string GetCurrencyCode(const engine::purchase::Product& product);
    // The table's code of the trimmed symbol; "UNK(" + symbol + ")" for an empty or unknown one.
    static std::string GetISOCode(std::string_view symbol);
};

}  // namespace tamrows::client
