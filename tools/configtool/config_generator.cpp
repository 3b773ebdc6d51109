/*
 * Fills sample objects from a type table and turns object graphs into comparable text.
 * GenerateConfigs runs MakeCopy once per copy and then Finish, which relies on the record of
 * classes the copies have touched. Fill walks an object's fields and Make picks a value by type
 * kind, coming back to Fill through Object for nested classes, with the depth passed along to
 * bound records held by reference. AppendText writes the text: CanonicalText and FieldTexts give
 * it the positions of the roots, while Fill uses it without them to check that a field has left
 * its default.
 */
#include "tools/configtool/config_generator.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <unordered_map>

#include "shared/framework/configloader/config_packer.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/guid.h"
#include "shared/runtime/reflected_type.h"
#include "shared/runtime/reflection_initialization.h"
#include "tools/configtool/schema_listing.h"

namespace tamrows::tools {
namespace {

using korv::ConfigField;
using korv::ConfigType;
using korv::ConfigTypeKind;
using korv::ConfigValue;

// A class without reflection data counts as concrete as long as it can be created.
bool IsConcreteClass(const ConfigType& type) {
    if (type.kind != ConfigTypeKind::Class || !type.create || type.isGenericDefinition) return false;
    const korv::ReflectedType* reflected = korv::ReflectionInitialization::Find(type.id);
    return reflected == nullptr || !reflected->isAbstract;
}

std::string QualifiedField(const ConfigField& field) { return ListingName(*field.declaringType) + "." + field.name; }

void AppendText(const ConfigValue& value, const std::unordered_map<const void*, std::size_t>& roots, std::size_t depth, std::string& out);

// The deepest nesting the generator makes (GenerateLimits' default); a text stops past twice that.
const std::size_t kMaxDepth = GenerateLimits{}.maxDepth;

class Generator {
public:
    // Objects held by value inside each other cannot nest endlessly in C++, but records held by
    // reference can: past the limits' depth a reference stays null.
    Generator(const korv::ConfigTypeTable& table, GeneratedConfigs& out, GenerateLimits limits) : out_(out), limits_(limits) {
        // Types that a freshly constructed table already holds are left out. Matching by name does
        // not rely on the two tables sharing their type objects.
        const korv::ConfigTypeTable preset;
        std::set<std::string> presetNames;
        for (const ConfigType* type : preset.Types()) presetNames.insert(type->name);
        for (const ConfigType* type : table.Types()) {
            if (!IsConcreteClass(*type) || presetNames.contains(type->name)) continue;
            // A class with a field the packed configuration cannot carry cannot be packed at all.
            if (const ConfigField* field = UnsupportedField(*type)) {
                Problem(QualifiedField(*field) + ": its type cannot be packed or is not registered, so no " + ListingName(*type) + " is made");
                continue;
            }
            concrete_.push_back(type);
        }
    }

    // Works in two passes. The roots are all created and entered in rootOf_ before the first is
    // filled, so a field can refer to a root that comes later in the list. Clearing rootOf_ keeps
    // the references of one copy from reaching into the copy before.
    void MakeCopy() {
        rootOf_.clear();
        std::vector<std::pair<const ConfigType*, std::shared_ptr<void>>> roots;
        std::size_t position = 0;
        for (const ConfigType* type : concrete_) {
            if (type->asDataAsset == nullptr) continue;
            // The position counts data-asset classes only and moves on for refused ones too: with
            // three such classes and a filter that refuses 1, the filter still sees 0, 1 and 2.
            if (limits_.takesRoot && !limits_.takesRoot(position++)) continue;
            roots.emplace_back(type, type->create());
            rootOf_[type] = roots.back().second;
        }
        for (const auto& [type, object] : roots) {
            Fill(*type, object.get(), 0);
            out_.roots.push_back(ConfigValue::MakeObject(type, object, true));
        }
    }

    // Has to run after the last copy, since made_ collects classes over the whole run. Objects
    // without a place in the graph are filled only for the checks in Fill and then dropped. Their
    // nested classes enter made_ too, so the loop passes over those it reaches later.
    void Finish() {
        for (const ConfigType* type : concrete_) {
            if (made_.contains(type)) continue;
            if (type->asDataAsset != nullptr) {
                out_.uncovered.push_back(ListingName(*type));
                continue;
            }
            out_.unheld.push_back(ListingName(*type));
            std::shared_ptr<void> object = type->create();
            Fill(*type, object.get(), 0);
        }
    }

private:
    static const ConfigField* UnsupportedField(const ConfigType& type) {
        for (const ConfigField* field : korv::AllFields(type)) {
            if (!field->supported || field->valueType() == nullptr) return field;
            if (korv::ConfigTypeTable::NameOf(*field->valueType()).empty()) return field;
        }
        return nullptr;
    }

