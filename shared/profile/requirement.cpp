/*
 * Decides at the moment of the call what still blocks the player and packs the answer as a kind, a
 * value and a target. Most factories pass through Get, which asks a stateless kind object for its
 * verdict; the others compare levels, counts or times themselves and return Closed, Limit or None.
 * Kinds read the current profile or the installed stack support, so the same call can answer
 * differently under another profile. The operators at the end combine, compare, order and hash
 * finished values without evaluating them again.
 */
#include "shared/profile/requirement.h"

#include <functional>

#include "shared/runtime/profile.h"
#include "shared/localization/lstring_values.h"
#include "shared/profile/inventory_facts.h"
#include "shared/profile/requirement_keys.h"
#include "shared/profile/stack_requirement_support.h"
#include "shared/profile/status.h"

namespace tamrows {
namespace {

// Without a current profile the level counts as 0, so each level requirement of 1 or more blocks.
std::int32_t PlayerLevel() {
    korv::Profile* profile = korv::Profile::current();
    return profile ? IInventoryFacts::Of(*profile).Level() : 0;
}

// Null without a current profile; callers must choose their own fallback.
const Status* CurrentStatus() {
    korv::Profile* profile = korv::Profile::current();
    return profile ? &profile->GetModule<Status>(true) : nullptr;
}

// Rank 0 sorts a met requirement ahead of the blocking kinds here, which rank 1 to 3.
class NoneRequirement final : public RequirementType {
public:
    bool IsRequired(std::int32_t, const RequirementTarget&) const override { return false; }
    std::int32_t typeOrder() const override { return 0; }
    korv::localization::LStringPtr ToLString(std::int32_t, const RequirementTarget&) const override {
        return nullptr;
    }
};

class LevelRequirement final : public RequirementType {
public:
    bool IsRequired(std::int32_t value, const RequirementTarget&) const override {
        // Values below 1 mean no level is demanded. With value 5, a level 4 player is blocked and
        // a level 5 player is not.
        return value >= 1 && PlayerLevel() < value;
    }
    std::int32_t typeOrder() const override { return 2; }
    korv::localization::LStringPtr ToLString(std::int32_t value, const RequirementTarget&) const override {
        return RequirementKeys::RequirementLevel[value];
    }
};

// Always blocks, forever; explained by its name when it has one.
class BlockingRequirement final : public RequirementType {
public:
    explicit BlockingRequirement(const korv::localization::Lkey<>* name) : name_(name) {}
    bool IsRequired(std::int32_t, const RequirementTarget&) const override { return true; }
    std::int32_t typeOrder() const override { return 3; }
    korv::localization::LStringPtr ToLString(std::int32_t, const RequirementTarget& target) const override {
        // The key is copied on each call, so the caller owns its text and the shared key stays
        // untouched.
        if (name_) return std::make_shared<korv::localization::Lkey<>>(*name_);
        // A fixed requirement carries its own text.
        if (const auto text = target.Shared<korv::localization::LString>()) {
            return std::const_pointer_cast<korv::localization::LString>(text);
        }
        return nullptr;
    }
    // operator& relies on this to let a permanent block win over one that can lift.
    bool IsForever() const override { return true; }

private:
    const korv::localization::Lkey<>* name_;
};

// Keeps the default rank 1, so time blocks sort before level blocks, and among themselves by
// timestamp value.
class TimeRequirement final : public RequirementType {
public:
    bool IsRequired(std::int32_t value, const RequirementTarget&) const override {
        return !korv::Timestamp(value).Passed();
    }
    korv::localization::LStringPtr ToLString(std::int32_t, const RequirementTarget&) const override {
        return nullptr;
    }
};

class PlatformRequirement final : public RequirementType {
public:
    bool IsRequired(std::int32_t value, const RequirementTarget&) const override {
        // -1 accepts every store, even when no profile is current.
        if (value == -1) return false;
        const Status* status = CurrentStatus();
        const std::int32_t store = status ? static_cast<std::int32_t>(status->pstore) : 0;
        // One shared bit is enough. A value of 6 accepts store 4 (6 & 4 = 4) and blocks store 1 (6
        // & 1 = 0); without a profile the store is 0 and this test always blocks.
        return (value & store) == 0;
    }
    // The level text filled with the store bits, as the only key the kind has.
    korv::localization::LStringPtr ToLString(std::int32_t value, const RequirementTarget&) const override {
        return RequirementKeys::RequirementLevel[value];
    }
};

// Blocks while the player already holds at least the amount of the target stack's kind.
class ItemStackRequirement final : public RequirementType {
public:
    bool IsRequired(std::int32_t, const RequirementTarget& target) const override {
        const IStackRequirementSupport* support = IStackRequirementSupport::Current();
        // With no support installed the kind never blocks, since holdings cannot be counted.
        return support && support->HeldAtLeast(target);
    }
    korv::localization::LStringPtr ToLString(std::int32_t, const RequirementTarget& target) const override {
        const IStackRequirementSupport* support = IStackRequirementSupport::Current();
        return support ? support->StackName(target) : nullptr;
    }
};

// The function-local static is built on first use, so installing support does not depend on the
// initialisation order of other files.
std::shared_ptr<const IStackRequirementSupport>& InstalledStackSupport() {
    static std::shared_ptr<const IStackRequirementSupport> support;
    return support;
}

const NoneRequirement kNone;
const LevelRequirement kLevel;
// Limit, Fixed and TimeOut share one class but must stay separate objects, because kinds are told
// apart by address.
const BlockingRequirement kLimit(&RequirementKeys::Limit);
const TimeRequirement kTimestamp;
const BlockingRequirement kFixed(nullptr);
const PlatformRequirement kPlatform;
const BlockingRequirement kTimeOut(&RequirementKeys::TimeOut);
const ItemStackRequirement kItemsBelow;

}  // namespace

const RequirementType& RequirementType::None = kNone;
const RequirementType& RequirementType::Level = kLevel;
const RequirementType& RequirementType::Limit = kLimit;
const RequirementType& RequirementType::Timestamp = kTimestamp;
const RequirementType& RequirementType::Fixed = kFixed;
const RequirementType& RequirementType::Platform = kPlatform;
const RequirementType& RequirementType::TimeOut = kTimeOut;
const RequirementType& RequirementType::ItemsBelow = kItemsBelow;

void IStackRequirementSupport::SetCurrent(std::shared_ptr<const IStackRequirementSupport> support) {
    InstalledStackSupport() = std::move(support);
}

// The pointer does not own the support; it may dangle once SetCurrent installs another.
const IStackRequirementSupport* IStackRequirementSupport::Current() { return InstalledStackSupport().get(); }

Requirement Requirement::Get(const RequirementType& type, std::int32_t value, RequirementTarget target) {
    // The target is moved only after IsRequired has read it.
    return type.IsRequired(value, target) ? Requirement(type, value, std::move(target)) : None();
}

Requirement Requirement::MaybeLimit(std::int32_t current, std::int32_t limit) {
    return limit >= 1 && current >= limit ? Limit() : None();
}

Requirement Requirement::Level(std::int32_t level) { return Get(RequirementType::Level, level); }

Requirement Requirement::MaxLevel(std::int32_t level) {
    return level != 0 && level < PlayerLevel() ? Closed() : None();
}

Requirement Requirement::Time(korv::Timestamp time) { return Get(RequirementType::Timestamp, time.value); }

Requirement Requirement::TimeAfterInstall(korv::Duration time) {
    if (time.value == 0) return None();
    const Status* status = CurrentStatus();
    const korv::Timestamp created = status ? status->created : korv::Timestamp::Null;
    return Time(created + time);
}

Requirement Requirement::TimeAfterInstall(korv::Duration min, korv::Duration max) {
    // The lower bound goes first, so a player who is too early gets a timestamp to wait for
    // instead of Closed.
    Requirement first = TimeAfterInstall(min);
    if (!first.met()) return first;
    const Status* status = CurrentStatus();
    const korv::Timestamp created = status ? status->created : korv::Timestamp::Null;
    // A zero max leaves the window open-ended. The comparison is strict: if created + max is 1500,
    // the window is still open at 1500 and closed at 1501.
    return max.value != 0 && (created + max).value < korv::Timestamp::Now().value ? Closed() : None();
}

Requirement Requirement::TimeBefore(korv::Timestamp time) {
    return time == korv::Timestamp::Null || !time.Passed() ? None() : Closed();
}

Requirement Requirement::Fixed(korv::localization::LStringPtr text) {
    // A null text gives an empty target; the requirement still blocks but has no explanation.
    return Requirement(RequirementType::Fixed, 0, RequirementTarget::Of(std::move(text)));
}

Requirement Requirement::Platform(PlatformStore store) {
    return Get(RequirementType::Platform, static_cast<std::int32_t>(store));
}

korv::Timestamp Requirement::timestamp() const noexcept {
    return &type() == &RequirementType::Timestamp ? korv::Timestamp(value) : korv::Timestamp::Never;
}

// When both block, a is reported unless b is permanent: Level & Closed gives Closed, while Limit &
// Level stays Limit.
Requirement operator&(const Requirement& a, const Requirement& b) { return a.met() || b.IsForever() ? b : a; }

// If neither is met, b is the block that gets reported, so the order of operands matters.
Requirement operator|(const Requirement& a, const Requirement& b) { return a.met() ? a : b; }

bool operator==(const Requirement& a, const Requirement& b) {
    return &a.type() == &b.type() && a.value == b.value && a.target == b.target;
}

// Targets and kinds of equal rank are not told apart: Limit and Closed both have rank 3 and value
// 0, so CompareTo gives 0 although == is false.
bool operator<(const Requirement& a, const Requirement& b) noexcept {
    const std::int32_t orderA = a.type().typeOrder();
    const std::int32_t orderB = b.type().typeOrder();
    return orderA < orderB || (orderA == orderB && a.value < b.value);
}

std::int32_t Requirement::CompareTo(const Requirement& other) const noexcept {
    if (*this < other) return -1;
    if (other < *this) return 1;
    return 0;
}

std::size_t Requirement::GetHashCode() const {
    // Hashing the kind's address matches operator==, but the result holds only within one run of
    // the process.
    const std::size_t typeHash = std::hash<const void*>()(&type());
    const std::size_t targetHash = target.Hash();
    return (((typeHash * 397) ^ static_cast<std::size_t>(static_cast<std::uint32_t>(value))) * 397) ^ targetHash;
}

}  // namespace tamrows
