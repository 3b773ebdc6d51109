#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lstring.h"
#include "shared/profile/platform_store.h"
#include "shared/profile/requirement_target.h"

namespace tamrows::configs {
class ExpeditionNode;
class GameEventData;
enum class NewPlayerExperienceProgression : std::int32_t;
}

namespace tamrows {

// A kind of requirement: one shared instance per kind, compared by reference. Knows whether its
// condition still blocks against the current profile, its rank and its explanation.
class RequirementType {
public:
    virtual ~RequirementType() = default;
    // True while the condition blocks.
    virtual bool IsRequired(std::int32_t value, const RequirementTarget& target) const = 0;
    // The rank requirements sort by.
    virtual std::int32_t typeOrder() const { return 1; }
    // The localized explanation, rendering in the current locale, or null.
    virtual korv::localization::LStringPtr ToLString(std::int32_t value, const RequirementTarget& target) const = 0;
    // True for kinds whose block never lifts by itself.
    virtual bool IsForever() const { return false; }

    static const RequirementType& None;
    static const RequirementType& Level;
    static const RequirementType& Limit;
    static const RequirementType& Timestamp;
    static const RequirementType& Fixed;
    static const RequirementType& Platform;
    static const RequirementType& TimeOut;
    // Blocks while the player holds at least the amount of a boxed item stack's kind
    // (IStackRequirementSupport); explained by the stack's name.
    static const RequirementType& ItemsBelow;
    // Block while the target expedition node is not completed / not unlocked (the Expedition
    // module's facts). Defined with the expedition configs (tamrows_configs).
    static const RequirementType& Expedition;
    static const RequirementType& ExpeditionStart;
    // Blocks while a target game event is not active (the GameEvents module's facts); never
    // without a target; explained by the event's caption. Defined with the event configs
    // (tamrows_configs).
    static const RequirementType& GameEvent;
};

// What still blocks an action, or None. Evaluated when built: a factory asks the kind whether the
// condition blocks and gives None when it does not, so a value is a snapshot. Immutable.
class Requirement {
public:
    // The met requirement (type None).
    Requirement() = default;
    // The raw value, not evaluated.
    Requirement(const RequirementType& type, std::int32_t value, RequirementTarget target = {})
        : value(value), target(std::move(target)), _type(&type) {}

    // (type, value, target) when the type blocks, else None.
    static Requirement Get(const RequirementType& type, std::int32_t value, RequirementTarget target = {});

    static Requirement None() { return Requirement(); }
    static Requirement Limit() { return Requirement(RequirementType::Limit, 0); }
    // A block that never lifts.
    static Requirement Closed() { return Requirement(RequirementType::TimeOut, 0); }
    // Limit when limit >= 1 and current >= limit.
    static Requirement MaybeLimit(std::int32_t current, std::int32_t limit);
    static Requirement Level(std::int32_t level);
    // Closed when level is non-zero and below the player's level.
    static Requirement MaxLevel(std::int32_t level);
    static Requirement Time(korv::Timestamp time);
    // None for zero; else blocks until account creation + time.
    static Requirement TimeAfterInstall(korv::Duration time);
    static Requirement TimeAfterInstall(korv::Duration min, korv::Duration max);
    // None while the time is null or not passed; Closed once passed.
    static Requirement TimeBefore(korv::Timestamp time);
    // Always blocks with the text (not evaluated).
    static Requirement Fixed(korv::localization::LStringPtr text);
    static Requirement Fixed(std::string text) { return Fixed(korv::localization::LString::FromText(std::move(text))); }
    static Requirement Platform(PlatformStore store);
    static Requirement Condition(bool condition) { return condition ? None() : Closed(); }
    // None for a null node; else Get(start ? ExpeditionStart : Expedition, 0, node). Defined with the
    // expedition configs (tamrows_configs); the node must belong to a loaded expedition.
    static Requirement ExpeditionNode(const configs::ExpeditionNode* node, bool start);
    // Get(GameEvent, 0, data): blocks while the event is not active. Defined with the event configs
    // (tamrows_configs); the event must be a loaded config (or outlive the requirement).
    static Requirement GameEvent(const configs::GameEventData* data);
    // The expedition node of a new-player-experience step in the player's running experience; null
    // for step 0 or without a running experience. Defined with the experience configs.
    static const configs::ExpeditionNode* GetNpeExpeditionNode(configs::NewPlayerExperienceProgression progression);
    // None for step 0; else the completion requirement of the step's node (GetNpeExpeditionNode),
    // so it is met without a running experience.
    static Requirement NpeRequirement(configs::NewPlayerExperienceProgression progression);
    // None while the player's current count of the stack's kind is below its amount; else the
    // ItemsBelow requirement holding a copy of the stack. TStack is the item model's stack type.
    template <class TStack>
    static Requirement ItemsBelow(const TStack& stack) {
        return Get(RequirementType::ItemsBelow, 0, RequirementTarget::Box(stack));
    }

    const RequirementType& type() const noexcept { return _type ? *_type : RequirementType::None; }
    bool met() const noexcept { return &type() == &RequirementType::None; }
    explicit operator bool() const noexcept { return met(); }
    bool IsForever() const { return type().IsForever(); }
    // The timestamp of a Timestamp requirement; Never for any other.
    korv::Timestamp timestamp() const noexcept;
    // The kind's localized explanation, or null.
    korv::localization::LStringPtr ToLString() const { return type().ToLString(value, target); }
    // The explanation's text in the current locale, or the empty text when the kind has none.
    std::string ToString() const {
        const auto text = ToLString();
        return text ? text->ToString() : std::string();
    }

    // b when a is met or b blocks forever, else a.
    friend Requirement operator&(const Requirement& a, const Requirement& b);
    // a when met, else b.
    friend Requirement operator|(const Requirement& a, const Requirement& b);
    // Equal kinds and values, and targets both none or equal by the target's own equality.
    friend bool operator==(const Requirement& a, const Requirement& b);
    // By typeOrder, then value.
    friend bool operator<(const Requirement& a, const Requirement& b) noexcept;
    friend bool operator>(const Requirement& a, const Requirement& b) noexcept { return b < a; }
    std::int32_t CompareTo(const Requirement& other) const noexcept;
    std::size_t GetHashCode() const;

    static std::int32_t GetRequirementTypeOrder(const RequirementType& type) { return type.typeOrder(); }

    std::int32_t value = 0;
    RequirementTarget target;

private:
    const RequirementType* _type = nullptr;
};

}  // namespace tamrows
