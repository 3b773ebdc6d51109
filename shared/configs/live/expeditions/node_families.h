#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/node_interfaces.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/duration.h"

namespace tamrows::configs {

// A node completed by request once a progress figure read from player state reaches its total.
// The client watches the condition's `modules` and sends the complete request once the progress
// reaches the total; the request re-checks it here.
class ENodeCondition : public ExpeditionNode {
public:
    // Raises the assertion error "Condition for " + class name + " is not satisfied" while
    // GetProgress(record) is below total; else completion goes ahead.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    EditorColor editorColor() const override { return EditorColor::Lime; }
    bool isSingularAction() const override { return false; }
    // The name of the profile module whose changes can change the progress; empty for none. Kinds
    // name theirs.
    virtual std::string_view module() const { return {}; }
    // True makes the client send a start request as soon as the node is live without a record.
    virtual bool mustSendStart() const { return false; }
    // The module names to watch: `module` alone when set, else none.
    virtual std::vector<std::string_view> modules() const;

    BOOST_DESCRIBE_CLASS(ENodeCondition, (ExpeditionNode), (), (), ())
};

// A node that a complete request may finish only when the node's own rule says so.
class ENodeServerSideLogic : public ExpeditionNode {
public:
    // Allowed only with a record whose ShouldComplete is true; otherwise raises the not-supported
    // error "ENodeServerSideLogic cannot be completed from request".
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // Whether a complete request may finish the node now; false in the base.
    virtual bool ShouldComplete(const ExpeditionNodeProgress& progress) const {
        (void)progress;
        return false;
    }

    BOOST_DESCRIBE_CLASS(ENodeServerSideLogic, (ExpeditionNode), (), (), ())
};

// A server-side node that counts module events of type T in its record's p and completes once
// `count` are counted.
template <class T>
class ENodeEventCounter : public ENodeServerSideLogic, public IENodeEventListener<T> {
public:
    // How many counted events complete the node.
    std::int32_t count = 1;

    // Raises p to GetInitialCount when lower; completed is p >= count (short is no error).
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override {
        (void)args;
        const std::int32_t initial = GetInitialCount();
        if (progress.p < initial) progress.p = initial;
        completed = progress.p >= count;
    }
    // p = GetInitialCount().
    void Activate(ExpeditionNodeProgress& progress) const override { progress.p = GetInitialCount(); }
    std::optional<std::string> validate() const override {
        if (count < 1) return "Количество равно " + std::to_string(count);
        return ENodeServerSideLogic::validate();
    }
    bool isSingularAction() const override { return false; }
    std::int32_t total() const override { return count; }
    // p, or 0 without a record.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override {
        return progress ? progress->p : 0;
    }
    using ExpeditionNode::GetProgress;
    // p has reached count, or lags behind the current initial count (a complete request then
    // brings it up to date).
    bool ShouldComplete(const ExpeditionNodeProgress& progress) const override {
        return progress.p >= count || progress.p < GetInitialCount();
    }
    // Filter sets the increment (from 0); below 1 nothing changes, else p grows by it (wrapping)
    // and completed becomes p >= count.
    void Event(const T& data, ExpeditionNodeProgress& progress, bool& completed) const override {
        std::int32_t increment = 0;
        Filter(data, increment);
        if (increment < 1) return;
        progress.p = korv::WrapAdd(progress.p, increment);
        completed = progress.p >= count;
    }
    // How much one event counts; the base counts every event as 1.
    virtual void Filter(const T& data, std::int32_t& increment) const {
        (void)data;
        increment = 1;
    }
    // What the player already has of the counted thing; 0 in the base.
    virtual std::int32_t GetInitialCount() const { return 0; }

    BOOST_DESCRIBE_CLASS(ENodeEventCounter, (ENodeServerSideLogic), (count), (), ())
};

