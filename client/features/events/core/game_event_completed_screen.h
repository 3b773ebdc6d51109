#pragma once

#include <boost/describe.hpp>
#include <memory>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/events/game_event_data.h"
#include "shared/configs/live/events/game_event_progress.h"

namespace tamrows::client {

class ResourceFake;

// The screen shown when an event ends: the event's caption, and the awards the player had not
// collected, merged by item, marked new in the build shop and held back from the HUD counters
// (a reservation) until the screen closes and flies them there. Main thread.
class GameEventCompletedScreen : public UIScreen<> {
public:
    struct Data {
        std::shared_ptr<configs::GameEventData> gameEvent;
        configs::GameEventCompletionResponse response;
    };

    engine::core::ObjectRef<LText> header;
    ItemStackList uncollectedRewards;
    engine::core::ObjectRef<engine::core::SceneObject> uncollectedRewardsContainer;
    // The reservation of the response's rewards while the screen shows them, or none.
    std::shared_ptr<ResourceFake> fake;

    // Opens the screen for the ended event; its task ends when it closes (used by the end of an
    // event).
    static GUIPromise<GameEventCompletedScreen> Show(std::shared_ptr<configs::GameEventData> gameEvent,
                                                     const configs::GameEventCompletionResponse& response);
    // The caption; the merged uncollected awards (their group hidden when none), marked new in the
    // build shop, and the reservation of the response's rewards when it has any.
    void SetData(Data data);
    // Flies the listed rewards with the reservation, then closes.
    void Close() override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(GameEventCompletedScreen, (), (header, uncollectedRewards, uncollectedRewardsContainer), (), ())
};

}  // namespace tamrows::client
