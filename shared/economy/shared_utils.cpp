/*
 * Counts, prices and names item stacks, draws random numbers, and formats texts and times. The
 * stack functions switch on the stack's type and take their data from the loaded configs, the
 * economy balance or, for expedition items, the installed stack handler. Draws without a generator
 * argument come from RNG::AsyncRandom, so adding, removing or reordering one shifts the results of
 * those after it. The two distribution functions draw nothing themselves and work on random inputs
 * passed by the caller.
 */
#include "shared/economy/shared_utils.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>

#include <fmt/format.h>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/prerequisites_exception.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/random.h"
#include "shared/framework/core/system_errors.h"
#include "shared/economy/economy_balance.h"
#include "shared/economy/detail/time_format.h"
#include "shared/economy/inventory.h"
#include "shared/economy/inventory_stack_handler.h"
#include "shared/profile/rng.h"

namespace tamrows {

using configs::ItemStack;
using configs::StackType;

namespace {

// The single-precision quotient or product rounded up, as the price rule asks.
std::int32_t CeilToInt(float value) { return korv::TruncToInt32(std::ceil(static_cast<double>(value))); }

// Falls back to the given text both when no config has the id and when the config's name is empty.
std::string ConfigName(korv::ItemId id, const char* missing) {
    const auto config = configs::GameData::Get<configs::GameItem>(id, false);
    return config && !config->name().empty() ? config->name() : std::string(missing);
}

}  // namespace

std::int32_t SharedUtils::GetCurrentCount(const ItemStack& stack) { return Inventory::InstanceReadonly().Count(stack); }

// A result of 0 covers stacks that have no cash price, not just free ones: types without a case,
// an unknown energy type and a missing handler all end there.
std::int32_t SharedUtils::GetCashCost(const ItemStack& stack) {
    switch (stack.type) {
        case StackType::Currency: {
            const configs::CurrencyType type = stack.currencyType();
            // Leaves before the balance is asked for a conversion rate for this currency.
            if (type == configs::CurrencyType::WebTokens) return 0;
            const auto rate = static_cast<float>(IEconomyBalance::Current().cashToCurrencyConversion(type));
            // The rate is the amount one unit of cash buys, and any remainder costs a full unit:
            // 250 at a rate of 100 is 2.5 and costs 3.
            return CeilToInt(static_cast<float>(stack.amount) / rate);
        }
        case StackType::Item: {
            const auto item = configs::GameData::Get<configs::ItemData>(stack.ItemId(), true);
            // Rounds the total, not the unit price: 6 items at 0.25 come to 1.5 and cost 2, where
            // rounding each one would give 6.
            return CeilToInt(item->cashCost * static_cast<float>(stack.amount));
        }
        case StackType::Energy: {
            const IEnergyTypeConfig* config = IEconomyBalance::Current().GetEnergyType(stack.energyType());
            if (!config) return 0;
            return CeilToInt(static_cast<float>(stack.amount) / static_cast<float>(config->energyForCash()));
        }
        case StackType::ExpeditionItem: {
            // Priced by their node, which the handler installed for the kind sees.
            const IInventoryStackHandler* handler = Inventory::GetStackHandler(stack.type);
            return handler ? handler->GetCashCost(stack) : 0;
        }
        default:
            return 0;
    }
}

std::string SharedUtils::GetDebugName(const ItemStack& stack) {
    switch (stack.type) {
        case StackType::Nothing:
            return "Nothing";
        case StackType::Currency:
            return std::string(configs::ToString(stack.currencyType()));
        case StackType::Experience:
            return "Experience";
        case StackType::Item:
            return ConfigName(stack.ItemId(), "ITEM NOT FOUND");
        case StackType::DropTable:
        case StackType::Special:
        case StackType::Relation:
        case StackType::PackageItem:
        case StackType::Fake:
            return ConfigName(stack.ItemId(), "SPECIAL NOT FOUND");
        // Normal energy is named plainly, and other types add their own name in brackets so that
        // they can be told apart.
        case StackType::Energy:
            return stack.energyType() == configs::EnergyType::Normal
                       ? std::string("Energy")
                       : "Energy (" + std::string(configs::ToString(stack.energyType())) + ")";
        case StackType::ItemChance: {
            const auto item = stack.item();
            // Ends with the per mille sign, which stands alone when the stack has no item.
            return (item ? item->name() : std::string()) + "\u2030";
        }
        case StackType::ExpeditionItem: {
            const IInventoryStackHandler* handler = Inventory::GetStackHandler(stack.type);
            // Two things can be absent, the handler and the name it returns; both lead to the
            // fixed text.
            auto name = handler ? handler->GetDebugName(stack) : std::nullopt;
            return name ? *name : std::string("Expedition Item");
        }
        case StackType::TamrowerPoints:
            return "Tamrower Points";
        default:
            return std::string(configs::ToString(stack.type));
    }
}

std::int32_t SharedUtils::FloatToIntRandom(float amount) {
    const float whole = std::floor(amount);
    const double fraction = static_cast<double>(amount - whole);
    std::int32_t result = korv::TruncToInt32(whole);
    // A whole amount draws nothing, so the draws that follow keep their place in the request.
    if (fraction > 0.0 && RNG::AsyncRandom().NextDouble() < fraction) result = korv::WrapAdd(result, 1);
    return result;
}

// The upper bound is raised by one so that max itself can be drawn: the range 1 to 3 asks for
// Next(1, 4).
std::int32_t SharedUtils::Random(IntRange range) { return RNG::AsyncRandom().Next(range.min, korv::WrapAdd(range.max, 1)); }

float SharedUtils::Random(FloatRange range) {
    return range.min + (range.max - range.min) * static_cast<float>(RNG::AsyncRandom().NextDouble());
}

float SharedUtils::NextFloat(korv::Random& random) { return static_cast<float>(random.NextDouble()); }

std::int32_t SharedUtils::NextIndex(std::int32_t count) { return RNG::AsyncRandom().Next(count); }

// Box-Muller transform: rng1 sets the distance from the mean and rng2 the direction. Half a turn
// is enough, because the cosine already covers 1 to -1 over it. rng1 must not exceed 1, or the
// root is taken of a negative number. With rng1 0.5 the radius is about 1.177, so rng2 0 gives
// mean + 1.177 sigma and rng2 0.5 gives about the mean.
float SharedUtils::NormalDistribution(float mean, float sigma, float rng1, float rng2) {
    // Raises 0 to the smallest positive float, since log(0) would make the radius infinite.
    const float u = std::max(rng1, std::numeric_limits<float>::denorm_min());
    const float radius = std::sqrt(-2.0f * std::log(u));
    return mean + sigma * radius * std::cos(std::numbers::pi_v<float> * rng2);
}

// Approximates the binomial by a normal curve with the same mean and spread instead of running n
// trials. For n 100 and p 0.5 these are 50 and 5, so rng1 0.5 with rng2 0 gives about 55.9,
// rounded to 56. p must lie in 0 to 1 for the root to be real.
std::int32_t SharedUtils::BinomialDistribution(std::int32_t n, float p, float rng1, float rng2) {
    const float mean = static_cast<float>(n) * p;
    const float sigma = std::sqrt(static_cast<float>(n) * p * (1.0f - p));
    const std::int32_t value = korv::RoundToInt32(NormalDistribution(mean, sigma, rng1, rng2));
    // The curve has tails beyond the possible counts, so they are cut to 0 and n. std::clamp needs
    // ordered bounds, which max(n, 0) keeps for a negative n.
    return std::clamp(value, 0, std::max(n, 0));
}

float SharedUtils::Lerp(IntRange range, float t) {
    // t outside 0 to 1 stops at the ends: for the range 10 to 20, 0.25 gives 12.5 and 3 gives 20.
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    return static_cast<float>(range.min) + static_cast<float>(range.max - range.min) * clamped;
}

bool SharedUtils::ContainsMaybeOpenRange(IntRange range, std::int32_t value) {
    // A max of 0 means no upper limit, so {5, 0} accepts 5 and everything above, and {0, 0}
    // accepts every non-negative value, not just 0.
    return value >= range.min && (range.max == 0 || value <= range.max);
}

// std::popcount takes unsigned types only; a negative value counts its two's complement bits, so
// -1 gives 32.
std::int32_t SharedUtils::BitCount(std::int32_t v) { return std::popcount(static_cast<std::uint32_t>(v)); }

// Splits an identifier into words: "maxHealth_points" becomes "max Health Points". The first
// character keeps its case, and a run of capitals is split letter by letter, "HPBar" into "H P
// Bar".
std::string SharedUtils::Nicify(std::string_view text) {
    // The cast is needed because isalnum is undefined for negative char values, which non-ASCII
    // bytes can be.
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inside a word: the previous character is a word character too.
        const bool inWord = i > 0 && isWord(text[i - 1]) && isWord(c);
        if (inWord && std::isupper(static_cast<unsigned char>(c))) {
            result += ' ';
            result += c;
        } else if (inWord && c == '_' && i + 1 < text.size() && isWord(text[i + 1])) {
            result += ' ';
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
            // Skips the letter just written in upper case, which would otherwise be added a second
            // time.
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

std::string SharedUtils::ToStandardReadableString(std::chrono::sys_seconds dt, std::string_view format) {
    return detail::FormatDateTime(dt, format);
}

std::string SharedUtils::ToStandardReadableString(korv::Timestamp ts, std::string_view format) {
    if (ts.IsNull()) return "-";
    return detail::FormatDateTime(ts.ToDateTime(), format) + " UTC";
}

std::string SharedUtils::ToStandardReadableString(korv::Duration duration, std::string_view format) {
    return detail::FormatTimeSpan(duration.value, format);
}

void SharedUtils::ThrowIfNotAvailible(const IHasPrerequisites* prerequisites, const void* source) {
    (void)source;
    if (prerequisites == nullptr) return;
    // Fetched once, so the requirement tested is the same one the exception carries.
    const Requirement requirement = prerequisites->requirement();
    if (!requirement.met()) throw configs::PrerequisitesException(requirement);
}

std::string SharedUtils::ToStandardReadableDiffFromNow(korv::Timestamp ts) {
    if (ts.IsNull()) return "-";
    const korv::Duration d = korv::Timestamp::Now() - ts;
    if (d.value > 0) return ToStandardReadableString(d) + " ago";
    // A timestamp equal to now also lands here. The difference is negated so that the text shows a
    // positive duration after "in".
    return "in " + ToStandardReadableString(-d);
}

void SharedUtils::CheckWindow(std::size_t size, std::int32_t index, std::int32_t length) {
    // Negative values are refused before the casts; otherwise index -1 with length 1 would wrap to
    // a sum of 0 and pass. The sum of two non-negative Int32 values fits size_t even at 32 bits.
    // An empty window at the very end, such as index 5 and length 0 for size 5, is accepted.
    if (index < 0 || length < 0 || static_cast<std::size_t>(index) + static_cast<std::size_t>(length) > size) {
        throw korv::ArgumentOutOfRangeException("length", "Index and length must refer to a location within the array.");
    }
}

}  // namespace tamrows
