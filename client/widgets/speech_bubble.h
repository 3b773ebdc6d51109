#pragma once

#include <boost/describe.hpp>

#include "client/gui/core/ui_object.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/loop/routine_task.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

// A speech bubble of tutorials and cutscenes over the world. It starts hidden unless shown
// before its object first became active; Dispose hides it, so the caller of Show holds it as a
// disposable. Main thread.
class SpeechBubble : public engine::core::Component {
public:
    engine::core::ObjectRef<LText> text;

    bool activated() const { return activated_; }

    // Marks it activated, stops a pending hide, shows its object and sets the text.
    SpeechBubble& Show(korv::localization::LStringPtr value);
    // Show(value), then hides it after `seconds` unless shown again meanwhile.
    SpeechBubble& Show(korv::localization::LStringPtr value, float seconds);
    // Hides it after `seconds` (the pending hide alone).
    void HideInTime(float seconds);
    // Deactivates its object, when it still exists.
    void Hide();
    void Dispose() { Hide(); }

    void OnCreated() override;

private:
    engine::loop::RoutineTask HideRoutine(float seconds);
    void StopRoutines();

    bool activated_ = false;
};
BOOST_DESCRIBE_STRUCT(SpeechBubble, (), (text))

// A small bubble over the world that fades in when shown. Main thread.
class MiniBubble : public UIObject {
public:
    // Fades the bubble in (not forced).
    void Show();

    BOOST_DESCRIBE_CLASS(MiniBubble, (), (), (), ())
};

}  // namespace tamrows::client
