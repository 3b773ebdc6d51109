/*
 * Holds the rules that families of nodes share. Conditions and server-side nodes both use Complete
 * as a gate: it raises an error while their rule is unmet and otherwise returns with completed
 * unchanged. Timed server logic measures its bounds from the moment of activation, wrappers gather
 * the modules their conditions watch, and the A/B test node turns the player's group into a
 * progress of 1 or 0.
 */
#include "shared/configs/live/expeditions/node_families.h"

#include <algorithm>

#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/framework/serialization/type_name.h"
#include "shared/profile/ab_tests.h"

namespace tamrows::configs {

const EntityAttractorSettings EntityAttractorSettings::Empty{};

void EntityAttractorSettings::GetScriptAndAnimation(AttractorObjectState state, std::string& script,
                                                    CharacterAnimationType& animation) const {
    switch (state) {
        case AttractorObjectState::Idle: script = foundScript; animation = foundAnimation; return;
        case AttractorObjectState::Working: script = activeScript; animation = activeAnimation; return;
        case AttractorObjectState::Ready: script = readyScript; animation = readyAnimation; return;
        // Both outputs are reset so that a caller reusing its variables does not keep the values
        // of an earlier state.
        default: script.clear(); animation = CharacterAnimationType::None; return;
    }
}

void ENodeCondition::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const {
    (void)args;
    (void)completed;
    if (GetProgress(&progress) < total())
        ExceptionExtensions::Fail(this, "Condition for " + korv::SimpleTypeName(typeid(*this)) + " is not satisfied");
}

std::vector<std::string_view> ENodeCondition::modules() const {
    const std::string_view watched = module();
    if (watched.empty()) return {};
    return {watched};
}

void ENodeServerSideLogic::Complete(ExpeditionNodeProgress& progress, const CompleteNode& args,
                                    bool& completed) const {
    (void)args;
    (void)completed;
    // The module hands the record it made or keeps; a kind is finished only when its rule says so.
    if (!ShouldComplete(progress))
        throw korv::NotSupportedException("ENodeServerSideLogic cannot be completed from request");
}

void ENodeAbstractTimedServerLogic::Activate(ExpeditionNodeProgress& progress) const {
    // Here t is the start from which both completion bounds are counted, not the end of a timer.
    progress.t = korv::Timestamp::Now();
}

bool ENodeAbstractTimedServerLogic::ShouldComplete(const ExpeditionNodeProgress& progress) const {
    // The time bounds and the required node come first; ShouldCompleteTimed is asked only once
    // they allow completion.
    return IsCompletionAllowed(progress) && ShouldCompleteTimed(progress);
}

bool ENodeAbstractTimedServerLogic::IsCompletionAllowed(const ExpeditionNodeProgress& progress) const {
    // With inverseNodeCompletion false this blocks until the required node is completed; with true
    // it blocks as soon as that node is completed.
    if (requireNodeCompletion && requireNodeCompletion->completed() == inverseNodeCompletion) return false;
    const std::int64_t now = korv::Timestamp::Now().value;
    const std::int64_t t = progress.t.value;
    // A bound of 0 means that it is not set. With t = 1000 and only canCompleteAfter = 60,
    // completion is allowed from 1060 on.
    const bool hasAfter = canCompleteAfter.value != 0;
    const bool hasBefore = canCompleteBefore.value != 0;
    // Summed in 64 bits: a bound past the end of the 32-bit time range stays in the future.
    const bool afterReached = now >= t + canCompleteAfter.value;
    const bool beforeKept = now <= t + canCompleteBefore.value;
    if (hasAfter && hasBefore) return afterReached || beforeKept;
    if (hasAfter) return afterReached;
    if (hasBefore) return beforeKept;
    return true;
}

std::vector<std::string_view> ENodeWrapper::modules() const {
    std::vector<std::string_view> result{"Expedition"};
    for (const auto& node : wrappedNodes()) {
        // The cast yields null for a null entry as well as for a node that is not a condition, so
        // both are skipped.
        const auto* condition = dynamic_cast<const ENodeCondition*>(node.get());
        if (!condition) continue;
        for (std::string_view name : condition->modules()) {
            // Each name is kept once, in order of first appearance after "Expedition". Only views
            // are stored, so the text behind a module name must outlive the result.
            if (std::find(result.begin(), result.end(), name) == result.end()) result.push_back(name);
        }
    }
    return result;
}

std::optional<std::string> ENodeWithEntity::validate() const {
    if (sceneRef.empty()) return "Целевой объект не указан";
    return std::nullopt;
}

void ENodeAbstractProduction::CopySettingsFrom(const ENodeAbstractProduction& source) {
    entityName = source.entityName;
    item = source.item;
    // Assigning copies the arrays (and a null entry stays null), so the two nodes share none.
    attractorSettings = source.attractorSettings;
}

std::int32_t ENodeABTest::GetProgress(const ExpeditionNodeProgress* progress) const {
    (void)progress;
    std::int32_t playerGroup = -1;
    // While the test is active, a node for group 2 gives 1 to players of group 2 and 0 to others.
    // When it is not active, everyone is treated as group 0, so that same node gives 0 and a node
    // for group 0 gives 1.
    if (ABTests::IsAbTestActive(test.get(), playerGroup)) return playerGroup == group ? 1 : 0;
    return group == 0 ? 1 : 0;
}

std::string ENodeABTest::fallbackEditorText() const {
    return (test ? test->name() : std::string()) + " @" + std::to_string(group);
}

std::optional<std::string> ENodeABTest::validate() const {
    if (!test) return "АБ теста больше нет, почистите экспедицию";
    return std::nullopt;
}

}  // namespace tamrows::configs