    void Problem(const std::string& text) {
        if (reported_.insert(text).second) out_.problems.push_back(text);
    }

    // Passes no roots, so AppendText names a referenced data asset by its class and does not walk
    // into it. That is enough to compare a field with its default.
    static std::string Text(const ConfigValue& value) {
        std::string out;
        AppendText(value, {}, 0, out);
        return out;
    }

    // One instance per class, made on first use and kept. It must stay unwritten, or later objects
    // would be compared with the wrong defaults.
    void* Defaults(const ConfigType& type) {
        auto& slot = defaults_[&type];
        if (!slot) slot = type.create();
        return slot.get();
    }

    // Getters and setters work on the declaring class, so both the object and the defaults are
    // cast to it for each field. A field that throws is recorded as a problem and the remaining
    // ones are still filled.
    void Fill(const ConfigType& type, void* object, std::size_t depth) {
        made_.insert(&type);
        ++out_.objectCount;
        void* defaults = Defaults(type);
        for (const ConfigField* field : korv::AllFields(type)) {
            void* declaring = type.CastTo(object, *field->declaringType);
            const void* declaringDefaults = type.CastTo(defaults, *field->declaringType);
            if (!field->supported || field->valueType() == nullptr) {
                Problem(QualifiedField(*field) + ": its type cannot be packed");
                continue;
            }
            try {
                const ConfigValue initial = field->get(declaringDefaults);
                field->set(declaring, Make(*field->valueType(), field->byReference, field->name, depth, &initial));
                // The value is read back from the object, so a setter that ignores it is noticed
                // too.
                if (Text(field->get(declaring)) == Text(initial)) {
                    Problem(QualifiedField(*field) + ": no value differs from the default");
                }
            } catch (const std::exception& error) {
                Problem(QualifiedField(*field) + ": " + error.what());
            }
        }
    }

    // Only plain values use the default in initial, and array elements come without one. For an
    // array, byReference describes the elements. The name is handed on because it decides whether
    // a text becomes a GUID.
    ConfigValue Make(const ConfigType& type, bool byReference, const std::string& name, std::size_t depth, const ConfigValue* initial) {
        switch (type.kind) {
            case ConfigTypeKind::Value:
                return Raw(type, initial != nullptr && initial->kind == ConfigValue::Kind::Raw ? &initial->bytes : nullptr, name);
            case ConfigTypeKind::String: {
                ConfigValue text = ConfigValue::Make(ConfigValue::Kind::String, &type);
                // Texts that name an asset must be GUIDs.
                const bool guid = name.find("Guid") != std::string::npos || name.find("guid") != std::string::npos;
                text.text = guid ? korv::Guid::NewGuid().ToString() : name + "-" + std::to_string(++counter_);
                return text;
            }
            case ConfigTypeKind::Class:
                return Object(type, byReference, depth, 0);
            case ConfigTypeKind::Array:
                return Array(*type.element, byReference, name, depth);
        }
        return ConfigValue{};
    }

    // Bytes that differ from `avoid`: an enumerator, a small number, a fresh id, or a plain struct
    // of such values.
    ConfigValue Raw(const ConfigType& type, const std::vector<std::uint8_t>* avoid, const std::string& name = {}) {
        ConfigValue value = ConfigValue::Make(ConfigValue::Kind::Raw, &type);
        value.bytes.assign(type.size, 0);
        // A struct is built by setting fields on a fresh instance and copying its memory, which
        // needs a type that may be copied byte by byte. The default is not passed down; Fill
        // compares the whole struct afterwards.
        if (type.scalar == korv::ConfigScalar::None || !type.fields.empty()) {
            std::shared_ptr<void> object = type.create();
            for (const ConfigField& field : type.fields) field.set(object.get(), Raw(*field.valueType(), nullptr));
            std::memcpy(value.bytes.data(), object.get(), type.size);
            return value;
        }
        const auto differs = [&] { return avoid == nullptr || *avoid != value.bytes; };
        if (!type.enumerators.empty()) {
            // Tries the names from last to first: with 0, 1 and 2 and a default of 0 the answer is
            // 2, with a default of 2 it is 1. Copying the first bytes of the 64-bit number relies
            // on little-endian order.
            for (auto it = type.enumerators.rbegin(); it != type.enumerators.rend(); ++it) {
                std::memcpy(value.bytes.data(), &it->second, type.size);
                if (differs()) return value;
            }
            // Every named value is the default (an enumeration that names only its special value,
            // such as a main floor among numbered ones): one past the largest name.
            std::int64_t largest = type.enumerators.front().second;
            for (const auto& [valueName, number] : type.enumerators) largest = std::max(largest, number);
            const std::int64_t next = largest + 1;
            std::memcpy(value.bytes.data(), &next, std::min<std::size_t>(type.size, sizeof next));
            return value;
        }
        using S = korv::ConfigScalar;
        const std::uint32_t n = ++counter_;
        if (type.scalar == S::Bool) {
            value.bytes[0] = avoid != nullptr && !avoid->empty() && (*avoid)[0] != 0 ? 0 : 1;
        } else if (type.scalar == S::Float) {
            const float f = 1.5f + static_cast<float>(n % 7);
            std::memcpy(value.bytes.data(), &f, sizeof f);
        } else if (type.scalar == S::Double) {
            const double d = 2.25 + static_cast<double>(n % 7);
            std::memcpy(value.bytes.data(), &d, sizeof d);
        } else {
            // Ids are unique over the whole configuration, and so are version numbers (live offers
            // look their versions up by number and report a number listed twice), both growing in
            // the order they are made; other numbers stay small, since rules use them as counts
            // and sizes.
            const bool id = type.name.starts_with("korv.ItemId") || type.name.starts_with("korv.FileId") || name == "version";
            // A counter of 9 gives 1009 for an id and 4 otherwise (2 + 9 % 7). The small numbers
            // lie between 2 and 8 and repeat.
            const std::uint64_t number = id ? 1000 + n : 2 + n % 7;
            std::memcpy(value.bytes.data(), &number, std::min<std::size_t>(type.size, sizeof number));
        }
        // The number can meet the default by chance, such as 4 where the default is 4; raising the
        // lowest byte makes it 5. A byte of 255 wraps to 0, which still differs.
        if (!differs()) value.bytes[0] = static_cast<std::uint8_t>(value.bytes[0] + 1);
        return value;
    }

