#pragma once

#include "client/gui/core/ui_object.h"

namespace tamrows::client {

template <class T = void>
class UIBlueprint;

// The base of UI template objects copied into a container (tooltips, banners, inline popups); it
// adds nothing to UIObject. Its typed form and the operations that open a template inside a
// container come with the tooltip and banner framework.
template <>
class UIBlueprint<void> : public UIObject {
protected:
    UIBlueprint() = default;
    UIBlueprint(const UIBlueprint& other) : UIObject(other) {}
};

}  // namespace tamrows::client
