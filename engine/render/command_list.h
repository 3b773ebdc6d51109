#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/shapes.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine::render {

// A named list of drawing commands, recorded now and carried out when it is executed (in a
// pipeline's context or through Graphics::Execute). Resources it names must outlive its execution.
// Reset empties it for reuse. Main thread.
class CommandList {
public:
    // Draws into `target`; null: the camera's own target (the display outside a camera).
    struct SetTargetCommand {
        const RenderTarget* target = nullptr;
    };
    struct ClearCommand {
        bool color = false, depth = false, stencil = false;
        math::Color colorValue{0, 0, 0, 0};
        float depthValue = 1;
        int stencilValue = 0;
    };
    struct ViewProjectionCommand {
        math::Matrix4x4 view, projection;
    };
    struct DrawMeshCommand {
        const Mesh* mesh = nullptr;
        math::Matrix4x4 matrix;
        const Material* material = nullptr;
        int subMesh = 0;
        // The index of the shader pass; −1: every pass.
        int pass = -1;
        PropertyBlock block;
    };
    // Copies `source` (a texture or a render target) onto `target` (null: the camera's target)
    // through `material` (null: a plain copy). The target's pixel at (u, v) over 0 to 1 reads the
    // source at (u, v) × scale + offset.
    struct BlitCommand {
        const Texture* sourceTexture = nullptr;
        const RenderTarget* sourceTarget = nullptr;
        const RenderTarget* target = nullptr;
        const Material* material = nullptr;
        math::Vector2 scale{1, 1};
        math::Vector2 offset{0, 0};
    };
    // Restricts the following draws, clears and copies into the current target to `rect` (pixels
    // from its bottom-left corner); none: the whole target again. A target set anew starts unrestricted.
    struct ScissorCommand {
        std::optional<math::Rect> rect;
    };
    // Makes `target`'s mipmap levels from its level 0.
    struct GenerateMipsCommand {
        const RenderTarget* target = nullptr;
    };
    // Copies every mipmap level of `source` into the same level of `destination` on the drawing
    // side (the processor's copy of the texture does not change).
    struct CopyAllLevelsCommand {
        const RenderTarget* source = nullptr;
        const Texture* destination = nullptr;
    };
    using Command = std::variant<SetTargetCommand, ClearCommand, ViewProjectionCommand, DrawMeshCommand, BlitCommand,
                                 ScissorCommand, GenerateMipsCommand, CopyAllLevelsCommand>;

    explicit CommandList(std::string name = "") : name(std::move(name)) {}
    std::string name;

    void SetTarget(const RenderTarget* target) { commands_.push_back(SetTargetCommand{target}); }
    void Clear(bool color, bool depth, bool stencil, math::Color colorValue = {0, 0, 0, 0}, float depthValue = 1,
               int stencilValue = 0) {
        commands_.push_back(ClearCommand{color, depth, stencil, colorValue, depthValue, stencilValue});
    }
    void SetViewProjection(const math::Matrix4x4& view, const math::Matrix4x4& projection) {
        commands_.push_back(ViewProjectionCommand{view, projection});
    }
    // Throws RenderError when `subMesh` is not one of the mesh's or `pass` not one of the shader's.
    void DrawMesh(const Mesh& mesh, const math::Matrix4x4& matrix, const Material& material, int subMesh = 0,
                  int pass = -1, const PropertyBlock* block = nullptr);
    void Blit(const RenderTarget& source, const RenderTarget* target, const Material* material = nullptr) {
        commands_.push_back(BlitCommand{nullptr, &source, target, material});
    }
    void Blit(const Texture& source, const RenderTarget* target, const Material* material = nullptr) {
        commands_.push_back(BlitCommand{&source, nullptr, target, material});
    }
    // A plain copy of `source` scaled and offset in its texture coordinates (see BlitCommand).
    void Blit(const Texture& source, const RenderTarget* target, math::Vector2 scale, math::Vector2 offset) {
        commands_.push_back(BlitCommand{&source, nullptr, target, nullptr, scale, offset});
    }
    void SetScissor(std::optional<math::Rect> rect) { commands_.push_back(ScissorCommand{rect}); }
    // Throws RenderError naming the target when it has no mipmaps.
    void GenerateMips(const RenderTarget& target);
    // Throws RenderError naming both when their sizes or mipmap level counts differ.
    void CopyAllLevels(const RenderTarget& source, const Texture& destination);

    const std::vector<Command>& Commands() const { return commands_; }
    // Empties the list (keeping its name).
    void Reset() { commands_.clear(); }

private:
    std::vector<Command> commands_;
};

}  // namespace engine::render