    // Classes turned away by the constructor are not offered. The result follows the order of
    // concrete_, so a pick means the same class from call to call.
    std::vector<const ConfigType*> ConcreteOf(const ConfigType& type) const {
        std::vector<const ConfigType*> result;
        for (const ConfigType* candidate : concrete_) {
            if (candidate->IsA(type)) result.push_back(candidate);
        }
        return result;
    }

    // An object of `type` (or, for a reference, of one of its concrete classes, the `pick`th):
    // the root object of that class for data assets, a new filled object otherwise.
    ConfigValue Object(const ConfigType& type, bool byReference, std::size_t depth, std::size_t pick) {
        std::vector<const ConfigType*> candidates;
        if (byReference) {
            candidates = ConcreteOf(type);
        } else if (IsConcreteClass(type)) {
            candidates.push_back(&type);
        }
        if (candidates.empty()) {
            Problem(ListingName(type) + ": no concrete class to make");
            return ConfigValue{};
        }
        // A single field passes 0 and gets the first candidate. Array passes its index, so three
        // candidates are met at 0, 1 and 2, and with one candidate every index wraps to it.
        const ConfigType& chosen = *candidates[pick % candidates.size()];
        if (byReference && chosen.asDataAsset != nullptr) {
            const auto root = rootOf_.find(&chosen);
            if (root == rootOf_.end()) return ConfigValue{};
            // The roots own themselves (GeneratedConfigs::roots); a reference to one does not own
            // it, as in a loaded configuration, so roots that refer to each other are still freed.
            return ConfigValue::MakeObject(&chosen, std::shared_ptr<void>(std::shared_ptr<void>(), root->second.get()), true);
        }
        // Objects held by value are not stopped here. With a limit of 8, an object filled at depth
        // 7 still gets new records, while references to further records inside those, at depth 8,
        // stay null.
        if (byReference && depth >= limits_.maxDepth) return ConfigValue{};
        std::shared_ptr<void> object = chosen.create();
        Fill(chosen, object.get(), depth + 1);
        return ConfigValue::MakeObject(&chosen, std::move(object), byReference);
    }

    ConfigValue Array(const ConfigType& element, bool byReference, const std::string& name, std::size_t depth) {
        ConfigValue array = ConfigValue::Make(ConfigValue::Kind::Array, &element);
        array.primitive = element.kind == ConfigTypeKind::Value;
        if (array.primitive) {
            for (std::size_t i = 0; i < limits_.arrayLength; ++i) {
                const ConfigValue one = Raw(element, nullptr);
                array.bytes.insert(array.bytes.end(), one.bytes.begin(), one.bytes.end());
            }
            return array;
        }
        std::size_t count = limits_.arrayLength;
        if (element.kind == ConfigTypeKind::Class && byReference) {
            // The count follows the number of classes instead of arrayLength, so each gets its
            // turn. At least one round is needed for Object to report a type without a concrete
            // class.
            count = std::max<std::size_t>(1, ConcreteOf(element).size());
        }
        for (std::size_t i = 0; i < count; ++i) {
            ConfigValue value = element.kind == ConfigTypeKind::Class ? Object(element, byReference, depth, i)
                                                                       : Make(element, byReference, name, depth, nullptr);
            // Null results are dropped, so past the depth limit or without a root the array is
            // shorter or even empty.
            if (value.kind != ConfigValue::Kind::Null) array.elements.push_back(std::move(value));
        }
        return array;
    }

