#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/abtests/ab_test.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/configs/live/expeditions/node_interfaces.h"
#include "shared/framework/core/duration.h"

namespace tamrows::configs {

// A node completed by request once a progress figure read from player state reaches its total.
class ENodeCondition : public ExpeditionNode {
public:
    EditorColor editorColor() const override { return EditorColor::Lime; }
    bool isSingularAction() const override { return false; }

    BOOST_DESCRIBE_CLASS(ENodeCondition, (ExpeditionNode), (), (), ())
};

// A node that a complete request may finish only when the node's own rule says so.
class ENodeServerSideLogic : public ExpeditionNode {
public:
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

    bool isSingularAction() const override { return false; }
    std::int32_t total() const override { return count; }
    std::optional<std::string> validate() const override {
        if (count < 1) return "Количество равно " + std::to_string(count);
        return ENodeServerSideLogic::validate();
    }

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

    BOOST_DESCRIBE_CLASS(ENodeAbstractTimedServerLogic, (ENodeServerSideLogic),
                         (canCompleteAfter, canCompleteBefore, requireNodeCompletion, inverseNodeCompletion), (), ())
};

// A condition over a set of wrapped exercise nodes.
class ENodeWrapper : public ENodeCondition {
public:
    // The client shows guidance hints for the wrapped nodes.
    bool showTutorialHint = true;

    BOOST_DESCRIBE_CLASS(ENodeWrapper, (ENodeCondition), (showTutorialHint), (), ())
};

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

    BOOST_DESCRIBE_CLASS(EntityAttractorSettings, (),
                         (excavateAttractCharacters, foundAttractCharacters, foundAnimation, foundScript, activeAnimation,
                          activeScript, readyAnimation, readyScript),
                         (), ())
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

    BOOST_DESCRIBE_CLASS(ENodeAbstractProduction, (ENodeWithEntity), (item, copyOtherSettingsFrom), (), ())
};

// A condition met when the player is in a given group of an A/B test.
class ENodeABTest : public ENodeCondition {
public:
    // The test; its class is declared with the A/B tests.
    std::shared_ptr<ABTest> test;
    std::int32_t group = 1;

    std::int32_t total() const override { return 1; }

    BOOST_DESCRIBE_CLASS(ENodeABTest, (ENodeCondition), (test, group), (), ())
};

}  // namespace tamrows::configs
