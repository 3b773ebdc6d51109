/*
 * Registers the sample enum, structs and item class as one config library, by handing
 * RegisterTypes as a callback to ReflectionInitialization together with the library's name and the
 * names of two other libraries.
 */
#include "tools/configtool/sample_configs.h"

#include "shared/runtime/config_types.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::tools {
namespace {

void RegisterTypes(korv::TypeRegistrar& registrar) {
    // Base types go first, as SampleItemData derives from korv::GameItemBase.
    korv::RegisterConfigBaseTypes(registrar);
    korv::ConfigTypes configs(registrar, kSampleLibrary);
    configs.Type<SampleRarity>("SampleRarity", "tamrows::tools::SampleRarity");
    configs.Type<SampleAmount>("SampleAmount", "tamrows::tools::SampleAmount");
    configs.Type<SampleStep>("SampleStep", "tamrows::tools::SampleStep");
    configs.Type<SampleItemData>("SampleItemData", "tamrows::tools::SampleItemData");
}

}  // namespace

void RegisterSampleConfigs() {
    korv::ReflectionInitialization::RegisterLibrary(kSampleLibrary, {"Korv.Core", "Korv.Extended"}, RegisterTypes);
}

}  // namespace tamrows::tools
