#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_field_values.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/profile/asset_reference.h"

namespace korv {
class ConfigType;
}

namespace tamrows::configs {

class CutsceneInstance;

// The stored form of a cutscene reference: the cutscene asset's GUID as text (empty for none).
struct CutsceneRecord {
    std::string assetGuid;
    BOOST_DESCRIBE_CLASS(CutsceneRecord, (), (assetGuid), (), ())
};

// A reference to a cutscene asset (relation levels, expedition nodes, events); true when it names
// one.
class Cutscene : public AssetReference<CutsceneInstance> {
public:
    using AssetReference<CutsceneInstance>::AssetReference;
    // Set, and the loaded asset list knows the cutscene (the check the asset-bundle system
    // installs with AssetLoading::SetReferenceCheck; false without one).
    bool IsValid() const override;
    // The generic existence check of references does not apply to cutscenes.
    static constexpr bool validateExistense = false;
    // The record the packed configuration carries a cutscene reference as.
    static const korv::ConfigType& RecordType();
};

}  // namespace tamrows::configs

template <>
struct korv::ConfigValueTraits<tamrows::configs::Cutscene, void>
    : tamrows::configs::detail::AssetReferenceTraits<tamrows::configs::Cutscene> {};

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CutsceneRecord)
