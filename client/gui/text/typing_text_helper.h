#pragma once

#include <climits>
#include <memory>
#include <string>

#include "client/gui/core/gui_services.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/ui_mesh.h"

namespace tamrows::client {

// Makes a text appear character by character with a looping typing sound. It never changes the
// text: after the text's mesh is built it makes the not yet typed characters' vertices
// transparent (four a character). Typing takes 0.03 s a character; line feeds, spaces and
// no-break spaces pass at once; a word joiner (U+2060) adds a silent 1 s pause. Main thread.
class TypingTextHelper {
public:
    static constexpr double ShowNextLetterDelay = 0.03;
    static constexpr double PauseDelay = 1;
    // The global content's sound played while typing.
    static constexpr const char* kTypingSound = "cutsceneTextPlay";

    // Registers the vertex processor with `field`.
    explicit TypingTextHelper(LText& field);
    // The processor stays with the text and does nothing from then on.
    virtual ~TypingTextHelper() { *self_ = nullptr; }
    TypingTextHelper(const TypingTextHelper&) = delete;
    TypingTextHelper& operator=(const TypingTextHelper&) = delete;

    // The characters shown; −1: no limit.
    int limitChars = -1;
    bool active() const { return active_; }
    const std::shared_ptr<UiSoundPlayback>& typingSoundPlayer() const { return typingSoundPlayer_; }

    // Sets the text with nothing visible yet.
    void PreSetText(std::string text);
    // The typing routine, stepped once per frame by the caller's runner.
    engine::loop::RoutineTask TypingTextEnumerator(std::string text);
    // Shows the whole text at once and stops the sound; a running routine ends at its next character.
    void Stop();

protected:
    // Hides every vertex from the limit on; the processor logs what it throws.
    virtual void RewriteVertices(engine::ui::UiMeshBuilder& mesh);

private:
    void Process(engine::ui::UiMeshBuilder& mesh);
    void MarkDirty();

    bool active_ = false;
    engine::core::ObjectRef<LText> field_;
    std::shared_ptr<UiSoundPlayback> typingSoundPlayer_;
    // What the processor registered with the text reaches the helper through.
    std::shared_ptr<TypingTextHelper*> self_ = std::make_shared<TypingTextHelper*>(this);
};

}  // namespace tamrows::client
