#pragma once

#include <string>
#include <vector>

#include "client/gui/text/ltext.h"
#include "client/presentation/simple_animation.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_task.h"
#include "engine/math/color.h"
#include "engine/ui/ui_graphic.h"

namespace tamrows::client {

// The kind of news a notification ribbon shows, indexing its colours.
enum class NotificationColor { New = 0, Updated = 1, Completed = 2 };

// A ribbon with a short message: Show plays its animation, keeps it up for a given time and hides
// it; it is hidden on creation and whenever the component is disabled. Showing the text already
// shown changes nothing (the running hide timer stays). Main thread.
class NotificationWidget : public engine::core::Component {
public:
    engine::core::ObjectRef<LText> text;
    engine::core::ObjectRef<SimpleAnimation> anim;
    engine::core::ObjectRef<engine::ui::UiGraphic> ribbon;
    // Indexed by NotificationColor.
    std::vector<engine::math::Color> colors;

    void OnCreated() override { Owner().SetActive(false); }
    void OnDisabled() override;
    // Nothing under an inactive parent or with this very text shown; otherwise colours the
    // ribbon, shows the text, plays the animation and hides after `hideTimeout` seconds.
    void Show(const std::string& message, float hideTimeout, NotificationColor color);
    void Hide();

private:
    void StopRoutines();
    engine::loop::RoutineTask HideAfter(float seconds);
};

}  // namespace tamrows::client
