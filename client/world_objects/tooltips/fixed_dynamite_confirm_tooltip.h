#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/widgets/tooltips/entity_tooltip.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

class FixedDynamiteBehaviour;

// The confirmation over an armed fixed dynamite: open while the dynamite is armed; a second tap on
// the dynamite blows it up, any other world interaction closes the tooltip, which disarms the
// dynamite and takes its preview's highlights off. Main thread.
class FixedDynamiteConfirmTooltip : public EntityTooltip<FixedDynamiteBehaviour> {
public:
    // The dynamite shown, kept by SetData.
    engine::core::ObjectRef<FixedDynamiteBehaviour> dynamite;

    FixedDynamiteConfirmTooltip() = default;
    FixedDynamiteConfirmTooltip(const FixedDynamiteConfirmTooltip& other) : EntityTooltip<FixedDynamiteBehaviour>(other) {}

    // Opens (or updates) the tooltip over the dynamite, bringing it into view.
    static GUIPromise<FixedDynamiteConfirmTooltip> Show(FixedDynamiteBehaviour& owner);
    void SetData(FixedDynamiteBehaviour& owner) override;
    // Disarms the dynamite first (FixedDynamiteBehaviour::OnConfirmClosed), then closes.
    void Close() override;

    BOOST_DESCRIBE_CLASS(FixedDynamiteConfirmTooltip, (), (), (), ())
};

}  // namespace tamrows::client
