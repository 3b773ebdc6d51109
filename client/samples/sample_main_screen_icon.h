#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/customizable_main_screen_icon.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

// A stand-in main-screen feature icon of the sample content, until the features bring theirs: it
// shows a count in `counter` and does nothing on a tap. Its template is in the global content's
// `specialMainScreenIcons`. Main thread.
class SampleMainScreenIcon final : public CustomizableMainScreenIcon, public IDataView<std::int32_t> {
public:
    engine::core::ObjectRef<LText> counter;
    // The last count given.
    std::int32_t count = 0;

    void OnPointerClick(engine::ui::PointerData&) override {}
    using IDataView<std::int32_t>::SetData;
    void SetData(std::int32_t value) override;

    BOOST_DESCRIBE_CLASS(SampleMainScreenIcon, (CustomizableMainScreenIcon), (counter), (), ())
};

// Registers the sample's main-screen icon type.
void RegisterSampleMainScreenIconTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
