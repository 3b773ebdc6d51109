#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "client/gui/core/auto_screens.h"
#include "client/kernel/delayed_task.h"
#include "client/screens/home/common/expedition_behaviour.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/simple_nodes.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::core {
class SceneObject;
}

namespace tamrows::configs {
class ISceneAccessToken;
}

namespace tamrows::client {

class MapScreen;

// The behaviour of an expedition's finish node: when it becomes live while some running
// expedition has a location node completed or closed, it announces the finished expedition
// (except during the new-player experience) and completes the node, once, at construction; else it
// does nothing until it stops. No hint, no ghost path. Main thread.
class ExpeditionFinish final : public ExpeditionBehaviour {
public:
    // The expedition-finished message: an automatic popup (priority 40, over the main screen only)
    // that tells the player everything on the location is done and, when confirmed, runs the
    // tutorial that opens the world map at the location where the journey goes on. One object
    // serves every expedition; queued again it announces the expedition given last.
    class FinishExpeditionMessage final : public IShowLaterScreen {
    public:
        static inline korv::localization::Lkey<korv::localization::LStringPtr> ExpeditionOverMessage =
            "Вы выполнили все задания на локации [name]. Пора двигаться дальше";
        static inline korv::localization::Lkey<> ExpeditionOverTitle = "Экспедиция завершена";
        // The keys as the static key pass sees them.
        static korv::localization::StaticKeyClass KeyClass();

        // A chapter picture of the open world map as the tutorial reads it: whether its location
        // views exist yet, and the view of one location (none when it shows no such location).
        struct ChapterPicture {
            std::function<bool()> loaded;
            std::function<engine::core::SceneObject*(const configs::ISceneAccessToken&)> locationView;
        };
        // Scrolls the map's chapter list to the chapter and gives its picture; none when the map
        // shows no such chapter. Filled by the world map's chapter views; empty: the tutorial ends
        // with the map open.
        static inline std::function<std::optional<ChapterPicture>(MapScreen&, std::int32_t chapter)> showChapter;

        // The shared message, made on first use; none before.
        static const std::shared_ptr<FinishExpeditionMessage>& instance();
        // Announces the expedition and offers the message to the popup queue (which ignores an
        // offer of what it already holds or shows).
        static void Show(std::shared_ptr<configs::ExpeditionData> expedition);

        // The message box (the finish node's text as the location's name; the confirm button
        // "Show"); a confirmation runs ShowNextExpedition through the tutorial system.
        korv::Task<void> ShowScreen() override;
        std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::ImportantEvent); }
        // The tutorial: every screen closed, the map button tapped, the map awaited; then, when a
        // location on the map closes the announced expedition, the chapters tab, the location's
        // chapter scrolled to and loaded, and its location view tapped.
        DelayedTask ShowNextExpedition();

        std::shared_ptr<configs::ExpeditionData> data;

    private:
        static std::shared_ptr<FinishExpeditionMessage>& Instance();
    };

    explicit ExpeditionFinish(std::shared_ptr<configs::ENodeFinishExpedition> finish);

    std::shared_ptr<configs::ExpeditionNode> node() const override { return data; }

    const std::shared_ptr<configs::ENodeFinishExpedition> data;
};

}  // namespace tamrows::client
