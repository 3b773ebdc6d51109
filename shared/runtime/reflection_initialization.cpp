/*
 * Keeps the program's registered types in one process-wide State and turns the libraries'
 * declarations into lookup tables. RegisterLibrary must come before Initialize, which selects and
 * orders the libraries, has them declare their types, then walks those types to run hooks, fill
 * static keys and apply markers. Declarations go through State as the TypeRegistrar, and the
 * tables share ReflectedType objects by pointer. The lookups read the same state, and Find also
 * serves the pass itself to follow base and enclosing types.
 */
#include "shared/runtime/reflection_initialization.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "shared/framework/core/logger.h"

namespace korv {
namespace {

struct Library {
    std::string name;
    std::vector<std::string> references;
    ReflectionInitialization::RegisterTypes registerTypes;
    std::vector<ReflectedType*> types;  // declaration order
};

// Everything registered so far. Types live until the end of the run so the registries may hold
// pointers to them across passes; each pass runs the registration functions again.
struct State final : TypeRegistrar {
    std::vector<Library> libraries;  // load order
    // A deque because emplace_back leaves references to existing elements valid; byId, the library
    // lists and the registries all point in here.
    std::deque<ReflectedType> types;
    std::unordered_map<std::type_index, ReflectedType*> byId;
    std::vector<TypeHook> hooks;
    Library* declaring = nullptr;
    std::set<std::type_index> staticInitializersRun;
    // The error of a static initialiser that failed; raised again on every later run request.
    std::map<std::type_index, std::exception_ptr> staticInitializerErrors;

    std::vector<std::string> projectAssemblies;
    std::map<std::type_index, std::shared_ptr<ReflectionInitialization::SubTypeMap>> polymorphicTypes;
    std::vector<const ReflectedType*> modulesToInit;
    std::map<std::type_index, std::vector<const ReflectedType*>> modulesHandlingEvents;
    std::vector<const ReflectedType*> modulesHandlingAllEvents;
    bool initialized = false;

    void AddTypeHook(TypeHook hook) override { hooks.push_back(std::move(hook)); }

