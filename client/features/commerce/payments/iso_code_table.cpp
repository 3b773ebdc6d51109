/*
 * Turns a store product's price into a number and a currency code. Both lookups use the store's
 * structured metadata when its digits are nonzero and otherwise read the localized price text, so
 * the two results come from the same source. On the text path the number is cut out and parsed
 * with the InstalledUi separators, while the currency symbol is cut out separately and looked up
 * in a fixed table.
 */
#include "client/features/commerce/payments/iso_code_table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

bool IsoTableDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the blank starting at `at` (ASCII white space, and the no-break, figure, thin and
// narrow no-break spaces stores put into grouped numbers), 0 for none.
std::size_t IsoTableBlankAt(std::string_view text, std::size_t at) {
    // Plain char may be signed, and then a byte such as 0xC2 would never compare equal.
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') return 1;
    if (c == 0xC2 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0xA0) return 2;
    if (c == 0xE2 && at + 2 < text.size() && static_cast<unsigned char>(text[at + 1]) == 0x80) {
        const unsigned char last = static_cast<unsigned char>(text[at + 2]);
        if (last == 0x87 || last == 0x89 || last == 0xAF) return 3;
    }
    return 0;
}

std::string IsoTableWithoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Advances by the blank's whole length, so no stray byte of a multi-byte space is left in
        // the output.
        if (const std::size_t blank = IsoTableBlankAt(text, i)) {
            i += blank;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

// Returns a view into the caller's text; a text of blanks alone gives an empty view.
std::string_view IsoTableTrimmed(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t blank = IsoTableBlankAt(text, begin);
        if (blank == 0) break;
        begin += blank;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // A blank ends here when one starts one, two or three bytes back and reaches the end.
        std::size_t found = 0;
        for (std::size_t length = 1; length <= 3 && length <= end - begin; ++length) {
            // Cutting the text at end makes a candidate count only if it finishes exactly there.
            // For a trailing C2 A0, length 1 sees a lone A0 and fails, and length 2 matches.
            if (IsoTableBlankAt(text.substr(0, end), end - length) == length) found = length;
        }
        if (found == 0) break;
        end -= found;
    }
    return text.substr(begin, end - begin);
}

// The price's number as the pattern "([0-9]+).*[0-9]" finds it: from the first digit of the first
// line holding two digits to that line's last digit. A text with a single digit gives that digit
// (the pattern would give nothing, and the price would read as 0).
std::string_view IsoTablePriceNumber(std::string_view text) {
    // "USD1,299.00" gives "1,299.00": separators between the first and last digit stay in for the
    // parser. GetPrice has already removed line feeds, so its text is a single line here.
    std::size_t lineStart = 0;
    std::string_view single;
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::size_t first = std::string_view::npos, last = std::string_view::npos;
        for (std::size_t i = lineStart; i < lineEnd; ++i) {
            if (!IsoTableDigit(text[i])) continue;
            if (first == std::string_view::npos) first = i;
            last = i;
        }
        if (first != std::string_view::npos && last > first) return text.substr(first, last - first + 1);
        // Kept only as a fallback, since a later line may still hold two digits.
        if (first != std::string_view::npos && single.empty()) single = text.substr(first, 1);
        lineStart = lineEnd + 1;
    }
    return single;
}

// Digits 1299 with scale 2 give 12.99. The division runs in double and narrows to float once, at
// the end.
float IsoTableDecimalValue(const engine::purchase::Decimal& value) {
    double result = static_cast<double>(value.digits);
    for (int i = 0; i < value.scale; ++i) result /= 10;
    return static_cast<float>(result);
}

// Sets blank to the length of a blank at this position, or 0, so the caller can step over a
// multi-byte space in one go.
bool IsoTableSymbolByte(std::string_view text, std::size_t at, std::size_t& blank) {
    blank = IsoTableBlankAt(text, at);
    if (blank != 0) return false;
    const char c = text[at];
    return !IsoTableDigit(c) && c != '.' && c != ',';
}

}  // namespace

NumberCulture& NumberCulture::Current() {
    static NumberCulture culture;
    return culture;
}

// A separate object from Current(), so changing the separators of one leaves the other as it was.
// GetPrice parses with this one.
NumberCulture& NumberCulture::InstalledUi() {
    static NumberCulture culture;
    return culture;
}

std::string NumberCulture::Format(double value, int fractionDigits, bool keepZeros) const {
    double scale = 1;
    for (int i = 0; i < fractionDigits; ++i) scale *= 10;
    const bool negative = value < 0;
    // No number to show.
    if (!std::isfinite(value)) return "-";
    // Beyond what counts in whole hundredths: the whole part alone.
    if (std::fabs(value) * scale >= 9e18) {
        // The largest double has 309 digits before the point, so the sign and terminator fit too.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", value);
        return whole;
    }
    // Rounded half away from zero, as number formats round.
    const auto scaled = static_cast<std::uint64_t>(std::llround(std::fabs(value) * scale));
    // Splits the scaled integer: 3.5 with two digits is 350, which gives "3" and "50".
    const std::uint64_t factor = static_cast<std::uint64_t>(scale);
    std::string text = std::to_string(scaled / factor);
    std::string fraction = std::to_string(scaled % factor);
    // Restores the leading zeros lost by the remainder: 3.05 leaves 5, which must become "05" or
    // it would read as 3.5.
    fraction.insert(0, static_cast<std::size_t>(fractionDigits) - std::min<std::size_t>(fraction.size(), fractionDigits), '0');
    if (fractionDigits == 0) fraction.clear();
    // 3.50 becomes "3.5"; for 5.00 nothing remains, and the separator is left out as well.
    if (!keepZeros) {
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    }
    if (!fraction.empty()) text += decimalSeparator + fraction;
    // A negative value that rounds to zero, such as -0.001 with two digits, shows as "0" without a
    // minus.
    if (negative && scaled != 0) text.insert(0, "-");
    return text;
}

