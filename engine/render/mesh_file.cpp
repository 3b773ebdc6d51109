/*
 * Turns the JSON form of a mesh into a Mesh, or refuses it with an error that names the file. The
 * text is first read into a MeshRecord of plain number lists. FromJson then checks the list
 * lengths, converts indices, bind poses and weights while checking their values, and only after
 * that fills a mesh through its ordinary setters. Positions and normals are tested for finite
 * values during that last step, by Vectors.
 */
#include <boost/describe/class.hpp>
#include <cmath>
#include <cstdint>

#include "engine/content/json_record.h"
#include "engine/render/mesh.h"
#include "engine/render/render_error.h"
#include "engine/render/rig.h"

namespace engine::render {

namespace {

// The file form of a mesh: flat number arrays, three numbers a position or normal, three vertex
// indices a triangle, four bone indices and four weights a vertex, sixteen row-major numbers a
// bind pose. `type` is the asset kind a packed JSON asset names itself by.
struct MeshRecord {
    // FromJson below does not look at it.
    std::string type;
    std::string name;
    std::vector<double> positions;
    std::vector<double> normals;
    // Signed 64-bit numbers let a negative or oversized index arrive intact and be refused, where
    // a 32-bit field could not hold it.
    std::vector<std::int64_t> triangles;
    std::vector<std::int64_t> bones;
    std::vector<double> weights;
    std::vector<std::vector<double>> bindPoses;
};
// Boost.Describe knows only the members listed here, so a new field has to be added to this list
// as well as to the struct.
BOOST_DESCRIBE_STRUCT(MeshRecord, (), (type, name, positions, normals, triangles, bones, weights, bindPoses))

[[noreturn]] void Refuse(std::string_view file, const std::string& why) {
    throw RenderError("Mesh '" + std::string(file) + "': " + why);
}

// Three numbers at a time as vectors; every one finite.
std::vector<math::Vector3> Vectors(const std::vector<double>& numbers, std::string_view file, const char* what) {
    std::vector<math::Vector3> out;
    out.reserve(numbers.size() / 3);
    // Numbers left over after the last full three would be passed over silently, so FromJson
    // checks the lengths beforehand.
    for (std::size_t i = 0; i + 2 < numbers.size(); i += 3) {
        const math::Vector3 v{static_cast<float>(numbers[i]), static_cast<float>(numbers[i + 1]),
                              static_cast<float>(numbers[i + 2])};
        // Tested after narrowing to float, so a number such as 1e39, finite as a double but beyond
        // the float range, is refused too.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            Refuse(file, std::string(what) + " of vertex " + std::to_string(i / 3) + " is not finite");
        out.push_back(v);
    }
    return out;
}

}  // namespace

Mesh Mesh::FromJson(std::string_view bytes, std::string_view file) {
    std::vector<std::string> warnings;
    const auto record = content::FromJson<MeshRecord>(bytes, file, &warnings);
    // A number of the wrong kind would read as 0 and quietly bend the shape: refused instead.
    if (!warnings.empty()) Refuse(file, warnings.front());
    if (record.positions.size() % 3 != 0) Refuse(file, "positions hold " + std::to_string(record.positions.size()) + " numbers, not three a vertex");
    const std::size_t count = record.positions.size() / 3;
    if (count > kMaxFileVertices)
        Refuse(file, std::to_string(count) + " vertices, more than " + std::to_string(kMaxFileVertices));
    // Equal length also proves that the normals come in threes, as the positions were checked for
    // that above.
    if (!record.normals.empty() && record.normals.size() != record.positions.size())
        Refuse(file, std::to_string(record.normals.size()) + " normal numbers for " + std::to_string(count) + " vertices");
    if (record.triangles.size() % 3 != 0) Refuse(file, "triangles hold " + std::to_string(record.triangles.size()) + " indices, not three a triangle");
    std::vector<std::uint32_t> indices;
    indices.reserve(record.triangles.size());
    for (std::size_t i = 0; i < record.triangles.size(); ++i) {
        const std::int64_t index = record.triangles[i];
        // The range test has to precede the cast to 32 bits, where 4294967296 would turn into 0
        // and pass for a real vertex. The message gives the triangle: entry 7 of the list belongs
        // to triangle 7 / 3 = 2.
        if (index < 0 || static_cast<std::uint64_t>(index) >= count)
            Refuse(file, "triangle " + std::to_string(i / 3) + " names vertex " + std::to_string(index) + " of " + std::to_string(count));
        indices.push_back(static_cast<std::uint32_t>(index));
    }
    // Both lists are empty or both hold four per vertex, so 3 vertices need 12 bones and 12
    // weights. The reads at 4 * v + k below rely on this.
    if (record.bones.size() != record.weights.size() || (!record.bones.empty() && record.bones.size() != 4 * count))
        Refuse(file, std::to_string(record.bones.size()) + " bone indices and " + std::to_string(record.weights.size()) +
                         " weights for " + std::to_string(count) + " vertices (four each, or none)");
    std::vector<math::Matrix4x4> bindPoses;
    bindPoses.reserve(record.bindPoses.size());
    for (std::size_t b = 0; b < record.bindPoses.size(); ++b) {
        const std::vector<double>& pose = record.bindPoses[b];
        if (pose.size() != 16) Refuse(file, "bind pose " + std::to_string(b) + " holds " + std::to_string(pose.size()) + " numbers, not 16");
        math::Matrix4x4 m;
        for (int i = 0; i < 16; ++i) {
            m.values[static_cast<std::size_t>(i)] = static_cast<float>(pose[static_cast<std::size_t>(i)]);
            if (!std::isfinite(m.values[static_cast<std::size_t>(i)])) Refuse(file, "bind pose " + std::to_string(b) + " is not finite");
        }
        bindPoses.push_back(m);
    }
    // Without bind poses of its own the mesh takes its rig's, so any bone of a rig may be named.
    const std::size_t boneLimit = bindPoses.empty() ? static_cast<std::size_t>(Rig::kMaxBones) : bindPoses.size();
    // Left empty for a mesh without bones, which skips the loop and the SetBoneWeights call.
    std::vector<BoneWeight> weights(record.bones.empty() ? 0 : count);
    for (std::size_t v = 0; v < weights.size(); ++v) {
        for (std::size_t k = 0; k < 4; ++k) {
            const std::int64_t bone = record.bones[4 * v + k];
            const double weight = record.weights[4 * v + k];
            if (!std::isfinite(weight) || weight < 0)
                Refuse(file, "vertex " + std::to_string(v) + " has a weight that is negative or not finite");
            // A slot of weight 0 may hold any bone number, -1 for instance, since it has no
            // influence; it is stored as bone 0. The sum of a vertex's weights is neither checked
            // nor scaled to 1.
            if (weight != 0 && (bone < 0 || static_cast<std::uint64_t>(bone) >= boneLimit))
                Refuse(file, "vertex " + std::to_string(v) + " names bone " + std::to_string(bone) + " of " + std::to_string(boneLimit));
            weights[v].bone[k] = weight != 0 ? static_cast<int>(bone) : 0;
            weights[v].weight[k] = static_cast<float>(weight);
        }
    }
    // A record without a name takes the file's, so later errors from the mesh still say where it
    // came from.
    Mesh mesh(record.name.empty() ? std::string(file) : record.name);
    // Must come before the other setters, which compare their counts and indices with the
    // positions; on a mesh still without any, SetIndices would refuse every index.
    mesh.SetPositions(Vectors(record.positions, file, "the position"));
    if (!record.normals.empty()) mesh.SetNormals(Vectors(record.normals, file, "the normal"));
    mesh.SetIndices(0, std::move(indices));
    if (!weights.empty()) mesh.SetBoneWeights(std::move(weights));
    if (!bindPoses.empty()) mesh.SetBindPoses(std::move(bindPoses));
    // Counts as the first upload, so UploadedVersion starts at 1, and false keeps the mesh
    // readable for the caller.
    mesh.Upload(false);
    return mesh;
}

}  // namespace engine::render
