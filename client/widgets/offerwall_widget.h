#pragma once

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

// What the offer-wall widget reads of the offer wall's front, which lives above the widgets: the
// front registers itself while it exists. Main thread.
class IOfferwallFront {
public:
    virtual ~IOfferwallFront() = default;
    virtual bool IsAvailable() const = 0;
    virtual bool NotificationShowing() const = 0;
    virtual void ShowOfferwall() = 0;
    virtual korv::Event<>& onUpdateNotification() = 0;

    // The registered front, or null.
    static IOfferwallFront* Current();
    static void Register(IOfferwallFront* front);
    // Forgets `front` when it is the registered one.
    static void Unregister(const IOfferwallFront* front);
};

// The HUD button of the offer wall: `body` shows while the offer wall is available, `excMark`
// while its notification shows; `offerwallNotifierBody` is hidden on enabling and disabling.
// Follows the front's notification changes while enabled. Main thread.
class OfferwallWidget : public engine::core::Component {
public:
    engine::core::ObjectRef<engine::core::SceneObject> body;
    engine::core::ObjectRef<engine::core::SceneObject> offerwallNotifierBody;
    engine::core::ObjectRef<engine::core::SceneObject> excMark;

    void OnEnabled() override;
    void OnDisabled() override;
    // Shows `body` and `excMark` as the front answers; nothing without a front.
    void Refresh();
    // Asks the front to show the offer wall.
    void ShowOfferwall();

private:
    korv::Subscription notificationChanged_;
};
BOOST_DESCRIBE_STRUCT(OfferwallWidget, (), (body, offerwallNotifierBody, excMark))

}  // namespace tamrows::client
