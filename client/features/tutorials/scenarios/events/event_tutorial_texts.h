#pragma once

#include <memory>

#include "client/features/tutorials/scenarios/held_object.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The static texts of an event tutorial class T (a static KeyClass()), named on the first call:
// no config type names them, and an unnamed key renders no text.
template <class T>
void NameEventTutorialKeys() {
    static const bool named = [] {
        korv::localization::StaticLocalization::LocalizeStaticKeys(T::KeyClass());
        return true;
    }();
    (void)named;
}

// The text of a static key for a speech box.
inline korv::localization::LStringPtr EventTutorialText(const korv::localization::Lkey<>& key) {
    return KeyText(key);
}

}  // namespace tamrows::client
