/*
 * Reveals a label's text character by character by making the vertices of untyped characters
 * transparent whenever its mesh is built. The typing routine and Stop only change limitChars and
 * mark the mesh dirty; the vertex processor registered with the label then reads that limit during
 * the rebuild. A negative limit leaves the mesh alone. The routine also owns the looping sound,
 * and both its normal end and an early Stop go through the same cleanup.
 */
#include "client/gui/text/typing_text_helper.h"

#include <exception>

#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

// The code points of a UTF-8 string; a broken sequence counts each of its bytes as one.
std::u32string CodePoints(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches nothing and gives 0.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The mask drops the length bits. For C2 A0 the lead leaves 2, and (2 << 6) | 0x20 is
        // U+00A0.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 2) ok = false;
            c = (c << 6) | (next & 0x3F);
        }
        // Only the lead is consumed here, so in C3 41 the 41 is read again as its own letter.
        if (!ok) {
            out.push_back(lead);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

}  // namespace

TypingTextHelper::TypingTextHelper(LText& field) : field_(&field) {
    field.AddVertexProcessor(
        [self = self_](const std::string&, const engine::text::TextLayout&, engine::ui::UiMeshBuilder& mesh) {
            // The lambda shares the slot, not the helper, so it may run after the helper is gone
            // and then finds null.
            if (*self != nullptr) (*self)->Process(mesh);
        });
}

void TypingTextHelper::PreSetText(std::string text) {
    if (LText* field = field_.Get()) field->SetText(korv::localization::LString::FromText(std::move(text)));
    limitChars = 0;
    MarkDirty();
}

engine::loop::RoutineTask TypingTextHelper::TypingTextEnumerator(std::string text) {
    active_ = true;
    LText* field = field_.Get();
    if (field != nullptr) field->SetText(korv::localization::LString::FromText(std::string()));
    // A player left by a routine dropped midway is reused, so two loops never overlap.
    if (!typingSoundPlayer_) {
        GuiServices& services = GuiServices::Current();
        typingSoundPlayer_ = services.startUiSound(services.globalSound(kTypingSound), true);
    }
    if (field != nullptr) field->SetText(korv::localization::LString::FromText(std::move(text)));
    // With no field the list is empty and the routine goes straight to Stop.
    const std::u32string characters = CodePoints(field != nullptr ? field->RawText() : std::string());
    int typed = 0;
    for (const char32_t c : characters) {
        if (!active_) break;
        // Skipped characters do not raise the limit: "a b" ends at 2, not 3.
        if (c == U'\n' || c == U' ' || c == U'\u00A0') continue;
        limitChars = ++typed;
        MarkDirty();
        co_yield engine::loop::Seconds(ShowNextLetterDelay);
        if (c == U'\u2060') {
            if (typingSoundPlayer_) typingSoundPlayer_->SetMuted(true);
            co_yield engine::loop::Seconds(PauseDelay);
            // Stop may have released the player during the pause, so it is tested again.
            if (typingSoundPlayer_) typingSoundPlayer_->SetMuted(false);
        }
    }
    Stop();
}

void TypingTextHelper::Stop() {
    active_ = false;
    if (typingSoundPlayer_) {
        typingSoundPlayer_->SetMuted(false);
        typingSoundPlayer_->Stop();
        typingSoundPlayer_.reset();
    }
    limitChars = -1;
    MarkDirty();
}

void TypingTextHelper::MarkDirty() {
    if (LText* field = field_.Get()) field->MarkMeshDirty();
}

void TypingTextHelper::Process(engine::ui::UiMeshBuilder& mesh) {
    try {
        RewriteVertices(mesh);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogWarning(std::string("Error in TextProcessor: ") + error.what());
    }
}

void TypingTextHelper::RewriteVertices(engine::ui::UiMeshBuilder& mesh) {
    if (limitChars < 0) return;
    // Computed as long long because the limit can be INT_MAX. A limit of 3 gives 12, the first
    // vertex to hide.
    const long long first = 4LL * limitChars;
    if (limitChars > 4LL * static_cast<long long>(mesh.vertices.size())) {
        limitChars = INT_MAX;
        return;
    }
    for (std::size_t i = static_cast<std::size_t>(first); i < mesh.vertices.size(); ++i) {
        mesh.vertices[i].color = {0, 0, 0, 0};
    }
}

}  // namespace tamrows::client
