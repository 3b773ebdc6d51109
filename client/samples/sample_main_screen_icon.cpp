/*
 * Shows a whole number as plain text on the icon's label.
 */
#include "client/samples/sample_main_screen_icon.h"

#include <string>

#include "engine/content/field_reader.h"

namespace tamrows::client {

void SampleMainScreenIcon::SetData(std::int32_t value) {
    // The count is kept even when no label is set.
    count = value;
    if (LText* label = counter.Get()) label->SetText(korv::localization::LString::FromText(std::to_string(value)));
}

void RegisterSampleMainScreenIconTypes(engine::content::ContentTypes& types) {
    types.Component<SampleMainScreenIcon>("SampleMainScreenIcon");
}

}  // namespace tamrows::client
