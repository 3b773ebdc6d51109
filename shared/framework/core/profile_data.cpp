/*
 * Finds a module's bytes without inserting an entry for an absent name.
 */
#include "shared/framework/core/profile_data.h"

namespace korv {

const Bytes* ProfileData::operator[](std::string_view moduleName) const {
    auto it = Data.find(std::string(moduleName));
    return it == Data.end() ? nullptr : &it->second;
}

}  // namespace korv