// Rewrites the text with '.' as decimal point and no grouping, then converts it: with ',' as
// decimal and '.' as group separator, "1.234,50" becomes "1234.50". On false, value is left
// untouched.
bool NumberCulture::Parse(std::string_view text, float& value) const {
    std::string digits;
    bool inFraction = false, any = false;
    for (std::size_t i = 0; i < text.size();) {
        // The decimal separator is tested before the group separator, so it wins if both are the
        // same. After it, only digits are accepted.
        if (IsoTableDigit(text[i])) {
            digits.push_back(text[i++]);
            any = true;
        } else if (!inFraction && !decimalSeparator.empty() && text.substr(i).starts_with(decimalSeparator)) {
            digits.push_back('.');
            inFraction = true;
            i += decimalSeparator.size();
        } else if (!inFraction && !groupSeparator.empty() && text.substr(i).starts_with(groupSeparator)) {
            i += groupSeparator.size();
        } else {
            return false;
        }
    }
    if (!any) return false;
    const double read = std::strtod(digits.c_str(), nullptr);
    // Beyond the float range there is no price to give.
    if (!(read <= std::numeric_limits<float>::max())) return false;
    value = static_cast<float>(read);
    return true;
}

// Keys match byte for byte, so the ordinary and the full-width yen sign are different entries with
// different codes. Some codes map to themselves, for texts that print the code in place of a
// symbol.
const std::map<std::string, std::string, std::less<>>& ISOCodeTable::Codes() {
    static const std::map<std::string, std::string, std::less<>> codes = {
        {"$", "USD"},   {"€", "EUR"},   {"₽", "RUB"},   {"zł", "PLN"},  {"¥", "CNY"},   {"£", "GBP"},   {"R$", "BRL"},
        {"CHF", "CHF"}, {"￥", "JPY"},  {"₺", "TRY"},   {"kr.", "DKK"}, {"kr", "NOK"},  {"din", "RSD"}, {"RSD", "RSD"},
        {"₴", "UAH"},   {"Kč", "CZK"},  {"฿", "THB"},   {"SAR", "SAR"}, {"₡", "CRC"},   {"R", "ZAR"},   {"EUR", "EUR"},
        {"Rp", "IDR"},  {"Ft", "HUF"},  {"USD", "USD"}, {"₦", "NGN"},   {"лв", "BGN"},
    };
    return codes;
}

float ISOCodeTable::GetPrice(const engine::purchase::Product& product) {
    const engine::purchase::ProductMetadata& metadata = product.metadata;
    // Zero digits count as no structured price, so a price of zero also goes through the text.
    if (metadata.localizedPrice.digits != 0) return IsoTableDecimalValue(metadata.localizedPrice);
    // Spaces used for grouping must go before parsing: "1 234,50" becomes "1234,50".
    const std::string text = IsoTableWithoutBlanks(metadata.localizedPriceString);
    const std::string_view number = IsoTablePriceNumber(text);
    float value = 0;
    if (NumberCulture::InstalledUi().Parse(number, value)) return value;
    korv::Logger::Current().LogWarning("Problem with parse price " + std::string(number));
    // Callers get 0 both for an unreadable text and for a price that really is zero.
    return 0;
}

std::string ISOCodeTable::GetCurrencyCode(const engine::purchase::Product& product) {
    const engine::purchase::ProductMetadata& metadata = product.metadata;
    if (metadata.localizedPrice.digits != 0) return metadata.isoCurrencyCode;
    const std::string_view text = metadata.localizedPriceString;
    // Skips digits, separators and blanks up to the symbol, then takes the unbroken run: "1 299,00
    // zł" gives "zł", and "R$ 5" gives "R$".
    std::size_t begin = 0, blank = 0;
    while (begin < text.size() && !IsoTableSymbolByte(text, begin, blank)) begin += blank != 0 ? blank : 1;
    std::size_t end = begin;
    while (end < text.size() && IsoTableSymbolByte(text, end, blank)) ++end;
    // A text without a symbol passes an empty view, and the result is "UNK()".
    return GetISOCode(text.substr(begin, end - begin));
}

std::string ISOCodeTable::GetISOCode(std::string_view symbol) {
    const std::string_view trimmed = IsoTableTrimmed(symbol);
    if (!trimmed.empty()) {
        const auto& codes = Codes();
        // The whole symbol must match, so "R$" finds BRL and not the entry for "R". The map's
        // transparent comparison takes the view without building a string.
        if (const auto found = codes.find(trimmed); found != codes.end()) return found->second;
    }
    // Keeps the symbol as it was passed in, blanks included, so the unknown text can be seen in
    // the result.
    return "UNK(" + std::string(symbol) + ")";
}

}  // namespace tamrows::client
