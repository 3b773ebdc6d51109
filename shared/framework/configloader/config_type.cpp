/*
 * Keeps the process-wide registry of type descriptions and answers questions about them by walking
 * the chain of base types. Adopt adds a description and ById finds it again. Types are compared by
 * address, so there must be one description per type, which Adopt and ArrayOf see to. The helpers
 * in detail raise the errors for values and fields that do not fit.
 */
#include "shared/framework/configloader/config_type.h"

#include <unordered_map>

#include "shared/framework/configloader/config_type_of.h"

namespace korv {
namespace {

// A local static is built on first use, so descriptions can be adopted while other statics are
// still being initialised. The unique_ptr keeps each description's address fixed when the map
// rehashes.
std::unordered_map<std::type_index, std::unique_ptr<ConfigType>>& Described() {
    static std::unordered_map<std::type_index, std::unique_ptr<ConfigType>> types;
    return types;
}

std::string ConfigTypeLabel(const ConfigType* type) {
    if (type == nullptr) return "an unknown type";
    if (!type->shortName.empty()) return type->shortName;
    return type->name.empty() ? std::string(type->id.name()) : type->name;
}

}  // namespace

// The nearest type wins: a field hides one of the same name in a base.
const ConfigField* ConfigType::FindField(std::string_view fieldName) const {
    for (const ConfigType* current = this; current != nullptr; current = current->base) {
        for (const ConfigField& field : current->fields) {
            if (field.name == fieldName) return &field;
        }
    }
    return nullptr;
}

bool ConfigType::IsA(const ConfigType& other) const {
    for (const ConfigType* current = this; current != nullptr; current = current->base) {
        if (current == &other) return true;
    }
    return false;
}

// Converts one base at a time, since a base part may lie at another address than the whole object.
// Gives null when target is not in the chain or a step has no toBase.
void* ConfigType::CastTo(void* object, const ConfigType& target) const {
    for (const ConfigType* current = this; current != nullptr; current = current->base) {
        if (current == &target) return object;
        if (current->toBase == nullptr) return nullptr;
        object = current->toBase(object);
    }
    return nullptr;
}

ConfigType& ConfigType::ArrayOf() const {
    // Made on first request and then kept, so repeated calls return the same description, owned by
    // its element type.
    if (!arrayOf_) {
        arrayOf_ = std::make_unique<ConfigType>(std::type_index(typeid(ConfigArray)), ConfigTypeKind::Array, 0);
        arrayOf_->element = this;
    }
    return *arrayOf_;
}

const ConfigType* ConfigType::ById(std::type_index typeId) {
    const auto& types = Described();
    const auto it = types.find(typeId);
    return it == types.end() ? nullptr : it->second.get();
}

ConfigType& ConfigType::Adopt(std::unique_ptr<ConfigType> type) {
    auto& slot = Described()[type->id];
    // The first description of a type stays. A later one is destroyed on return, so callers must
    // use the returned reference rather than a pointer they kept.
    if (!slot) slot = std::move(type);
    return *slot;
}

namespace detail {

void ThrowConfigValueMismatch(const ConfigType* expected, std::string_view what) {
    throw ArgumentException("value", "A value that is not " + std::string(what) + " cannot be stored in a field of type " +
                                         ConfigTypeLabel(expected) + ".");
}

void ThrowConfigFieldUnsupported() {
    throw NotSupportedException("The packed configuration cannot carry a field of this member type");
}

const ConfigObject* ConfigObjectOf(const ConfigEntry& entry, const ConfigType& expected) {
    const auto* object = std::get_if<ConfigObject>(&entry);
    // A class derived from expected is accepted; an entry holding anything but a typed object
    // throws, so the result is never null.
    if (object == nullptr || object->type == nullptr || !object->type->IsA(expected)) {
        ThrowConfigValueMismatch(&expected, "an object of that class");
    }
    return object;
}

}  // namespace detail
}  // namespace korv
