#pragma once

#include <cstdint>

#include "shared/runtime/shared_logic_config_provider.h"

namespace tamrows::configs::detail {

// A pointer that an item's Init publishes for the configuration being initialised (an Instance
// holder). It reads as null once a later initialisation pass has begun, so a reload that lacks the
// item never hands out the old configuration's object. Set on the start-up thread; read after.
template <class T>
class ConfigSetPointer {
public:
    void Set(T* value) noexcept {
        value_ = value;
        pass_ = korv::SharedLogicConfigProvider::InitPass();
    }
    T* Get() const noexcept { return pass_ == korv::SharedLogicConfigProvider::InitPass() ? value_ : nullptr; }

private:
    T* value_ = nullptr;
    std::uint64_t pass_ = 0;
};

}  // namespace tamrows::configs::detail
