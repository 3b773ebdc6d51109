#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shared/runtime/reflected_type.h"

namespace korv {

// The start-up pass over the program's registered types. Each library that takes part adds itself
// with RegisterLibrary (its name, the libraries it uses, its registration function) from the one
// start-up path; Initialize then orders the libraries after the ones they use, runs their
// registration functions (again on every pass), and walks their types in declaration order to fill the registries.
// Start-up thread only; the registries are read without locks afterwards.
class ReflectionInitialization {
public:
    // The library that defines the start-up markers: only libraries using it (directly or not) take
    // part.
    static constexpr std::string_view kSeedLibrary = "Korv.Core";

    using RegisterTypes = std::function<void(TypeRegistrar&)>;
    // Short name to type; one map per base type, kept across passes.
    using SubTypeMap = std::map<std::string, const ReflectedType*>;

    // Adds (or, for a name already added, replaces) a library.
    static void RegisterLibrary(std::string name, std::vector<std::string> references, RegisterTypes registerTypes);

    // One full pass. Logs "Project assemblies: " with the ordered library names; rebuilds the module
    // lists (PolymorphicTypes is kept and overwritten). A failing type is logged as "Unable to
    // reflection-initialize type {full name}" with its error and skipped; a failure of a type hook
    // or static key fill ends the pass with that error and leaves initialized false.
    static void Initialize();

    // Runs the static initialisers of the type's registered class chain, topmost base first; each
    // at most once in the program's life. A static initialiser that failed raises its error again
    // whenever its type's chain is run.
    static void RunClassConstructor(const ReflectedType& type);
    static void RunClassConstructor(std::type_index type);

    // The live map of subtypes of baseType, created empty when none is registered yet.
    static SubTypeMap& GetSubTypes(std::type_index baseType);
    // The registered subtype of that short name, or null.
    static const ReflectedType* GetSubType(std::type_index baseType, const std::string& name);
    // The short name: the type's name, or for a nested type "Enclosing.Name".
    static std::string GetTypeName(const ReflectedType& type);
    // Whether the module class is marked InitModuleAttribute.
    static bool NeedInitModule(std::type_index moduleType);
    // The module classes observing the event type, or null when none.
    static const std::vector<const ReflectedType*>* GetModulesHandlingEvent(std::type_index eventType);
    // The registered type, or null.
    static const ReflectedType* Find(std::type_index type);

    // The libraries that take part, in dependency order (filled by Initialize).
    static std::vector<std::string>& projectAssemblies();
    static std::map<std::type_index, std::shared_ptr<SubTypeMap>>& PolymorphicTypes();
    static std::vector<const ReflectedType*>& ModulesToInit();
    static std::map<std::type_index, std::vector<const ReflectedType*>>& ModulesHandlingEvents();
    static std::vector<const ReflectedType*>& ModulesHandlingAllEvents();
    static bool initialized();

    // The names of the libraries, ordered: libraries are given as (name, references) in load
    // order, a later one of the same name replacing an earlier; the result is seed plus every
    // library depending on it, each after the libraries it references (a cycle ends the ordering
    // with the remaining ones in discovery order).
    static std::vector<std::string> GetAssembliesReferencingAssembly(
        const std::vector<std::pair<std::string, std::vector<std::string>>>& libraries, std::string_view seed);
};

}  // namespace korv