    GeneratedConfigs& out_;
    GenerateLimits limits_;
    std::vector<const ConfigType*> concrete_;
    std::unordered_map<const ConfigType*, std::shared_ptr<void>> rootOf_;
    std::unordered_map<const ConfigType*, std::shared_ptr<void>> defaults_;
    std::set<const ConfigType*> made_;
    std::set<std::string> reported_;
    // Not reset between copies, which is what gives each copy its own ids and texts.
    std::uint32_t counter_ = 0;
};

void AppendHex(const std::vector<std::uint8_t>& bytes, std::string& out) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const std::uint8_t b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
}

// A shared object found in roots is written as its position, such as ref Class#2, even when it is
// the value first passed in. That and the depth bound end the walk through cyclic graphs.
void AppendText(const ConfigValue& value, const std::unordered_map<const void*, std::size_t>& roots, std::size_t depth, std::string& out) {
    switch (value.kind) {
        case ConfigValue::Kind::Null:
            out += "null";
            return;
        case ConfigValue::Kind::Raw:
            AppendHex(value.bytes, out);
            return;
        case ConfigValue::Kind::String:
            out += "\"" + value.text + "\"";
            return;
        case ConfigValue::Kind::Array:
            out += "[";
            AppendHex(value.bytes, out);
            for (const ConfigValue& element : value.elements) {
                AppendText(element, roots, depth, out);
                out += ",";
            }
            out += "]";
            return;
        case ConfigValue::Kind::Object: {
            const std::string name = value.type != nullptr ? ListingName(*value.type) : std::string("?");
            // An object held by value can lie at the same address as the root containing it, as
            // its first member, so the shared flag is checked as well.
            if (const auto it = roots.find(value.object.get()); it != roots.end() && value.shared) {
                out += "ref " + name + "#" + std::to_string(it->second);
                return;
            }
            if (value.shared && roots.empty() && value.type != nullptr && value.type->asDataAsset != nullptr) {
                // Without the roots (default checks) a reference is told by its class alone.
                out += "ref " + name;
                return;
            }
            // With the default depth of 8 the text is cut at level 17, which ends cycles of
            // records that are not roots.
            if (depth > 2 * kMaxDepth) {
                out += "{" + name + " ...}";
                return;
            }
            out += "{" + name + " ";
            for (const ConfigField* field : korv::AllFields(*value.type)) {
                out += field->name + "=";
                if (field->supported) {
                    AppendText(field->get(value.type->CastTo(value.object.get(), *field->declaringType)), roots, depth + 1, out);
                }
                out += ";";
            }
            out += "}";
            return;
        }
    }
}

// An object listed twice keeps its first position, because emplace does not overwrite. The keys
// are addresses, so the index holds only while the roots live.
std::unordered_map<const void*, std::size_t> RootIndex(const std::vector<ConfigValue>& roots) {
    std::unordered_map<const void*, std::size_t> index;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        if (roots[i].kind == ConfigValue::Kind::Object) index.emplace(roots[i].object.get(), i);
    }
    return index;
}

}  // namespace

GeneratedConfigs GenerateConfigs(std::int32_t copies, const korv::ConfigTypeTable& table, GenerateLimits limits) {
    GeneratedConfigs out;
    Generator generator(table, out, limits);
    for (std::int32_t i = 0; i < copies; ++i) generator.MakeCopy();
    generator.Finish();
    return out;
}

std::vector<std::uint8_t> PackGenerated(const std::vector<korv::ConfigValue>& roots) {
    return korv::ConfigPacker::Pack(korv::ConfigType::Of<korv::DataAsset>(), roots);
}

std::string CanonicalText(const korv::ConfigValue& value, const std::vector<korv::ConfigValue>& roots) {
    std::string out;
    AppendText(value, RootIndex(roots), 0, out);
    return out;
}

// Starts below the object itself, so a root is spelled out field by field where CanonicalText
// would give its position. The key carries the declaring class, which keeps equal names in a base
// and a derived class apart.
std::map<std::string, std::string> FieldTexts(const korv::ConfigValue& object, const std::vector<korv::ConfigValue>& roots) {
    std::map<std::string, std::string> texts;
    const auto index = RootIndex(roots);
    for (const ConfigField* field : korv::AllFields(*object.type)) {
        std::string text;
        if (field->supported) {
            AppendText(field->get(object.type->CastTo(object.object.get(), *field->declaringType)), index, 1, text);
        }
        texts[ListingName(*field->declaringType) + "." + field->name] = text;
    }
    return texts;
}

}  // namespace tamrows::tools
