#pragma once

#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {

// A grant of access to one event scene that is always open: the scene may always be entered,
// is never kept, and knows no closing. A component of EventCrawlerData; read-only after loading.
class EventCrawlerComponent : public GameItemComponent, public ISceneAccessToken {
public:
    std::shared_ptr<SceneData> sceneData;
    bool disabled = false;
    bool takeSnapshot = false;
    std::shared_ptr<Icon> icon;
    AssetReference<Sprite> mapPreview;

    // True.
    bool CanAccessScene() const override { return true; }
    // False.
    bool ShouldKeepScene() const override { return false; }
    void OnSceneVisit() const override {}
    // Active.
    ExpeditionState GetState() const override { return ExpeditionState::Active; }
    // The null time.
    korv::Timestamp GetCloseTimer() const override { return korv::Timestamp::Null; }
    void InitScene(SceneProgress&) const override {}
    // No scenes.
    void GetEditorInformation(std::vector<std::shared_ptr<SceneData>>& scenes) const override { scenes.clear(); }

    BOOST_DESCRIBE_CLASS(EventCrawlerComponent, (GameItemComponent), (sceneData, disabled, takeSnapshot, icon, mapPreview), (), ())

protected:
    std::shared_ptr<Icon> TokenIcon() const override { return icon; }
    AssetReference<Sprite> TokenMapPreview() const override { return mapPreview; }
    std::shared_ptr<SceneData> TokenScene() const override { return sceneData; }
};

class EventCrawlerData;
using EventCrawlerDataBase = GameItemContainerSingleton<EventCrawlerData, EventCrawlerComponent>;

// The one container of the event scene grants.
class EventCrawlerData : public EventCrawlerDataBase {
public:
    BOOST_DESCRIBE_CLASS(EventCrawlerData, (EventCrawlerDataBase), (), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EventCrawlerComponent)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::EventCrawlerData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainerSingleton<tamrows::configs::EventCrawlerData, tamrows::configs::EventCrawlerComponent>)
