#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>
#include <boost/json/value.hpp>

#include "client/kernel/routine.h"
#include "engine/content/field_codec.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {
class CharacterEntityBehaviour;
class EntityController;
}  // namespace tamrows::client

// The characters' command scripts: small command trees authored on scene objects, found by name
// among a character's own entries or else among the global scripts, and run as the character's
// action. Main thread.
namespace tamrows::client::StateScript {

class CharacterScript;
class CharacterScriptCommand;

// What finds a character's scripts by name.
class ICharacterScript {
public:
    virtual ~ICharacterScript() = default;
    // The routine of the script `name` run by `character` with `target` as its script target, or
    // none (no such script, or a script whose top-level command gives no routine).
    virtual std::shared_ptr<IRoutine> GetCommand(const std::string& name, CharacterEntityBehaviour& character,
                                                 EntityController* target) = 0;
};

// The kinds of entity a command may aim at.
enum class EntityControllerReferenceType : std::int32_t { Fixed = 0, ScriptTarget = 1, Self = 2, Player = 3 };
BOOST_DESCRIBE_ENUM(EntityControllerReferenceType, Fixed, ScriptTarget, Self, Player)

// An entity named by a command: a fixed one, the script's target, the character itself or the
// player's avatar; resolved when the command executes.
struct EntityControllerReference {
    EntityControllerReferenceType reference = EntityControllerReferenceType::Fixed;
    // The entity of a Fixed reference.
    engine::core::ObjectRef<EntityController> entity;

    // The entity now: Fixed its entity, ScriptTarget the script's target, Self the character,
    // Player the avatar's controller while the avatar exists and is enabled; none otherwise.
    // Throws korv::ArgumentOutOfRangeException for a kind outside the four.
    EntityController* Resolve(const CharacterScript& script) const;
    // Fixed without an entity.
    bool IsNull() const;
    // The editor's text of the reference.
    std::string ToString() const;

    BOOST_DESCRIBE_CLASS(EntityControllerReference, (), (reference, entity), (), ())
};

// A named script: its top-level command.
struct CharacterScriptEntry {
    std::string name;
    std::shared_ptr<CharacterScriptCommand> command;

    BOOST_DESCRIBE_CLASS(CharacterScriptEntry, (), (name, command), (), ())
};

// The script component of a character: its own entries, and the scope and target of the script
// run last, which the commands read when they execute (one component serves every script the
// character runs, so a script still running resolves its target against the latest GetCommand).
class CharacterScript final : public engine::core::Component, public ICharacterScript {
public:
    // The character running the script (its controller, the commands' action scope) and the
    // script's target; each GetCommand overwrites both.
    engine::core::ObjectRef<EntityController> action;
    engine::core::ObjectRef<EntityController> targetEntity;
    // Authored.
    std::vector<CharacterScriptEntry> entries;

    // The action scope's skip mode (false without a scope); setting it does nothing without one.
    bool skipMode() const;
    void setSkipMode(bool value);

    // Stores the character's controller and `target`, finds the entry and answers its command's
    // execution when that is a routine; none otherwise (a top-level wait or halt gives none).
    std::shared_ptr<IRoutine> GetCommand(const std::string& name, CharacterEntityBehaviour& character,
                                         EntityController* target) override;
    // The first own entry named exactly `name`, else the first global one, else none.
    const CharacterScriptEntry* FindEntry(const std::string& name) const;

    BOOST_DESCRIBE_CLASS(CharacterScript, (), (entries), (), ())
};

// The scripts every character can run (a component on the global content's template
// "globalCharacterScripts").
class GlobalCharacterScripts final : public engine::core::Component {
public:
    std::vector<CharacterScriptEntry> scripts;

    // The first global entry named `name`, or none (also without global scripts).
    static const CharacterScriptEntry* FindScriptv2(const std::string& name);
    // The global scripts of the global content (its "globalCharacterScripts" template), or none.
    static const GlobalCharacterScripts* Current();

    BOOST_DESCRIBE_CLASS(GlobalCharacterScripts, (), (scripts), (), ())
};

}  // namespace tamrows::client::StateScript

namespace engine::content {
class ReadContext;
// A command as {"kind": "<command type>", <its fields>} (the types of
// character_script_commands.h); container commands hold their commands the same way. An unknown
// kind warns and gives none.
template <>
struct FieldCodec<std::shared_ptr<tamrows::client::StateScript::CharacterScriptCommand>> {
    static void Read(const boost::json::value& json, std::shared_ptr<tamrows::client::StateScript::CharacterScriptCommand>& out,
                     ReadContext& context);
};
}  // namespace engine::content
