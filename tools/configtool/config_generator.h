#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/config_type_table.h"

// A configuration made up from the type table alone: one object of every registered concrete class
// (classes derived from the data asset base are the roots; the others are made where fields hold
// them), every persisted field set to a value that differs from the class's default. References
// point at the one object of a concrete class of the field's type; arrays hold two elements, or
// one element of each concrete class for references; objects held by value are filled the same way.
// A class with a field the packed configuration cannot carry is left out (and reported). Used by
// the schema tests, the loader's fuzz seed and the load benchmark.
namespace tamrows::tools {

struct GeneratedConfigs {
    // The root objects (held by reference), one per concrete data-asset class, per copy. They own
    // the generated graph: references between roots do not own their target.
    std::vector<korv::ConfigValue> roots;
    // The concrete data-asset classes of the table of which no object was made.
    std::vector<std::string> uncovered;
    // Concrete classes no field of another class holds; one object of each is filled on its own
    // (its fields are checked) but cannot be packed, since roots are data assets.
    std::vector<std::string> unheld;
    // Fields that could not be given a non-default value ("Class.field: why").
    std::vector<std::string> problems;
    // Objects made, roots and nested ones.
    std::size_t objectCount = 0;
};

// How far the made objects reach. The defaults fill everything the schema tests check; smaller
// limits keep one object of every class and every field set, with fewer nested objects.
struct GenerateLimits {
    // Records held by reference nest this deep; past it a reference stays null.
    std::size_t maxDepth = 8;
    // Elements of an array of values or of objects held by value.
    std::size_t arrayLength = 2;
    // Which data-asset classes get their root object, by their position among the concrete ones
    // (all when empty); a reference to a class left out stays null.
    std::function<bool(std::size_t position)> takesRoot;
};

// Makes `copies` independent sets of objects (each with its own item ids) from the registered
// types of the table. Start-up thread, after registration.
GeneratedConfigs GenerateConfigs(std::int32_t copies = 1, const korv::ConfigTypeTable& table = korv::ConfigTypeTable::Global(),
                                 GenerateLimits limits = {});

// Packs the roots as "configs.bin" bytes (root element type: the data asset base).
std::vector<std::uint8_t> PackGenerated(const std::vector<korv::ConfigValue>& roots);

// A canonical text of a value for comparisons: plain values by their bytes, texts, arrays and
// objects held by value in full (type and fields), references as the referenced object's class
// and its position in `roots` (or in full when it is not a root). Two graphs with equal texts
// hold the same data.
std::string CanonicalText(const korv::ConfigValue& value, const std::vector<korv::ConfigValue>& roots);

// The canonical text of every field of an object (AllFields order), by "Class.field".
std::map<std::string, std::string> FieldTexts(const korv::ConfigValue& object, const std::vector<korv::ConfigValue>& roots);

}  // namespace tamrows::tools
