#pragma once

#include <optional>

#include <boost/describe/class.hpp>

#include "client/kernel/callback_token.h"
#include "client/world_objects/features/optional_interactive_object.h"

namespace tamrows::client {

// The come-back-tomorrow gift: visible from its activation until it is claimed, activated when
// the player reaches exactly the configured level, its window opening by itself at the claim time
// (once per object). Main thread.
class ComeBackTomorrowGiftEntityBehaviour : public OptionalInteractiveObject {
public:
    // Set once the window's opening at the claim time has been scheduled; never cleared.
    std::optional<CallbackToken> openWindowToken;

    ComeBackTomorrowGiftEntityBehaviour() = default;
    ComeBackTomorrowGiftEntityBehaviour(const ComeBackTomorrowGiftEntityBehaviour& other) : OptionalInteractiveObject(other) {}

    // Activated and not claimed.
    bool IsVisible() const override;
    // The player's level at least the configured one (closed without a configuration).
    Requirement GetRequirement() const override;
    // The ready icon once the gift can be claimed, else the waiting icon.
    std::shared_ptr<Icon> GetOverheadIcon() const override;
    // Once the popup queue is free, and only at exactly the configured level, not activated yet and
    // in the A/B test: the activation request, the activation cutscene, the window, and from then
    // on the window's opening at the claim time.
    korv::Task<void> TryActivate() override;
    // Nothing when the window is on top already; else the window once the popup queue is free.
    korv::Task<void> OpenWindow() override;
    void OnAttach(GameScene& scene) override;
    // Schedules the window at the claim time, once, while the gift is visible and has one.
    void ScheduleWindowOpen();

    BOOST_DESCRIBE_CLASS(ComeBackTomorrowGiftEntityBehaviour, (OptionalInteractiveObject), (), (), ())
};

}  // namespace tamrows::client
