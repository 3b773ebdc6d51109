/*
 * Computes the reminders for absent players, makes promo codes, awards stage gifts and decides
 * whether a promotion campaign may start. Both code generators share DistinctCodes and differ only
 * in how a code is drawn. Conditions is the single source for a campaign's activation rules:
 * Requirement joins its results into one, ActiveNow tests that, and DumpActivationInfo reports
 * each result separately. The player's state comes from the current profile.
 */
#include "shared/configs/catalog/progression/return_bonuses.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include <openssl/rand.h>

#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/framework/core/random.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/profile.h"
#include "shared/economy/inventory.h"
#include "shared/economy/transaction_info.h"
#include "shared/economy/transaction_source.h"
#include "shared/profile/status.h"

namespace tamrows::configs {
namespace {

// Null when there is no current profile, so each caller must supply its own fallback.
const Status* CurrentStatus() {
    korv::Profile* profile = korv::Profile::current();
    return profile ? &profile->GetModule<Status>(true) : nullptr;
}

// The campaign's conditions in their order: store, level, account age, start, item absence, end,
// country.
std::array<tamrows::Requirement, 7> Conditions(const YandexPromoReturnBonusData& data) {
    // The position of each element matters: DumpActivationInfo pairs it with the label at the same
    // index, so a new or moved condition needs the same change there. Without a profile the
    // country is Unknown, which passes only if the list is empty or contains Unknown.
    const Status* status = CurrentStatus();
    const Country country = status ? status->loginCountry : Country::Unknown;
    const bool countryServed = data.countries.empty() ||
                               std::find(data.countries.begin(), data.countries.end(), country) != data.countries.end();
    return {tamrows::Requirement::Platform(data.store),
            tamrows::Requirement::Level(data.activateAfterLevel),
            tamrows::Requirement::TimeAfterInstall(data.minimalLifetime),
            tamrows::Requirement::Time(data.activeFrom),
            tamrows::Requirement::ItemsBelow(data.requireAbsenceOf),
            tamrows::Requirement::Condition(data.activeTo.IsNull() || data.activeTo > korv::Timestamp::Now()),
            tamrows::Requirement::Condition(countryServed)};
}

// The most distinct codes CodeLength symbols of the alphabet make.
constexpr std::int64_t kCodeSpace = [] {
    // 32 symbols in 6 places give 32^6 = 1,073,741,824 codes. The prefix adds none, since it is
    // the same for every code of a call.
    std::int64_t space = 1;
    for (std::int32_t i = 0; i < BaseReturnBonusData::CodeLength; ++i) space *= BaseReturnBonusData::CodeAlphabet.size();
    return space;
}();

// Distinct codes, in first-drawn order, each made by `draw`.
template <class Draw>
std::vector<std::string> DistinctCodes(std::int32_t count, Draw&& draw) {
    // Without this check a larger count would keep the loop below running forever, since no new
    // code would be left to find.
    if (count > kCodeSpace) {
        throw korv::ArgumentOutOfRangeException("count", "Cannot make " + std::to_string(count) + " distinct promo codes");
    }
    std::vector<std::string> codes;
    if (count < 1) return codes;
    std::unordered_set<std::string> seen;
    while (static_cast<std::int32_t>(codes.size()) < count) {
        std::string code = draw();
        // The set takes a copy first and the vector then takes the original; moving before the
        // insert would record an emptied string. A repeated code is dropped and drawn again.
        if (seen.insert(code).second) codes.push_back(std::move(code));
    }
    return codes;
}

}  // namespace

std::vector<korv::localization::IndexedKey> ComebackBonusData::NotificationSettings::KeysToLocalize() {
    std::vector<korv::localization::IndexedKey> keys;
    keys.reserve(notificationInfo.size());
    // Each key is built from the address of a text inside notificationInfo, so the vector must not
    // be resized while the keys are in use.
    for (std::size_t i = 0; i < notificationInfo.size(); ++i) keys.push_back({std::to_string(i), &notificationInfo[i].text});
    return keys;
}

std::vector<ComebackBonusData::Notification> ComebackBonusData::GetNotificationsData() const {
    const Status* status = CurrentStatus();
    const IComebackFacts* comeback = IComebackFacts::Current();
    const std::int32_t collected = comeback ? comeback->CollectedRewardsCount() : 0;
    const bool rewardsLeft = rewardEnabled && collected < comebackMaxRewards;
    // Read once, so every entry is measured against the same moment.
    const korv::Timestamp now = korv::Timestamp::Now();
    std::vector<Notification> result;
    for (const NotificationData& entry : notificationSettings.notificationInfo) {
        korv::Duration delay = entry.absenceDuration;
        if (entry.showOnce) {
            const korv::Timestamp due = (status ? status->created : korv::Timestamp{}) + entry.absenceDuration;
            // With an account created at 10:00 and a 24-hour absenceDuration, a call at 16:00
            // gives a delay of 18 hours. From 10:00 the next day the entry is skipped, including
            // at the exact due time.
            if (!(due > now)) continue;
            delay = due - now;
        }
        if (entry.checkRewards && !rewardsLeft) continue;
        result.push_back({entry.text, delay, pushIconName});
    }
    return result;
}

void BaseReturnBonusData::ReturnBonusStage::Award(const TransactionSource* source) const {
    const TransactionInfo info(source);
    for (const ItemStack& stack : gift) info.Award(Inventory::ExpandAward(stack, false, 1));
}

const TransactionSource* BaseReturnBonusData::awardSource() const { return &TransactionSource::ReturnBonusGift; }

std::string BaseReturnBonusData::RandomCode(korv::Random& random, const std::string& prefix) {
    std::string code = prefix;
    for (std::int32_t i = 0; i < CodeLength; ++i) {
        // Each symbol advances the caller's generator, so successive calls continue one sequence.
        code += CodeAlphabet[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(CodeAlphabet.size())))];
    }
    return code;
}

