#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/localization/ilkey.h"
#include "shared/localization/lstring.h"
#include "shared/profile/lkey_story.h"

namespace tamrows::configs {
class ExpeditionNode;
}

namespace tamrows::client {

class CharacterEntityBehaviour;

// One line a character may say when tapped: its priority (Annoyed -1, Basic 0, High 1, Highest 2),
// its text (may be none or empty), the name of a character script to run (may be empty) and an
// animation (None: none). Main thread.
class IChatter {
public:
    virtual ~IChatter() = default;
    virtual configs::ChatterData::Priority priority() const = 0;
    virtual korv::localization::LStringPtr chatter() const = 0;
    virtual const std::string& script() const = 0;
    virtual configs::CharacterAnimationType animation() const = 0;

    // Whether the line has a text that is not empty.
    bool hasText() const {
        const korv::localization::LStringPtr text = chatter();
        return text != nullptr && !text->empty();
    }
};

// A global line of a character's config as a chatter line; it keeps the config alive.
class ConfigChatter final : public IChatter {
public:
    explicit ConfigChatter(std::shared_ptr<const configs::ChatterData> line) : line_(std::move(line)) {}
    configs::ChatterData::Priority priority() const override { return line_->priority; }
    korv::localization::LStringPtr chatter() const override { return line_->chatter; }
    const std::string& script() const override { return line_->script; }
    configs::CharacterAnimationType animation() const override { return line_->animation; }
    const configs::ChatterData& line() const { return *line_; }

private:
    std::shared_ptr<const configs::ChatterData> line_;
};

// Chooses what a tapped character says, from the lines set on its scene object (`list`) and the
// global lines of its config taken when it is created: the highest priority first, uniformly
// among lines of equal priority, no line twice until the memory of recent lines is emptied (a
// pause of more than 10 seconds, no line left, or an annoyed line), and after four basic lines in
// a row only annoyed or better ones. It is also the localization key collection of its scene
// lines (by id). A plain object kept by the character behaviour; main thread.
class CharacterChatter final : public korv::localization::ILkeyCollection {
public:
    // A line set on the scene object. `id` is unique within its chatter once normalised, never 0.
    // Its availability is bounded by two expedition nodes and, with `relations`, by the player's
    // relation milestone level with the character (inclusive range). Forwards its key to `text`.
    class SceneChatter final : public IChatter, public korv::localization::ILkey {
    public:
        // Scene files name the fields "id", "text", "priority", "script", "animation", "relations",
        // "minLevel" and "maxLevel" (the accessors of IChatter take the plain names here).
        std::int32_t id = 0;
        std::shared_ptr<LkeyStory> text = std::make_shared<LkeyStory>();
        configs::ChatterData::Priority chatterPriority = configs::ChatterData::Priority::High;
        std::string chatterScript;
        configs::CharacterAnimationType chatterAnimation = configs::CharacterAnimationType::None;
        // Set by code (configs have no scene-file form).
        std::shared_ptr<configs::ExpeditionNode> activateWith;
        std::shared_ptr<configs::ExpeditionNode> deactivateAfter;
        bool relations = false;
        std::int32_t minLevel = 0;
        std::int32_t maxLevel = 0;

        // Whether the line may be said now by `character` (its config gives the relation; none:
        // level 0).
        bool Check(const CharacterEntityBehaviour& character) const;

        configs::ChatterData::Priority priority() const override { return chatterPriority; }
        korv::localization::LStringPtr chatter() const override { return text; }
        const std::string& script() const override { return chatterScript; }
        configs::CharacterAnimationType animation() const override { return chatterAnimation; }

        std::optional<std::string> key() const override;
        void SetKey(std::optional<std::string> key) override;
        const std::string& debugValue() const override;
        void SetDebugValue(std::string value) override;
        bool generate() const override;

    };

    // How long a pause between requests empties the memory of recent lines, in real seconds.
    static constexpr float kForgetSeconds = 10;
    // How many basic lines in a row are given before only better (or annoyed) ones qualify.
    static constexpr std::int32_t kMaxBasicInARow = 4;

    // The owning behaviour (set by Create).
    engine::core::ObjectRef<CharacterEntityBehaviour> owner;
    // The config's lines that held when Create ran; never re-evaluated.
    std::vector<std::shared_ptr<IChatter>> globalChatters;
    // The scene lines.
    std::vector<SceneChatter> list;
    // Basic lines given in a row.
    std::int32_t basicCount = 0;
    // The last id handed out by the normalisation (kept with the scene object, so ids are never
    // reused).
    std::int32_t lastIndex = 0;
    // Real time of the last request, seconds since start.
    float lastChatterGeneration = 0;
    // The lines given since the last reset.
    std::unordered_set<const IChatter*> recent;

    // Remembers the owner and takes the global lines of its config that hold now (none without
    // a config).
    void Create(CharacterEntityBehaviour& behaviour);
    // The line to say, or none (which also resets the memory); `isBusy` passes over lines that
    // have an animation or no text. Draws on the shared logic's asynchronous generator.
    const IChatter* GenerateChatter(bool isBusy);

    // Gives every scene line without an id of its own (0, or one an earlier line took) the next
    // free id after `lastIndex`.
    void NormalizeIds();
    // The scene lines' ids in order, normalised first.
    std::vector<std::int32_t> GetKeys();
    // The scene line of that id, or none.
    SceneChatter* GetKey(std::int32_t key);

    const std::type_info& keyType() const override { return typeid(std::int32_t); }
    std::vector<korv::localization::IndexedKey> KeysToLocalize() override;

    BOOST_DESCRIBE_CLASS(CharacterChatter, (), (list, lastIndex), (), ())
};

}  // namespace tamrows::client

namespace engine::content {

// A story text key in a scene file: its key text, or {"key": text, "placeholder": text}.
template <>
struct FieldCodec<std::shared_ptr<tamrows::LkeyStory>> {
    static bool Read(const boost::json::value& json, std::shared_ptr<tamrows::LkeyStory>& out);
};

// A scene line in a scene file, by the names of its fields.
template <>
struct FieldCodec<tamrows::client::CharacterChatter::SceneChatter> {
    static void Read(const boost::json::value& json, tamrows::client::CharacterChatter::SceneChatter& out, ReadContext& context);
};

}  // namespace engine::content
