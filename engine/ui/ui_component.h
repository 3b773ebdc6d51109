#pragma once

#include <cstdint>

#include "engine/core/scene_object.h"

namespace engine::ui {

// The base of the UI's components: it tells their kind without a type test, so the layout walk
// sorts an object's components with one cast each.
class UiComponent : public core::Component {
public:
    enum Kind : std::uint8_t { kRect = 1, kCanvas = 2, kGraphic = 4, kClip = 8, kGroup = 16, kModifier = 32 };
    Kind UiKind() const { return kind_; }

    // The UI component of `component`, or nullptr.
    static UiComponent* Of(core::Component* component) { return dynamic_cast<UiComponent*>(component); }

protected:
    explicit UiComponent(Kind kind) : kind_(kind) {}

private:
    Kind kind_;
};

}  // namespace engine::ui
