/*
 * Draws UI triangles at once, one GL draw per call, and mirrors the glyph atlas's pages in a
 * texture array. DrawUi picks a program and a matrix, has the atlas sent on the first glyph draw
 * of a frame, sets the GL state and streams vertices and indices into buffers that only grow. Both
 * methods share state_, a record of what GL has bound: code that changes a binding must keep it
 * true, or later draws skip a bind they need.
 */
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/text/glyph_atlas.h"
#include "engine/window/detail/gl_common.h"
#include "engine/window/gl_device.h"

namespace engine::window {

// Sends pages new to the array whole and, for the others, just the changed rows; wholePages widens
// a changed page to all its rows but still skips an unchanged one.
void GlDevice::UploadGlyphAtlas(bool wholePages) {
    FlushBatch();
    text::GlyphAtlas& atlas = text::GlyphAtlas::Shared();
    constexpr int kSize = text::GlyphAtlas::kPageSize;
    const std::size_t pages = atlas.PageCount();
    if (atlas.Generation() != atlasGeneration_) {
        // A new generation voids what was sent earlier: with atlasPages_ at 0, the test page >=
        // atlasPages_ below holds for each page.
        atlasGeneration_ = atlas.Generation();
        atlasPages_ = 0;
    }
    glActiveTexture(GL_TEXTURE0);
    if (atlas_ == 0) glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_);
    // Rows are kSize single bytes with no padding; GL's default alignment of 4 would misread
    // widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Capacity at least doubles, so pages added one by one seldom force a full resend: 1 page at
    // capacity 0 gives 2 layers, 3 pages at capacity 2 give 4.
    if (pages > atlasCapacity_) {
        // A new array holds every page; all of them go up whole.
        atlasCapacity_ = std::max<std::size_t>({pages, atlasCapacity_ * 2, 2});
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, kSize, kSize, static_cast<GLsizei>(atlasCapacity_), 0, GL_RED,
                     GL_UNSIGNED_BYTE, nullptr);
        // Only level 0 exists, and GL's default minifying filter expects mipmaps, so the array
        // would be incomplete without this.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasPages_ = 0;
    }
    for (std::size_t page = 0; page < pages; ++page) {
        auto [first, end] = atlas.TakeChangedRows(page);
        if (page >= atlasPages_ || (wholePages && first < end)) {
            first = 0;
            end = kSize;
        }
        if (first >= end) continue;
        const std::uint8_t* rows = atlas.Page(page).data() + static_cast<std::size_t>(first) * kSize;
        // Page rows go up top row first (the text program turns v over).
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, first, static_cast<GLint>(page), kSize, end - first, 1, GL_RED,
                        GL_UNSIGNED_BYTE, rows);
        atlasRowsUploaded_ += static_cast<std::uint64_t>(end - first);
    }
    atlasPages_ = pages;
    // Forgets the recorded 2D texture, so the next draw with a nonzero one binds it again.
    state_.texture = 0;
    detail::CheckGl("uploading the glyph atlas");
}

