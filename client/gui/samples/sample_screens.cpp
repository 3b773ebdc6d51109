/*
 * Registers the three sample screen components with the content type table, each under its class
 * name.
 */
#include "client/gui/samples/sample_screens.h"

namespace tamrows::client {

void RegisterGuiSampleTypes(engine::content::ContentTypes& types) {
    types.Component<SampleScreen>("SampleScreen");
    types.Component<SamplePopup>("SamplePopup");
    types.Component<SampleMainScreen>("SampleMainScreen");
}

}  // namespace tamrows::client
