#pragma once

#include <cstdint>
#include <string>

#include <boost/describe/class.hpp>

namespace engine::content {

// A reference to an asset by its GUID text and, inside that asset, a sub-asset name ("" for the
// asset itself). File form {"guid": "...", "sub": "..."}; empty `guid` is none.
struct AssetReference {
    std::string guid;
    std::string sub;
    friend bool operator==(const AssetReference&, const AssetReference&) = default;
    BOOST_DESCRIBE_CLASS(AssetReference, (), (guid, sub), (), ())
};

// A set of the 32 render layers, bit n for layer n. File form: the bits as one number.
struct LayerSet {
    std::uint32_t bits = 0;
    // Whether layer `layer` (0 to 31) is in the set.
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u) != 0; }
    friend bool operator==(LayerSet, LayerSet) = default;
};

}  // namespace engine::content
