#include "shared/framework/core/error_type.h"

#include <boost/describe/enum_to_string.hpp>

namespace korv {

std::string ErrorTypeName(ErrorType type) {
    const char* name = boost::describe::enum_to_string(type, nullptr);
    return name ? std::string(name) : std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace korv
