#pragma once

#include <vector>

#include <boost/describe.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/lkey.h"

namespace tamrows::client {

// Shown at the end of a game event whose leftover event items the server exchanged: the event's
// name, the stacks given up and the stacks received for them. Closed by the player; the event
// system waits for its close before the follow-up event. Main thread.
class ExchangeEventItemsScreen : public UIScreen<> {
public:
    // What the screen shows: the stacks given, the stacks received, and the message (the event's
    // name).
    struct Data {
        std::vector<configs::ItemStack> given;
        std::vector<configs::ItemStack> received;
        korv::localization::Lkey<> message;
    };

    engine::core::ObjectRef<LText> eventName;
    engine::core::ObjectRef<engine::core::SceneObject> sellPanel;
    ItemStackList sellItemsList;
    ItemStackList rewardList;
    engine::core::ObjectRef<engine::core::SceneObject> items;

    // Opens the screen in its default skin.
    static GUIPromise<ExchangeEventItemsScreen> Show(std::vector<configs::ItemStack> given, std::vector<configs::ItemStack> received,
                                                     korv::localization::Lkey<> message);

    void SetData(const Data& data);
    // The stacks last shown.
    const Data& data() const { return data_; }
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ExchangeEventItemsScreen, (), (eventName, sellPanel, sellItemsList, rewardList, items), (), ())

private:
    Data data_;
};

// Registers the screen's component type under its scene name.
void RegisterExchangeEventItemsScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