// A server-side node whose completion is allowed only inside a time rule measured from its
// activation (kept in the record's t) and optionally only after (or before) another node's
// completion.
class ENodeAbstractTimedServerLogic : public ENodeServerSideLogic {
public:
    // Zero: no lower bound; else completion is allowed from t + this on.
    korv::Duration canCompleteAfter;
    // Zero: no upper bound; else completion is allowed until t + this.
    korv::Duration canCompleteBefore;
    // Null: no node rule; else the node whose completion gates this one.
    std::shared_ptr<ExpeditionNode> requireNodeCompletion;
    // True: requireNodeCompletion must not be completed.
    bool inverseNodeCompletion = false;

    // Stores the current time in t.
    void Activate(ExpeditionNodeProgress& progress) const override;
    // IsCompletionAllowed and ShouldCompleteTimed.
    bool ShouldComplete(const ExpeditionNodeProgress& progress) const override;
    // The kind's own completion test.
    virtual bool ShouldCompleteTimed(const ExpeditionNodeProgress& progress) const {
        (void)progress;
        return false;
    }
    // The node rule (requireNodeCompletion completed, or not completed when inverse; skipped for
    // none), then the window from t: with both bounds, now >= t + after or now <= t + before (so
    // refused only strictly between the two); with one bound, that bound alone; with none, always.
    bool IsCompletionAllowed(const ExpeditionNodeProgress& progress) const;

    BOOST_DESCRIBE_CLASS(ENodeAbstractTimedServerLogic, (ENodeServerSideLogic),
                         (canCompleteAfter, canCompleteBefore, requireNodeCompletion, inverseNodeCompletion), (), ())
};

// A condition over a set of wrapped exercise nodes.
class ENodeWrapper : public ENodeCondition {
public:
    // The client shows guidance hints for the wrapped nodes.
    bool showTutorialHint = true;

    bool isSingularAction() const override { return false; }
    // The exercises the wrapper is a condition over; kinds name theirs.
    virtual std::vector<std::shared_ptr<ExpeditionNode>> wrappedNodes() const { return {}; }
    // The Expedition module first, then, without repeats, the modules of every wrapped condition.
    std::vector<std::string_view> modules() const override;
    // The same list.
    std::vector<std::string_view> AllModulesUnfiltered() const { return modules(); }

    BOOST_DESCRIBE_CLASS(ENodeWrapper, (ENodeCondition), (showTutorialHint), (), ())
};

// The phase of an object that attracts characters.
enum class AttractorObjectState : std::int32_t { None = 0, Idle = 1, Working = 2, Ready = 3 };
BOOST_DESCRIBE_ENUM(AttractorObjectState, None, Idle, Working, Ready)

// How strongly a character is held by what it does; a higher value takes the character over.
enum class AttractorPriority : std::int32_t { Idle = 0, Excavate = 100, Interact = 200, Occupy = 300, Cutscene = 1000 };
BOOST_DESCRIBE_ENUM(AttractorPriority, Idle, Excavate, Interact, Occupy, Cutscene)

// Which characters come to a node's scene object and what they play there.
class EntityAttractorSettings {
public:
    // Characters drawn to the object while it is being worked.
    std::vector<std::shared_ptr<CharacterData>> excavateAttractCharacters;
    // Characters drawn when the object is found.
    std::vector<std::shared_ptr<CharacterData>> foundAttractCharacters;
    // The animation and script the characters play in the found, active and ready phases.
    CharacterAnimationType foundAnimation = CharacterAnimationType::None;
    std::string foundScript;
    CharacterAnimationType activeAnimation = CharacterAnimationType::None;
    std::string activeScript;
    CharacterAnimationType readyAnimation = CharacterAnimationType::None;
    std::string readyScript;

    // The shared empty settings.
    static const EntityAttractorSettings Empty;

    // Idle: the found script and animation; Working: the active ones; Ready: the ready ones; any
    // other state: no script and None.
    void GetScriptAndAnimation(AttractorObjectState state, std::string& script, CharacterAnimationType& animation) const;

    BOOST_DESCRIBE_CLASS(EntityAttractorSettings, (),
                         (excavateAttractCharacters, foundAttractCharacters, foundAnimation, foundScript, activeAnimation,
                          activeScript, readyAnimation, readyScript),
                         (), ())
};

