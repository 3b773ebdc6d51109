#pragma once

#include <algorithm>
#include <variant>

#include "shared/framework/configloader/config_type.h"
#include "shared/runtime/config_field_attributes.h"

namespace tamrows::configs::detail {

// Takes the members of T marked as deployment secrets out of T's config type, so that the packed
// configuration can never carry them: the packer and the dump do not see them, and a file naming
// one is rejected like any unknown field. The members stay on the C++ type, where the host
// installs the deployment's values. Registration only; repeating it changes nothing.
template <class T>
void KeepDeploymentSecretsOutOfPackedFiles(korv::ConfigType& type) {
    for (const korv::ConfigFieldMarkers& entry : korv::ConfigFieldTraits<T>::fields) {
        const bool secret = std::any_of(entry.attributes.begin(), entry.attributes.end(), [](const auto& attribute) {
            return std::holds_alternative<korv::DeploymentSecretAttribute>(attribute);
        });
        if (!secret) continue;
        std::erase_if(type.fields, [&](const korv::ConfigField& field) { return field.name == entry.member; });
    }
}

}  // namespace tamrows::configs::detail