    // Must be called from inside a registration function, as declaring is set only there. A known
    // id gets its existing object reset to a blank one for that id, so old pointers see the new
    // declaration and nothing of the previous one remains.
    ReflectedType& Declare(std::type_index id, std::string_view name, std::string_view fullName) override {
        ReflectedType* type = nullptr;
        if (const auto it = byId.find(id); it != byId.end()) {
            type = it->second;
            *type = ReflectedType(id);
            // Removing the type from all lists first keeps it in exactly one: a type declared
            // twice is walked once, at the place of its last declaration.
            for (Library& library : libraries) {
                std::erase(library.types, type);
            }
        } else {
            type = &types.emplace_back(id);
            byId.emplace(id, type);
        }
        type->name = std::string(name);
        type->fullName = std::string(fullName);
        declaring->types.push_back(type);
        return *type;
    }
};

State& GetState() {
    static State state;
    return state;
}

// The markers a type carries: its own, then the inherited kinds from its base chain, one per kind
// (the nearest declaration wins).
std::vector<ReflectionInitAttribute> MarkersOf(const ReflectedType& type) {
    std::vector<ReflectionInitAttribute> result = type.markers;
    // Kinds are compared by variant alternative, not content: with its own MapSubTypesAttribute
    // for A, a type does not inherit one for B.
    auto hasKind = [&result](std::size_t kind) {
        return std::any_of(result.begin(), result.end(), [kind](const auto& m) { return m.index() == kind; });
    };
    std::set<std::type_index> visited{type.id};
    for (const ReflectedType* base = type.baseId ? ReflectionInitialization::Find(*type.baseId) : nullptr;
         base != nullptr && visited.insert(base->id).second;
         base = base->baseId ? ReflectionInitialization::Find(*base->baseId) : nullptr) {
        // Collected apart from result so that two markers of one kind on the same base are both
        // inherited; added directly, the first would hide the second.
        std::vector<ReflectionInitAttribute> inherited;
        for (const auto& marker : base->markers) {
            if (!std::holds_alternative<InitializeTypeAttribute>(marker) && !hasKind(marker.index())) {
                inherited.push_back(marker);
            }
        }
        result.insert(result.end(), inherited.begin(), inherited.end());
    }
    return result;
}

// A throwing static initialiser leaves this function at once, so the type's remaining markers and
// its module registration are skipped, while entries already added stay.
void ApplyMarkers(State& state, const ReflectedType& type) {
    for (const auto& marker : MarkersOf(type)) {
        if (std::holds_alternative<InitializeTypeAttribute>(marker) ||
            std::holds_alternative<InitializeTypeWithChildrenAttribute>(marker)) {
            ReflectionInitialization::RunClassConstructor(type);
        } else if (const auto* map = std::get_if<MapSubTypesAttribute>(&marker)) {
            // An abstract class is not mapped itself, though its descendants still inherit the
            // marker. Types sharing a short name under one base overwrite each other, the last one
            // walked winning.
            if (!type.isAbstract && !type.isGeneric) {
                ReflectionInitialization::GetSubTypes(map->baseType)[ReflectionInitialization::GetTypeName(type)] = &type;
            }
        } else if (std::holds_alternative<InitModuleAttribute>(marker) && type.isModule) {
            state.modulesToInit.push_back(&type);
        }
    }
    if (type.isModule && !type.isAbstract && !type.isGeneric) {
        for (const std::type_index& event : type.observedEvents) {
            state.modulesHandlingEvents[event].push_back(&type);
        }
        if (type.observesAllEvents) {
            state.modulesHandlingAllEvents.push_back(&type);
        }
        if (type.registerModule) {
            type.registerModule();
        }
    }
}

// Runs the library's registration function. A type declared again keeps its ReflectedType object,
// so registries filled by an earlier pass stay valid.
void DeclareTypes(State& state, Library& library) {
    state.declaring = &library;
    library.types.clear();
    if (library.registerTypes) {
        library.registerTypes(state);
    }
    state.declaring = nullptr;
}

}  // namespace

// A replaced library keeps its place in the load order. Its types list is empty until the next
// pass fills it.
void ReflectionInitialization::RegisterLibrary(std::string name, std::vector<std::string> references,
                                               RegisterTypes registerTypes) {
    State& state = GetState();
    Library library{std::move(name), std::move(references), std::move(registerTypes), {}};
    const auto it = std::find_if(state.libraries.begin(), state.libraries.end(),
                                 [&](const Library& l) { return l.name == library.name; });
    if (it != state.libraries.end()) {
        *it = std::move(library);
    } else {
        state.libraries.push_back(std::move(library));
    }
}

// Grows a set from the seed by adding libraries that reference a member, then repeatedly takes out
// the first one whose references have all left the set. With seed S and libraries B (uses A and S)
// then A (uses S), discovery gives S, B, A; S goes first, B must wait for A, and the result is S,
// A, B.
std::vector<std::string> ReflectionInitialization::GetAssembliesReferencingAssembly(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& libraries, std::string_view seed) {
    // Later libraries of the same name replace earlier ones; keep first-seen order.
    std::vector<std::pair<std::string, std::vector<std::string>>> relevant;
    for (const auto& library : libraries) {
        const auto it = std::find_if(relevant.begin(), relevant.end(),
                                     [&](const auto& r) { return r.first == library.first; });
        if (it != relevant.end()) {
            it->second = library.second;
        } else {
            relevant.push_back(library);
        }
    }
    auto references = [&relevant](const std::string& name) -> const std::vector<std::string>& {
        static const std::vector<std::string> none;
        const auto it = std::find_if(relevant.begin(), relevant.end(), [&](const auto& r) { return r.first == name; });
        return it == relevant.end() ? none : it->second;
    };

    std::vector<std::string> set{std::string(seed)};
    // An index, since push_back inside the loop may reallocate set. The membership test keeps
    // names unique, so the loop ends even when libraries reference each other.
    for (std::size_t next = 0; next < set.size(); ++next) {
        for (const auto& [name, refs] : relevant) {
            if (std::find(set.begin(), set.end(), name) == set.end() &&
                std::find(refs.begin(), refs.end(), set[next]) != refs.end()) {
                set.push_back(name);
            }
        }
    }

    std::vector<std::string> ordered;
    while (!set.empty()) {
        const auto ready = std::find_if(set.begin(), set.end(), [&](const std::string& name) {
            const auto& refs = references(name);
            return std::none_of(refs.begin(), refs.end(), [&](const std::string& ref) {
                return ref != name && std::find(set.begin(), set.end(), ref) != set.end();
            });
        });
        if (ready == set.end()) {
            ordered.insert(ordered.end(), set.begin(), set.end());
            break;
        }
        ordered.push_back(*ready);
        set.erase(ready);
    }
    return ordered;
}

// Works in two rounds: the participating libraries all declare their types before the first type
// is processed. Hooks therefore also see types declared before them, and base and enclosing types
// are found whatever the order.
void ReflectionInitialization::Initialize() {
    State& state = GetState();
    std::vector<std::pair<std::string, std::vector<std::string>>> loaded;
    for (const Library& library : state.libraries) {
        loaded.emplace_back(library.name, library.references);
    }
    state.projectAssemblies.clear();
    for (std::string& name : GetAssembliesReferencingAssembly(loaded, kSeedLibrary)) {
        // The seed is in the result even when no library of that name was registered; dropping it
        // here guarantees that the search below finds a library for each name.
        if (std::any_of(state.libraries.begin(), state.libraries.end(), [&](const Library& l) { return l.name == name; })) {
            state.projectAssemblies.push_back(std::move(name));
        }
    }
    Logger::Current().Log("Project assemblies: " + fmt::format("{}", fmt::join(state.projectAssemblies, ", ")));

    state.initialized = false;
    state.modulesHandlingAllEvents.clear();
    state.modulesHandlingEvents.clear();
    state.modulesToInit.clear();

    std::vector<Library*> order;
    for (const std::string& name : state.projectAssemblies) {
        auto it = std::find_if(state.libraries.begin(), state.libraries.end(), [&](const Library& l) { return l.name == name; });
        order.push_back(&*it);
    }
    // Registration functions add their hooks again on every pass; hooks kept from the last one
    // would run twice per type.
    state.hooks.clear();
    for (Library* library : order) {
        DeclareTypes(state, *library);
    }

    for (Library* library : order) {
        for (ReflectedType* type : library->types) {
            // Generic types get no hooks, keys or markers applied, yet remain in byId, so classes
            // derived from them still inherit their markers.
            if (type->isGeneric) {
                continue;
            }
            for (const TypeHook& hook : state.hooks) {
                hook(*type);
            }
            if (type->staticKeys) {
                type->staticKeys();
            }
            try {
                ApplyMarkers(state, *type);
            } catch (const std::exception& error) {
                Logger::Current().LogError("Unable to reflection-initialize type " + type->fullName);
                Logger::Current().LogException(error);
            }
        }
    }
    state.initialized = true;
}

// Collects the chain from the type up to its topmost registered base, then walks it backwards: for
// C derived from B derived from A, the initialisers run A, B, C. A failed base also stops the
// classes below it.
void ReflectionInitialization::RunClassConstructor(const ReflectedType& type) {
    State& state = GetState();
    std::vector<const ReflectedType*> chain;
    std::set<std::type_index> visited;
    for (const ReflectedType* current = &type; current != nullptr && visited.insert(current->id).second;
         current = current->baseId ? Find(*current->baseId) : nullptr) {
        chain.push_back(current);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const ReflectedType& link = **it;
        if (const auto failed = state.staticInitializerErrors.find(link.id); failed != state.staticInitializerErrors.end()) {
            std::rethrow_exception(failed->second);
        }
        // The id is recorded before the call, so an initialiser that asks for its own type again,
        // directly or through another, does not recurse.
        if (link.staticInitializer && state.staticInitializersRun.insert(link.id).second) {
            try {
                link.staticInitializer();
            } catch (...) {
                state.staticInitializerErrors.emplace(link.id, std::current_exception());
                throw;
            }
        }
    }
}

void ReflectionInitialization::RunClassConstructor(std::type_index type) {
    if (const ReflectedType* found = Find(type)) {
        RunClassConstructor(*found);
    }
}

ReflectionInitialization::SubTypeMap& ReflectionInitialization::GetSubTypes(std::type_index baseType) {
    auto& slot = GetState().polymorphicTypes[baseType];
    if (!slot) {
        slot = std::make_shared<SubTypeMap>();
    }
    return *slot;
}

const ReflectedType* ReflectionInitialization::GetSubType(std::type_index baseType, const std::string& name) {
    const SubTypeMap& map = GetSubTypes(baseType);
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

// Only the directly enclosing type is prefixed: C inside B inside A gives "B.C". If the enclosing
// type is not registered, the plain name is used.
std::string ReflectionInitialization::GetTypeName(const ReflectedType& type) {
    if (type.enclosingId) {
        if (const ReflectedType* enclosing = Find(*type.enclosingId)) {
            return enclosing->name + "." + type.name;
        }
    }
    return type.name;
}

bool ReflectionInitialization::NeedInitModule(std::type_index moduleType) {
    const auto& modules = GetState().modulesToInit;
    return std::any_of(modules.begin(), modules.end(), [&](const ReflectedType* t) { return t->id == moduleType; });
}

// The vector belongs to the registry, which the next Initialize clears, so the pointer must not be
// kept across passes.
const std::vector<const ReflectedType*>* ReflectionInitialization::GetModulesHandlingEvent(std::type_index eventType) {
    auto& map = GetState().modulesHandlingEvents;
    const auto it = map.find(eventType);
    return it == map.end() ? nullptr : &it->second;
}

// Ids are never removed, so a type from an earlier pass is still found even if the latest one did
// not declare it.
const ReflectedType* ReflectionInitialization::Find(std::type_index type) {
    auto& byId = GetState().byId;
    const auto it = byId.find(type);
    return it == byId.end() ? nullptr : it->second;
}

std::vector<std::string>& ReflectionInitialization::projectAssemblies() { return GetState().projectAssemblies; }
std::map<std::type_index, std::shared_ptr<ReflectionInitialization::SubTypeMap>>& ReflectionInitialization::PolymorphicTypes() {
    return GetState().polymorphicTypes;
}
std::vector<const ReflectedType*>& ReflectionInitialization::ModulesToInit() { return GetState().modulesToInit; }
std::map<std::type_index, std::vector<const ReflectedType*>>& ReflectionInitialization::ModulesHandlingEvents() {
    return GetState().modulesHandlingEvents;
}
std::vector<const ReflectedType*>& ReflectionInitialization::ModulesHandlingAllEvents() {
    return GetState().modulesHandlingAllEvents;
}
bool ReflectionInitialization::initialized() { return GetState().initialized; }

}  // namespace korv
