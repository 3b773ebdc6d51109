/*
 * Converts modules to and from BSON by the object's run-time class, so callers holding a
 * ModuleBase still get the derived class's fields.
 */
#include "shared/runtime/detail/module_codec.h"

#include "shared/framework/serialization/serialization.h"

namespace korv::detail {

Bytes SerializeModule(const ModuleBase& module) {
    const ISerializer* serializer = Serialization::GetSerializer(typeid(module), true);
    if (!serializer) {
        throw NotSupportedException("Module " + std::string(module.name()) + " has no registered serializer");
    }
    BsonWriter writer;
    // The serializers work on the most derived object, whatever base the module is seen through.
    serializer->SerializeUntyped(writer, dynamic_cast<const void*>(&module));
    return writer.ToBytes();
}

std::unique_ptr<ModuleBase> ReadModule(const ModuleTypeInfo& info, std::span<const std::uint8_t> bytes) {
    std::unique_ptr<ModuleBase> module = info.factory();
    PopulateModule(*module, bytes);
    return module;
}

void PopulateModule(ModuleBase& module, std::span<const std::uint8_t> bytes) {
    // The typeid names the most derived class, so the address must be that object's start too; a
    // base subobject may lie at an offset.
    Serialization::Populate(bytes, typeid(module), dynamic_cast<void*>(&module));
}

}  // namespace korv::detail