// The base of the client's attractor behaviours (the data assets that move characters to an
// attracting object); nothing of its own.
class AttractorBehaviourBase : public korv::DataAsset {
public:
    BOOST_DESCRIBE_CLASS(AttractorBehaviourBase, (korv::DataAsset), (), (), ())
};

// A node about one object of a scene.
class ENodeWithEntity : public ExpeditionNode, public IExpeditionTargetSceneObjects {
public:
    SceneIdRef sceneRef;
    // The client highlights the object.
    bool highlightTarget = false;
    HighlightType highlightType = HighlightType::Default;
    // The object's name as shown for the node.
    korv::localization::Lkey<> entityName;
    EntityAttractorSettings attractorSettings;

    // "Целевой объект не указан" when sceneRef names nothing.
    std::optional<std::string> validate() const override;
    // The scene of sceneRef.
    virtual std::shared_ptr<SceneData> targetScene() const { return sceneRef.scene; }
    std::vector<SceneIdRef> sceneRefs() const override { return {sceneRef}; }
    std::vector<std::shared_ptr<CharacterData>> attractsCharacters() const override {
        return attractorSettings.excavateAttractCharacters;
    }
    bool HighlightsTargets() const override { return highlightTarget; }
    HighlightType TargetHighlightType() const override { return highlightType; }
    bool IsCompleted() const override { return completed(); }

    BOOST_DESCRIBE_CLASS(ENodeWithEntity, (ExpeditionNode),
                         (sceneRef, highlightTarget, highlightType, entityName, attractorSettings), (), ())
};

// An entity node whose record, and so its object's state, outlives completion.
class ENodeAttachedEntity : public ENodeWithEntity {
public:
    bool preserveStateAfterCompletion() const override { return true; }
    EditorColor editorColor() const override { return EditorColor::Green; }

    BOOST_DESCRIBE_CLASS(ENodeAttachedEntity, (ENodeWithEntity), (), (), ())
};

// An entity node that may produce an expedition item at its object.
class ENodeAbstractProduction : public ENodeWithEntity, public IExpeditionItemProducer {
public:
    // The expedition item produced at the object.
    ExpeditionItem item;
    // Authoring only: the node whose settings CopySettingsFrom copies.
    std::shared_ptr<ENodeAbstractProduction> copyOtherSettingsFrom;

    EditorColor editorColor() const override { return EditorColor::Orange; }
    const ExpeditionItem& expeditionItem() const override { return item; }
    std::shared_ptr<SceneData> targetScene() const override { return ENodeWithEntity::targetScene(); }
    // Copies entityName, item and attractorSettings from `source`, with copies of its own of the
    // two character arrays. Authoring only.
    void CopySettingsFrom(const ENodeAbstractProduction& source);

    BOOST_DESCRIBE_CLASS(ENodeAbstractProduction, (ENodeWithEntity), (item, copyOtherSettingsFrom), (), ())
};

// A condition met when the player is in a given group of an A/B test.
class ENodeABTest : public ENodeCondition {
public:
    // The test; its class is declared with the A/B tests.
    std::shared_ptr<ABTest> test;
    std::int32_t group = 1;

    // The A/B tests module.
    std::string_view module() const override { return "ABTests"; }
    std::int32_t total() const override { return 1; }
    // 1 when the player is in `group` of the active test, or when the test is not active for the
    // player and `group` is 0; else 0.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;
    // The test's name (empty without one) + " @" + group.
    std::string fallbackEditorText() const override;
    // "АБ теста больше нет, почистите экспедицию" without a test.
    std::optional<std::string> validate() const override;

    BOOST_DESCRIBE_CLASS(ENodeABTest, (ENodeCondition), (test, group), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::AttractorBehaviourBase)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeABTest)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeAbstractProduction)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeAbstractTimedServerLogic)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeAttachedEntity)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeCondition)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeServerSideLogic)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeWithEntity)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeWrapper)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EntityAttractorSettings)