std::vector<std::string> BaseReturnBonusData::GenerateCodes(std::int32_t count, std::int32_t seed, const std::string& prefix) {
    // One generator serves every draw, repeated ones included. Seeding it inside the lambda would
    // produce the same code each time, and a count above 1 would never be reached.
    korv::Random random(seed);
    return DistinctCodes(count, [&] { return RandomCode(random, prefix); });
}

std::vector<std::string> BaseReturnBonusData::GenerateSecureCodes(std::int32_t count, const std::string& prefix) {
    static_assert(CodeAlphabet.size() == 32, "a random byte picks a symbol uniformly only from 32 (a divisor of 256)");
    return DistinctCodes(count, [&] {
        std::array<unsigned char, CodeLength> bytes{};
        // One call fills all the bytes of a code. A failure throws out of DistinctCodes, so the
        // caller gets no partial list.
        if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
            throw korv::InvalidOperationException("The cryptographic generator could not make a promo code");
        }
        std::string code = prefix;
        // Each symbol matches exactly 8 of the 256 byte values; byte 37, for example, gives index
        // 5, which is 'F'.
        for (const unsigned char byte : bytes) code += CodeAlphabet[byte % CodeAlphabet.size()];
        return code;
    });
}

// A disabled campaign returns early, without building its conditions.
bool YandexPromoReturnBonusData::ActiveNow() const { return enabled && Requirement().met(); }

const TransactionSource* YandexPromoReturnBonusData::awardSource() const { return &TransactionSource::YandexPromoGift; }

// The return type is written with its namespace because inside the class the plain name means this
// method.
tamrows::Requirement YandexPromoReturnBonusData::Requirement() const {
    const auto conditions = Conditions(*this);
    // The first condition seeds the conjunction, so the loop starts at 1.
    tamrows::Requirement combined = conditions.front();
    for (std::size_t i = 1; i < conditions.size(); ++i) combined = combined & conditions[i];
    return combined;
}

// Does not report `enabled`: a disabled campaign can show seven "True" lines while ActiveNow is
// false.
std::string YandexPromoReturnBonusData::DumpActivationInfo() const {
    static constexpr std::array<const char*, 7> kLabels = {"Platform: ",       "Level: ",         "Lifetime: ", "Active time from: ",
                                                          "Item absence: ",   "Active time to: ", "Country: "};
    const auto conditions = Conditions(*this);
    std::string text;
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (i > 0) text += '\n';
        text += kLabels[i];
        text += conditions[i].met() ? "True" : "False";
    }
    return text;
}

}  // namespace tamrows::configs
