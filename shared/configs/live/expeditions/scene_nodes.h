#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/expedition_facts.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::configs {

class SceneProgress;

// Target objects of a scene to uncover; p is the bit set of uncovered targets.
class ENodeUncoverObject : public ExpeditionNode, public IExpeditionTargetSceneObjects {
public:
    // At most 31 targets.
    std::vector<SceneIdRef> targets;
    bool highlightTargets = false;
    HighlightType highlightType = HighlightType::Default;
    Cutscene completeCutscene;
    // Null: none.
    std::optional<std::vector<Cutscene>> progressCutscenes;
    ENodeFindObjects::CutsceneSelectionStrategy cutsceneSelectionStrategy =
        ENodeFindObjects::CutsceneSelectionStrategy::ByNodeProgress;
    // A target is uncovered by tapping it.
    bool click = false;
    // Every target must be uncovered.
    bool needUncoverEverything = false;
    bool hidePath = false;
    // Characters drawn to the targets.
    std::optional<std::vector<std::shared_ptr<CharacterData>>> excavateAttractCharacters;

    // The request's p is the bit set of targets it uncovered. With needUncoverEverything the
    // record's p takes their union and completed is true once every target's bit is set; without
    // it any request completes the node.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    // "Object list empty", "Есть пустые ссылки" (an empty target) or "Превышен лимит в 31 объект".
    std::optional<std::string> validate() const override;
    bool isSingularAction() const override { return !needUncoverEverything; }
    // The number of targets with needUncoverEverything, else 1.
    std::int32_t total() const override {
        return needUncoverEverything ? static_cast<std::int32_t>(targets.size()) : 1;
    }
    // The set bits of p among the lowest n, n the number of targets modulo 32; 0 without a record.
    std::int32_t GetProgress(const ExpeditionNodeProgress* progress) const override;
    using ExpeditionNode::GetProgress;

    std::vector<SceneIdRef> sceneRefs() const override { return targets; }
    std::vector<std::shared_ptr<CharacterData>> attractsCharacters() const override {
        return excavateAttractCharacters.value_or(std::vector<std::shared_ptr<CharacterData>>{});
    }
    bool HighlightsTargets() const override { return highlightTargets; }
    HighlightType TargetHighlightType() const override { return highlightType; }
    bool IsCompleted() const override { return completed(); }

    BOOST_DESCRIBE_CLASS(ENodeUncoverObject, (ExpeditionNode),
                         (targets, highlightTargets, highlightType, completeCutscene, progressCutscenes,
                          cutsceneSelectionStrategy, click, needUncoverEverything, hidePath, excavateAttractCharacters),
                         (), ())
};

// A grant of access to one scene: scene travel asks it whether the scene may be entered or kept,
// and tells it of visits. The scene progress keeps the grant through which the scene was entered.
// icon, mapPreview and scene answer through protected hooks, so an implementation may keep
// persisted fields of those names. The profile's thread.
class ISceneAccessToken {
public:
    virtual ~ISceneAccessToken() = default;

    // The icon shown for the scene.
    std::shared_ptr<Icon> icon() const { return TokenIcon(); }
    // The scene's picture on the map.
    AssetReference<Sprite> mapPreview() const { return TokenMapPreview(); }
    // The scene the grant opens.
    std::shared_ptr<SceneData> scene() const { return TokenScene(); }
    // Whether the player may travel to the scene now.
    virtual bool CanAccessScene() const = 0;
    // Whether the scene stays open to the player (it is not taken away).
    virtual bool ShouldKeepScene() const = 0;
    // The player arrived on the scene through this grant.
    virtual void OnSceneVisit() const = 0;
    // The state of what grants the access.
    virtual ExpeditionState GetState() const = 0;
    // When the access closes; the null time when no closing is known.
    virtual korv::Timestamp GetCloseTimer() const = 0;
    // Prepares the scene's progress when the scene is entered.
    virtual void InitScene(SceneProgress& progress) const = 0;
    // The authoring tool's view: the scenes the grant opens, in `scenes`.
    virtual void GetEditorInformation(std::vector<std::shared_ptr<SceneData>>& scenes) const = 0;

protected:
    // The answers of icon, mapPreview and scene.
    virtual std::shared_ptr<Icon> TokenIcon() const = 0;
    virtual AssetReference<Sprite> TokenMapPreview() const = 0;
    virtual std::shared_ptr<SceneData> TokenScene() const = 0;
};

// Opens an expedition scene to the player while live; the first visit completes it.
class ENodeSceneAccess : public ExpeditionNode, public ISceneAccessToken {
public:
    // The scene opened.
    std::shared_ptr<SceneData> scene;
    // The scene's picture on the map.
    AssetReference<Sprite> mapPreviewSprite;

    using ExpeditionNode::icon;

    // Always refused with "ENodeSceneAccess cannot be completed": only a visit completes the node.
    void Complete(ExpeditionNodeProgress& progress, const CompleteNode& args, bool& completed) const override;
    EditorColor editorColor() const override { return EditorColor::Red; }
    // "Не указана сцена" without a scene; "Несовпадение типов энергии!" when the scene's energy
    // type differs from the expedition's.
    std::optional<std::string> validate() const override;
    // "Доступ к локации " + the scene's name.
    std::string fallbackEditorText() const override;

    // The node is Available, InProgress or Completed and its expedition is active.
    bool CanAccessScene() const override;
    // The node is Available, InProgress or Completed (also once the expedition stopped being
    // active).
    bool ShouldKeepScene() const override;
    // The Expedition module completes the node (nothing when it is completed already).
    void OnSceneVisit() const override;
    // The owning expedition's state; None without an expedition or a current profile.
    ExpeditionState GetState() const override;
    // The owning expedition's close timer while it has a running record, else the null time.
    korv::Timestamp GetCloseTimer() const override;
    // Nothing to prepare.
    void InitScene(SceneProgress& progress) const override { (void)progress; }
    // `scene` alone.
    void GetEditorInformation(std::vector<std::shared_ptr<SceneData>>& scenes) const override { scenes = {scene}; }

    BOOST_DESCRIBE_CLASS(ENodeSceneAccess, (ExpeditionNode), (scene, mapPreviewSprite), (), ())

protected:
    // The node's icon.
    std::shared_ptr<Icon> TokenIcon() const override { return icon(); }
    AssetReference<Sprite> TokenMapPreview() const override { return mapPreviewSprite; }
    std::shared_ptr<SceneData> TokenScene() const override { return scene; }
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeSceneAccess)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ENodeUncoverObject)
