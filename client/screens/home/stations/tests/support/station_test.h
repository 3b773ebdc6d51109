#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/widgets/popups/tests/support/popup_stage.h"
#include "engine/ui/ui_rect.h"
#include "shared/runtime/shared_initialization.h"

namespace tamrows::client::testing {

// The popup world for the station screens: an initialisation id for the shortage checks, plain
// layout parts, the requests sent by type, and answering the oldest pending request.
class StationTest : public PopupTest {
protected:
    StationTest() {
        // The shortage checks tell their own open flow by the initialisation id.
        if (korv::SharedInitialization::initId() == 0) korv::SharedInitialization::DispatchInitializationEvent();
    }

    // A child `name` of `parent` with a rect.
    engine::core::SceneObject& Part(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.gui.Object(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    }
    // The requests of type TRequest handed to the sender, in order.
    template <class TRequest>
    std::vector<const TRequest*> Sent() const {
        std::vector<const TRequest*> found;
        for (const auto& request : sender->sent) {
            if (const auto* typed = dynamic_cast<const TRequest*>(request.get())) found.push_back(typed);
        }
        return found;
    }
    // Answers the oldest pending request with success (an empty rewards answer for a request
    // that awaits one).
    template <class TRequest = void>
    void Succeed() {
        auto request = sender->pending.front();
        sender->pending.pop_front();
        if constexpr (!std::is_void_v<TRequest>) {
            auto typed = std::dynamic_pointer_cast<TRequest>(request);
            ASSERT_NE(typed, nullptr);
            typed->response = std::make_shared<Inventory::RewardsResponse>();
        }
        request->Success(korv::SharedMessage());
    }
    // An inactive tooltip template of type T under the canvas, loaded as TKey's.
    template <class T, class TKey>
    T& Template(const std::string& name) {
        engine::core::SceneObject& templ = world.gui.Object(name, &canvas);
        templ.SetActive(false);
        templ.Add<engine::ui::UiRect>();
        T& tooltip = templ.Add<T>();
        GUIProvider::LoadedUIElements()[typeid(TKey)] = &tooltip;
        return tooltip;
    }
};

}  // namespace tamrows::client::testing
