#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/text/ltext.h"
#include "client/gui/text/typing_text_helper.h"
#include "client/widgets/tooltips/tooltip_base.h"
#include "client/world/world_input.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/vector.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

class EntityController;

// A short text over a map entity (a remark, a hint): a world tooltip that fades in, optionally
// types its text, and with auto close closes five seconds after the text is complete (or earlier
// on the next world interaction). An entity shows one floating text or icon at a time. Main thread.
class FloatingText : public TooltipBase {
public:
    // The world UI target of a free world position: its anchor is the position and it is shown but
    // takes no taps. Kept on the world UI root it anchors, so it lives exactly as long as the root.
    class FakeWorldUITarget final : public engine::core::Component, public IWorldUiTarget {
    public:
        engine::math::Vector3 position{};
        engine::math::Vector3 uiPivot() const override { return position; }
        ObjectSpawnState spawnType() const override { return ObjectSpawnState::NonInteractable; }
        BOOST_DESCRIBE_CLASS(FakeWorldUITarget, (), (position), (), ())
    };

    // How long an auto-closing text stays once complete.
    static constexpr float kShowSeconds = 5;
    // Whether the entity's character is idle; the characters fill it. Empty: no character, so no
    // animation plays.
    static inline std::function<bool(EntityController& controller)> characterIdle;

    engine::core::ObjectRef<LText> text;

    FloatingText() = default;
    // The authored parts; the copy runs no routine and has no typing effect yet.
    FloatingText(const FloatingText& other) : TooltipBase(other), text(other.text) {}

    // With a non-zero `animation` and an idle character, the character plays it
    // (FloatingIcon::playCharacterAnimation); the global content's floating-text template becomes
    // the content of the controller's world UI, replacing any other and brought to front; then
    // Show. Null without that template or a world UI container.
    static FloatingText* SpawnFloatingText(EntityController& controller, korv::localization::LStringPtr value, bool typing,
                                           std::int32_t animation, bool autoClose);
    // A floating text at a free world position: a new world UI root anchored there (the global
    // content's world UI template, or a bare root), a copy of the floating-text template under it,
    // shown at once with auto close; the root goes once the text has closed. Null without that
    // template or a screen controller.
    static FloatingText* SpawnFreeFloatingText(engine::math::Vector3 position, korv::localization::LStringPtr value);
    // Starts the typed or the instant show routine (replacing a running one).
    void Show(korv::localization::LStringPtr value, bool typing, bool autoClose);
    // The typing effect is typing.
    bool textAnimationRunning() const { return typing_ != nullptr && typing_->active(); }
    // Shows the whole text at once; the typing ends.
    void SkipText();
    // The world tooltip's closing, then the show routine and the typing stop.
    void Close() override;

private:
    engine::loop::RoutineTask TypedShow(korv::localization::LStringPtr value, bool autoClose);
    engine::loop::RoutineTask InstantShow(korv::localization::LStringPtr value, bool autoClose);
    void StopRoutine();

    std::unique_ptr<TypingTextHelper> typing_;
    engine::loop::RoutineHandle routine_;

public:
    BOOST_DESCRIBE_CLASS(FloatingText, (), (text), (), ())
};

}  // namespace tamrows::client
