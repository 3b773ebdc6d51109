#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"

namespace engine::audio {

// A mixer: a tree of groups under "Master", each with a volume in dB; exposed parameters that
// name a group's volume; snapshots that give groups volumes, reached by timed transitions. Read
// from JSON:
//   {"groups": [{"name": "Master", "volume": 0}, {"name": "world", "parent": "Master"}, ...],
//    "parameters": [{"name": "worldVolume", "group": "world"}],
//    "snapshots": [{"name": "worldClose", "volumes": {"world": 0, "ambience": -20}}]}
// A group's parent defaults to "Master" and its volume to 0 dB; a snapshot leaves the groups it does
// not name at their authored volumes. Main thread.
class Mixer {
public:
    struct Group {
        std::string name;
        // The parent's index, or -1 for "Master".
        int parent = -1;
        // The authored volume, and the one of now (snapshot transitions move it), in dB.
        float authored = 0;
        float current = 0;
        // The exposed parameter's value overriding `current`, once one was set.
        std::optional<float> overridden;
        // The transition's start and end values.
        float from = 0;
        float to = 0;

        // The volume in force: the parameter's value once set, otherwise the snapshot's.
        float Decibels() const { return overridden.value_or(current); }
    };
    struct Snapshot {
        std::string name;
        // The volume of every group, by group index.
        std::vector<float> volumes;
    };

    // Reads a mixer file; throws AudioError naming `name` for a broken file, a group without a
    // name, a duplicate group, parameter or snapshot name, a group cycle, no "Master", an unknown
    // parent or group, or a volume that is not a number.
    static std::shared_ptr<Mixer> FromJson(std::string_view bytes, std::string name);

    const std::string& name() const { return name_; }
    // The group or snapshot named `name`, or null.
    const Group* FindGroup(std::string_view name) const;
    const Snapshot* FindSnapshot(std::string_view name) const;
    const std::vector<Group>& Groups() const { return groups_; }
    const std::vector<Snapshot>& Snapshots() const { return snapshots_; }

    // Sets the volume (dB) the exposed parameter `name` names; from now on it overrides snapshots
    // for that group. False (and a logged error, nothing changed) for an unknown name, NaN or
    // beyond ±1000 dB.
    bool SetParameter(std::string_view name, float decibels);
    // The last value written to parameter `name`, or the group's volume in force when none was
    // written; none for an unknown name.
    std::optional<float> Parameter(std::string_view name) const;

    // Moves every group linearly from its current volume to `snapshot`'s over `seconds` of
    // unscaled time (0: at once); a transition started while one runs starts where it is.
    void Transition(const Snapshot& snapshot, float seconds);
    // As Transition, towards the weighted mean of `snapshots` (weights are normalised; negative
    // or NaN weights count as 0, and all-zero weights change nothing). Throws
    // std::invalid_argument when the counts differ.
    void Transition(std::span<const Snapshot* const> snapshots, std::span<const float> weights, float seconds);
    // Advances the running transition by `seconds` of unscaled time.
    void Advance(double seconds);
    // A transition runs.
    bool Transitioning() const { return transitioning_; }

    // The linear gain of group `index`: 10^(dB/20) of it and each parent up to "Master".
    float Gain(int index) const;

private:
    Mixer() = default;
    int IndexOf(std::string_view name) const;

    std::string name_;
    std::vector<Group> groups_;
    std::vector<std::pair<std::string, int>> parameters_;
    std::vector<Snapshot> snapshots_;
    double transitionLength_ = 0;
    double transitionDone_ = 0;
    bool transitioning_ = false;
};

}  // namespace engine::audio

namespace engine::content {
// A mixer authored inline in a component's fields: the mixer file's object (see Mixer), read when
// the field is; a broken one warns with the field's path and leaves the field as it was.
template <>
struct FieldCodec<std::shared_ptr<audio::Mixer>> {
    static void Read(const boost::json::value& json, std::shared_ptr<audio::Mixer>& out, ReadContext& context);
};
}  // namespace engine::content
