#pragma once

#include <boost/describe.hpp>

#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pointer_data.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client::world_map {

// The placeholder of a future chapter on a chapter picture: its title reads "Coming soon", and a
// tap explains, in a tooltip over it, that new journeys are coming. Main thread.
class ComingSoonView : public engine::core::Component, public engine::ui::PointerClickReceiver {
public:
    static inline korv::localization::Lkey<> ComingSoon = "Coming soon";
    // The static keys, for the static key pass.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> title;

    void OnCreated() override;
    void OnPointerClick(engine::ui::PointerData& data) override;
};
BOOST_DESCRIBE_STRUCT(ComingSoonView, (), (title))

}  // namespace tamrows::client::world_map
