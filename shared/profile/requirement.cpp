#include "shared/profile/requirement.h"

#include <functional>

#include "shared/framework/extended/profile.h"
#include "shared/profile/inventory_facts.h"
#include "shared/profile/status.h"

namespace tamrows {
namespace {

std::int32_t PlayerLevel() {
    korv::Profile* profile = korv::Profile::current();
    return profile ? IInventoryFacts::Of(*profile).Level() : 0;
}

const Status* CurrentStatus() {
    korv::Profile* profile = korv::Profile::current();
    return profile ? &profile->GetModule<Status>(true) : nullptr;
}

class NoneRequirement final : public RequirementType {
public:
    bool IsRequired(std::int32_t, const std::shared_ptr<const void>&) const override { return false; }
    std::int32_t typeOrder() const override { return 0; }
    std::optional<std::string> ToLString(std::int32_t, const std::shared_ptr<const void>&) const override {
        return std::nullopt;
    }
};

class LevelRequirement final : public RequirementType {
public:
    bool IsRequired(std::int32_t value, const std::shared_ptr<const void>&) const override {
        return value >= 1 && PlayerLevel() < value;
    }
    std::int32_t typeOrder() const override { return 2; }
    std::optional<std::string> ToLString(std::int32_t value, const std::shared_ptr<const void>&) const override {
        return "Level: " + std::to_string(value);
    }
};

// Always blocks, forever; explained by its name when it has one.
class BlockingRequirement final : public RequirementType {
public:
    explicit BlockingRequirement(std::optional<std::string> name) : name_(std::move(name)) {}
    bool IsRequired(std::int32_t, const std::shared_ptr<const void>&) const override { return true; }
    std::int32_t typeOrder() const override { return 3; }
    std::optional<std::string> ToLString(std::int32_t, const std::shared_ptr<const void>& target) const override {
        if (name_) return name_;
        // A fixed requirement carries its own text.
        if (target) return *static_cast<const std::string*>(target.get());
        return std::nullopt;
    }
    bool IsForever() const override { return true; }

private:
    std::optional<std::string> name_;
};

class TimeRequirement final : public RequirementType {
public:
    bool IsRequired(std::int32_t value, const std::shared_ptr<const void>&) const override {
        return !korv::Timestamp(value).Passed();
    }
    std::optional<std::string> ToLString(std::int32_t, const std::shared_ptr<const void>&) const override {
        return std::nullopt;
    }
};

class PlatformRequirement final : public RequirementType {
public:
    bool IsRequired(std::int32_t value, const std::shared_ptr<const void>&) const override {
        if (value == -1) return false;
        const Status* status = CurrentStatus();
        const std::int32_t store = status ? static_cast<std::int32_t>(status->pstore) : 0;
        return (value & store) == 0;
    }
    // The level text filled with the store bits, as the only key the kind has.
    std::optional<std::string> ToLString(std::int32_t value, const std::shared_ptr<const void>&) const override {
        return "Level: " + std::to_string(value);
    }
};

const NoneRequirement kNone;
const LevelRequirement kLevel;
const BlockingRequirement kLimit("Limit reached");
const TimeRequirement kTimestamp;
const BlockingRequirement kFixed(std::nullopt);
const PlatformRequirement kPlatform;
const BlockingRequirement kTimeOut("Время вышло");

}  // namespace

const RequirementType& RequirementType::None = kNone;
const RequirementType& RequirementType::Level = kLevel;
const RequirementType& RequirementType::Limit = kLimit;
const RequirementType& RequirementType::Timestamp = kTimestamp;
const RequirementType& RequirementType::Fixed = kFixed;
const RequirementType& RequirementType::Platform = kPlatform;
const RequirementType& RequirementType::TimeOut = kTimeOut;

Requirement Requirement::Get(const RequirementType& type, std::int32_t value, std::shared_ptr<const void> target) {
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
    Requirement first = TimeAfterInstall(min);
    if (!first.met()) return first;
    const Status* status = CurrentStatus();
    const korv::Timestamp created = status ? status->created : korv::Timestamp::Null;
    return max.value != 0 && (created + max).value < korv::Timestamp::Now().value ? Closed() : None();
}

Requirement Requirement::TimeBefore(korv::Timestamp time) {
    return time == korv::Timestamp::Null || !time.Passed() ? None() : Closed();
}

Requirement Requirement::Fixed(std::string text) {
    return Requirement(RequirementType::Fixed, 0, std::make_shared<const std::string>(std::move(text)));
}

Requirement Requirement::Platform(PlatformStore store) {
    return Get(RequirementType::Platform, static_cast<std::int32_t>(store));
}

korv::Timestamp Requirement::timestamp() const noexcept {
    return &type() == &RequirementType::Timestamp ? korv::Timestamp(value) : korv::Timestamp::Never;
}

Requirement operator&(const Requirement& a, const Requirement& b) { return a.met() || b.IsForever() ? b : a; }

Requirement operator|(const Requirement& a, const Requirement& b) { return a.met() ? a : b; }

bool operator==(const Requirement& a, const Requirement& b) noexcept {
    return &a.type() == &b.type() && a.value == b.value && a.target == b.target;
}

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

std::size_t Requirement::GetHashCode() const noexcept {
    const std::size_t typeHash = std::hash<const void*>()(&type());
    const std::size_t targetHash = target ? std::hash<const void*>()(target.get()) : 0;
    return (((typeHash * 397) ^ static_cast<std::size_t>(static_cast<std::uint32_t>(value))) * 397) ^ targetHash;
}

}  // namespace tamrows