void GlDevice::DrawUi(const render::UiDrawCall& draw) {
    FlushBatch();
    // Recorded before the checks below, so empty draws and those that cannot be drawn now are in
    // the record too.
    if (recording_) record_.DrawUi(draw);
    if (draw.vertices.empty() || draw.triangles.empty()) return;
    Bind(draw.camera != nullptr ? dynamic_cast<const render::RenderTarget*>(draw.camera->target) : nullptr);
    if (!CanDraw()) return;
    // An overlay canvas's world is the screen's pixels; a camera canvas is seen through its camera.
    math::Matrix4x4 mvp;
    if (draw.camera != nullptr) {
        if (draw.camera->PixelWidth() <= 0 || draw.camera->PixelHeight() <= 0) return;
        mvp = draw.camera->Projection() * draw.camera->WorldToView();
    } else {
        mvp = math::Matrix4x4::Ortho(0, static_cast<float>(window_->Display().width), 0,
                                     static_cast<float>(window_->Display().height), -1, 1);
    }
    if (draw.glyphs && atlasFrame_ != frame_) {
        UploadGlyphAtlas();
        atlasFrame_ = frame_;
    }
    static const int kUnderTex = render::PropertyId("_UnderTex");
    static const int kMaskTex = render::PropertyId("_MaskTex");
    const render::Texture* mask = draw.glyphs ? nullptr : detail::TextureProperty(draw.material, nullptr, kMaskTex);
    const bool masked = mask != nullptr && render::Texture::Alive(mask);
    const bool blur = !masked && !draw.glyphs && draw.material != nullptr && draw.material->DrawnShader().name == "UI/Blur";
    // Glyphs win over a mask, a live mask over blur, and blur over the plain program; a dead mask
    // falls through to the last two.
    const Program& program = draw.glyphs ? text_ : masked ? maskUi_ : blur ? uiBlur_ : ui_;
    if (state_.program != program.id) {
        glUseProgram(program.id);
        glUniform1i(program.tex, 0);
        state_.program = program.id;
    }
    detail::SetMatrix(program.mvp, mvp);
    if (blur) {
        static const int kRadius = render::PropertyId("_Radius");
        const render::Texture* texture = draw.texture;
        // A missing or zero-sized texture counts as 1 texel, so the divisions hold; a 256 × 128
        // one gives steps of 1/256 and 1/128.
        const float width = texture != nullptr && texture->Width() > 0 ? static_cast<float>(texture->Width()) : 1.0f;
        const float height = texture != nullptr && texture->Height() > 0 ? static_cast<float>(texture->Height()) : 1.0f;
        glUniform1f(program.radius, detail::FloatOf(draw.material, nullptr, kRadius, 0));
        glUniform2f(program.texel, 1.0f / width, 1.0f / height);
    }
    glUniform1f(program.outline, 0);
    glActiveTexture(GL_TEXTURE0);
    if (draw.glyphs) {
        // The comparison with state_.texture covers only 2D textures, so the array is bound on
        // each glyph draw.
        glBindTexture(GL_TEXTURE_2D_ARRAY, atlas_);
    } else {
        if (masked) {
            // Both are brought up to date on unit 0 (where TextureOf uploads) before binding.
            const unsigned under = TextureOf(detail::TextureProperty(draw.material, nullptr, kUnderTex));
            const unsigned alpha = TextureOf(mask);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, under);
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, alpha);
            // Unit 0 must be active again: TextureOf and the recorded bind below work on it.
            glActiveTexture(GL_TEXTURE0);
        }
        const unsigned texture = TextureOf(draw.texture);
        if (state_.texture != texture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            state_.texture = texture;
        }
    }
    if (state_.depth != 0) {
        glDisable(GL_DEPTH_TEST);
        state_.depth = 0;
    }
    if (state_.cull != 0) {
        glDisable(GL_CULL_FACE);
        state_.cull = 0;
    }
    if (state_.blend != static_cast<int>(render::BlendMode::Alpha)) {
        detail::SetBlend(render::BlendMode::Alpha);
        state_.blend = static_cast<int>(render::BlendMode::Alpha);
    }
    SetStencil(nullptr, nullptr, nullptr);
    SetScissor(draw.clip);

    const std::size_t vertexBytes = draw.vertices.size() * sizeof(detail::Vertex);
    uiVertices_.resize(vertexBytes);
    auto* out = reinterpret_cast<detail::Vertex*>(uiVertices_.data());
    for (const render::UiDrawCall::Vertex& v : draw.vertices) {
        *out++ = detail::Vertex{{v.position.x, v.position.y, v.position.z}, {0, 0, 0},
                                {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}};
    }
    // Indices past the vertices would read outside the buffer: such a triangle is dropped.
    const auto count = static_cast<std::uint32_t>(draw.vertices.size());
    const std::uint32_t* indices = draw.triangles.data();
    // A trailing part of a triangle is ignored: 8 indices become 6.
    std::size_t indexCount = draw.triangles.size() / 3 * 3;
    std::vector<std::uint32_t> kept;
    // The indices are copied only if a bad one turns up. With 4 vertices, {0, 1, 2, 2, 3, 4} keeps
    // just its first triangle, since 4 is not below 4.
    if (std::any_of(draw.triangles.begin(), draw.triangles.begin() + static_cast<std::ptrdiff_t>(indexCount),
                    [&](std::uint32_t i) { return i >= count; })) {
        for (std::size_t t = 0; t < indexCount; t += 3) {
            if (indices[t] < count && indices[t + 1] < count && indices[t + 2] < count)
                kept.insert(kept.end(), indices + t, indices + t + 3);
        }
        indices = kept.data();
        indexCount = kept.size();
    }
    if (state_.vao != uiVao_) {
        glBindVertexArray(uiVao_);
        state_.vao = uiVao_;
    }
    // The element buffer binding belongs to the bound vertex array, so uiVao_ must be bound first
    // or another array's index buffer would be replaced.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // Reallocating drops the old contents, which this draw overwrites anyway; 6000 bytes against a
    // capacity of 4000 gives 8000.
    if (vertexBytes > uiVboBytes_) {
        uiVboBytes_ = std::max(vertexBytes, uiVboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), uiVertices_.data());
    const std::size_t indexBytes = indexCount * sizeof(std::uint32_t);
    if (indexBytes > uiIboBytes_) {
        uiIboBytes_ = std::max(indexBytes, uiIboBytes_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
    if (bound_ == nullptr) drewFrame_ = true;
}

}  // namespace engine::window
