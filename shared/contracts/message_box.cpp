#include "shared/contracts/message_box.h"

#include <string_view>

namespace quarnel::pmb {

bool IsZephMessage(const PMBMessage& message) {
    return message.Type && std::string_view(*message.Type).starts_with(kZephTypePrefix);
}

}  // namespace quarnel::pmb
