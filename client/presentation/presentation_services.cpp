/*
 * Holds the one set of presentation slots and reads the two that start out empty, giving a static
 * default value when nothing is installed.
 */
#include "client/presentation/presentation_services.h"

#include "client/presentation/item_drop_view_config.h"
#include "client/presentation/item_drop_view.h"
#include "shared/configs/catalog/world/audio_collections.h"

namespace tamrows::client {

namespace {

PresentationServices& Installed() {
    // Built on first use, so it does not depend on the order in which other statics are
    // initialised.
    static PresentationServices services;
    return services;
}

}  // namespace

PresentationServices& PresentationServices::Current() { return Installed(); }

const PresentationContent& PresentationServices::Content() {
    static const PresentationContent empty;
    const auto& installed = Current().globalContent;
    return installed ? installed() : empty;
}

const ItemDropViewConfig& PresentationServices::DropConfig() {
    static const ItemDropViewConfig defaults;
    const auto& installed = Current().dropConfig;
    return installed ? installed() : defaults;
}

// Assigns into the existing object, so references obtained from Current stay valid and see the
// defaults.
void PresentationServices::Reset() { Installed() = PresentationServices(); }

}  // namespace tamrows::client
