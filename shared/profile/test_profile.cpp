/*
 * Builds a whole profile in memory from the module registry and can write it out as BSON. The
 * constructor makes the modules, indexes them by type and runs their set-up steps; after that
 * GetModule looks them up and DumpProfile serializes them.
 */
#include "shared/profile/test_profile.h"

#include "shared/framework/core/guid.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/serialization/bson_writer.h"
#include "shared/framework/serialization/serialization.h"

namespace tamrows {

TestProfile::TestProfile(korv::Timestamp startTime) : id_(korv::Guid::NewGuid().ToString()), time_(startTime) {
    // Comes before the factories run, so module code that asks for the current profile already
    // gets this one.
    korv::Profile::SetCurrent(this);
    for (const korv::ModuleTypeInfo& info : korv::ModuleBase::allModules()) {
        modules_.push_back(info.factory());
        byType_[info.type] = modules_.back().get();
    }
    // A second loop, so that a module's set-up can reach any other module through GetModule,
    // whatever the registry order.
    for (const auto& module : modules_) {
        module->ServerCreate();
        module->Validate();
        module->Deserialize(korv::SerializeMode::Server);
    }
}

korv::ModuleBase& TestProfile::GetModule(std::type_index type, bool readOnly) {
    const auto found = byType_.find(type);
    if (found == byType_.end()) throw korv::KeyNotFoundException(std::string("No module ") + type.name() + " in the test profile");
    if (!readOnly) MarkAsDirty(*found->second);
    return *found->second;
}

std::vector<std::uint8_t> TestProfile::DumpProfile() const {
    korv::BsonWriter writer;
    writer.WriteStartDocument();
    for (const auto& module : modules_) {
        const auto& object = *module;  // typeid of a plain reference: no side effect to evaluate
        const korv::ISerializer* serializer = korv::Serialization::GetSerializer(typeid(object));
        if (serializer == nullptr) continue;
        writer.WriteName(module->name());
        // The cast to const void* gives the address of the complete object, which fits the
        // serializer picked by its dynamic type; a base pointer could differ from it.
        serializer->SerializeUntyped(writer, dynamic_cast<const void*>(module.get()));
    }
    writer.WriteEndDocument();
    return writer.ToBytes();
}

}  // namespace tamrows
