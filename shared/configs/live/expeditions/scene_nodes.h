#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/node_families.h"
#include "shared/configs/live/expeditions/obstacle_nodes.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::configs {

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

    bool isSingularAction() const override { return !needUncoverEverything; }
    std::int32_t total() const override {
        return needUncoverEverything ? static_cast<std::int32_t>(targets.size()) : 1;
    }

    BOOST_DESCRIBE_CLASS(ENodeUncoverObject, (ExpeditionNode),
                         (targets, highlightTargets, highlightType, completeCutscene, progressCutscenes,
                          cutsceneSelectionStrategy, click, needUncoverEverything, hidePath, excavateAttractCharacters),
                         (), ())
};

// Whether a scene may be entered or kept; scene travel asks it.
class ISceneAccessToken {
public:
    virtual ~ISceneAccessToken() = default;
};

// Opens an expedition scene to the player while live; the first visit completes it.
class ENodeSceneAccess : public ExpeditionNode, public ISceneAccessToken {
public:
    // The scene opened.
    std::shared_ptr<SceneData> scene;
    // The scene's picture on the map.
    AssetReference<Sprite> mapPreviewSprite;

    EditorColor editorColor() const override { return EditorColor::Red; }

    BOOST_DESCRIBE_CLASS(ENodeSceneAccess, (ExpeditionNode), (scene, mapPreviewSprite), (), ())
};

}  // namespace tamrows::configs
