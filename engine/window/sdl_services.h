#pragma once

#include <string>

#include "engine/platform/sharing.h"

namespace engine::window {

// The desktop's clipboard through SDL; needs SDL's video (a WindowPlatform) while it is used.
class SdlClipboard : public platform::Clipboard {
public:
    std::string Get() const override;

protected:
    bool Put(const std::string& text) override;
};

// The desktop's URL opener through SDL (the system's default browser or mail program).
class SdlBrowser : public platform::Browser {
protected:
    bool Launch(const std::string& url) override;
};

}  // namespace engine::window
