/*
 * Turns a JSON description into a tree of volume groups and works out the gain a sound gets from
 * it. FromJson checks the description up front and links groups, parameters and snapshots by index
 * into `groups_`, so later methods index that vector without checking again. Transition sets a
 * start and an end for each group, and Advance moves `current` between them as time passes. A
 * parameter's value sits beside `current` and hides it; Gain adds up whichever is in force from a
 * group to the root. The field codec at the end feeds inline JSON through the same FromJson.
 */
#include "engine/audio/mixer.h"

#include <cmath>
#include <stdexcept>

#include <boost/json.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/clip.h"
#include "engine/core/log.h"

namespace engine::audio {
namespace {

// Volumes are kept within this, so blending them stays finite.
constexpr double kMostDecibels = 1000;

// Does not return, so callers use the checked value straight after a call without an else branch.
[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
    throw AudioError("audio mixer \"" + name + "\": " + why);
}

// Null stands for an absent key, which callers treat as an empty list; a key holding something
// else, a JSON null included, is refused.
const boost::json::array* ArrayIn(const boost::json::object& object, std::string_view key, const std::string& name) {
    const boost::json::value* value = object.if_contains(key);
    if (value == nullptr) return nullptr;
    if (!value->is_array()) Refuse(name, "\"" + std::string(key) + "\" is not a list");
    return &value->get_array();
}

// One test covers an entry that is not an object, a missing key, a value that is not text and an
// empty text. Callers rely on it: once it has returned, `entry.get_object()` is valid.
std::string TextIn(const boost::json::value& entry, std::string_view key, const std::string& name, std::string_view what) {
    const boost::json::value* value = entry.is_object() ? entry.get_object().if_contains(key) : nullptr;
    if (value == nullptr || !value->is_string() || value->get_string().empty())
        Refuse(name, std::string(what) + " without a \"" + std::string(key) + "\"");
    return std::string(value->get_string());
}

float Decibels(const boost::json::value& value, const std::string& name, const std::string& where) {
    if (!value.is_number()) Refuse(name, where + " is not a number");
    const double number = value.to_number<double>();
    // Tested on the double before narrowing, since a value such as 1e300 does not fit a float.
    if (!(std::abs(number) <= kMostDecibels)) Refuse(name, where + " is beyond ±1000 dB");
    return static_cast<float>(number);
}

}  // namespace

std::shared_ptr<Mixer> Mixer::FromJson(std::string_view bytes, std::string name) {
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(bytes, error);
    if (error || !parsed.is_object()) Refuse(name, "not a JSON object");
    const boost::json::object& root = parsed.get_object();
    // The constructor is private, where std::make_shared cannot reach it.
    std::shared_ptr<Mixer> mixer(new Mixer());
    mixer->name_ = name;
    std::vector<std::string> parents;
    if (const auto* groups = ArrayIn(root, "groups", name)) {
        for (const boost::json::value& entry : *groups) {
            Group group;
            group.name = TextIn(entry, "name", name, "a group");
            if (mixer->IndexOf(group.name) >= 0) Refuse(name, "two groups are named \"" + group.name + "\"");
            const boost::json::object& fields = entry.get_object();
            if (const auto* volume = fields.if_contains("volume")) group.authored = Decibels(*volume, name, "the volume of \"" + group.name + "\"");
            group.current = group.from = group.to = group.authored;
            // `parents` runs parallel to `groups_`, with an empty text for the root; a "parent"
            // written on "Master" is ignored. This comes before the group is moved from, since it
            // reads the group's name.
            parents.push_back(group.name == "Master" ? std::string() : fields.contains("parent") ? TextIn(entry, "parent", name, "a group") : "Master");
            mixer->groups_.push_back(std::move(group));
        }
    }
    if (mixer->IndexOf("Master") < 0) Refuse(name, "no \"Master\" group");
    // Names become indices in a second pass, so a group may name a parent listed after it.
    for (std::size_t i = 0; i < parents.size(); ++i) {
        if (parents[i].empty()) continue;
        const int parent = mixer->IndexOf(parents[i]);
        if (parent < 0) Refuse(name, "group \"" + mixer->groups_[i].name + "\" names an unknown parent \"" + parents[i] + "\"");
        mixer->groups_[i].parent = parent;
    }
    // Every chain of parents must reach "Master" within the group count.
    for (std::size_t i = 0; i < mixer->groups_.size(); ++i) {
        int at = static_cast<int>(i);
        for (std::size_t steps = 0; at >= 0; ++steps) {
            // With n groups, a chain without a loop ends within n steps. For "Master", a and b,
            // with a under b and b under a, the walk from a is still going at step 4 and is
            // refused. Gain follows the same links with no limit of its own.
            if (steps > mixer->groups_.size()) Refuse(name, "group \"" + mixer->groups_[i].name + "\" is its own ancestor");
            at = mixer->groups_[static_cast<std::size_t>(at)].parent;
        }
    }
    if (const auto* parameters = ArrayIn(root, "parameters", name)) {
        for (const boost::json::value& entry : *parameters) {
            std::string parameter = TextIn(entry, "name", name, "a parameter");
            const std::string group = TextIn(entry, "group", name, "parameter \"" + parameter + "\"");
            const int index = mixer->IndexOf(group);
            if (index < 0) Refuse(name, "parameter \"" + parameter + "\" names an unknown group \"" + group + "\"");
            for (const auto& [known, _] : mixer->parameters_)
                if (known == parameter) Refuse(name, "two parameters are named \"" + parameter + "\"");
            mixer->parameters_.emplace_back(std::move(parameter), index);
        }
    }
    if (const auto* snapshots = ArrayIn(root, "snapshots", name)) {
        for (const boost::json::value& entry : *snapshots) {
            Snapshot snapshot;
            snapshot.name = TextIn(entry, "name", name, "a snapshot");
            if (mixer->FindSnapshot(snapshot.name) != nullptr) Refuse(name, "two snapshots are named \"" + snapshot.name + "\"");
            // Starting from the authored volumes gives one entry per group, which Transition
            // counts on when it indexes. With authored volumes 0, 0 and -5 and a snapshot setting
            // only the second to -20, the result is 0, -20, -5.
            for (const Group& group : mixer->groups_) snapshot.volumes.push_back(group.authored);
            if (const auto* volumes = entry.get_object().if_contains("volumes")) {
                if (!volumes->is_object()) Refuse(name, "the volumes of snapshot \"" + snapshot.name + "\" are not an object");
                for (const auto& item : volumes->get_object()) {
                    const int index = mixer->IndexOf(item.key());
                    if (index < 0) Refuse(name, "snapshot \"" + snapshot.name + "\" names an unknown group \"" + std::string(item.key()) + "\"");
                    snapshot.volumes[static_cast<std::size_t>(index)] =
                        Decibels(item.value(), name, "the volume of \"" + std::string(item.key()) + "\" in \"" + snapshot.name + "\"");
                }
            }
            mixer->snapshots_.push_back(std::move(snapshot));
        }
    }
    return mixer;
}

int Mixer::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer stays good while the mixer lives, because `groups_` does not grow or shrink after
// FromJson.
const Mixer::Group* Mixer::FindGroup(std::string_view name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &groups_[static_cast<std::size_t>(index)];
}

const Mixer::Snapshot* Mixer::FindSnapshot(std::string_view name) const {
    for (const Snapshot& snapshot : snapshots_)
        if (snapshot.name == name) return &snapshot;
    return nullptr;
}

bool Mixer::SetParameter(std::string_view name, float decibels) {
    for (const auto& [parameter, group] : parameters_) {
        if (parameter != name) continue;
        // Written as a negation so that NaN, which fails the comparison, is refused as well.
        if (!(std::abs(decibels) <= kMostDecibels)) {
            core::Log::Error("audio mixer \"" + name_ + "\": parameter \"" + std::string(name) + "\" set to " +
                             std::to_string(decibels) + " dB (±1000 is the most)");
            return false;
        }
        // Stored apart from `current`, which transitions go on moving underneath.
        groups_[static_cast<std::size_t>(group)].overridden = decibels;
        return true;
    }
    core::Log::Error("audio mixer \"" + name_ + "\": no exposed parameter \"" + std::string(name) + "\"");
    return false;
}

std::optional<float> Mixer::Parameter(std::string_view name) const {
    for (const auto& [parameter, group] : parameters_)
        if (parameter == name) return groups_[static_cast<std::size_t>(group)].Decibels();
    return std::nullopt;
}

void Mixer::Transition(const Snapshot& snapshot, float seconds) {
    const Snapshot* one[] = {&snapshot};
    const float weight[] = {1};
    Transition(one, weight, seconds);
}

// Reads the snapshots by this mixer's group indices, so each one used must hold a volume per
// group, as those read with this mixer do.
void Mixer::Transition(std::span<const Snapshot* const> snapshots, std::span<const float> weights, float seconds) {
    if (snapshots.size() != weights.size()) throw std::invalid_argument("a transition needs one weight per snapshot");
    double total = 0;
    for (float weight : weights)
        if (weight > 0) total += weight;
    // Returns before anything is written, so a transition already running carries on.
    if (!(total > 0)) return;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        double target = 0;
        // Weights 1 and 3 on volumes 0 and -20 give 0.25 * 0 + 0.75 * -20 = -15 dB. A snapshot
        // whose weight is not above 0 is not read at all.
        for (std::size_t s = 0; s < snapshots.size(); ++s)
            if (weights[s] > 0) target += weights[s] / total * snapshots[s]->volumes[g];
        // Starts from `current` rather than Decibels(), so a parameter's override does not enter
        // the path.
        groups_[g].from = groups_[g].current;
        groups_[g].to = static_cast<float>(target);
    }
    // NaN, infinite, zero and negative lengths become 0, which Advance takes as finished.
    transitionLength_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    transitionDone_ = 0;
    transitioning_ = true;
    // Applies a zero length at once and clears `transitioning_`, so renders are woken only for a
    // transition with time left to run.
    Advance(0);
    if (transitioning_) Audio::WakeRenders();
}

void Mixer::Advance(double seconds) {
    if (!transitioning_) return;
    if (seconds > 0) transitionDone_ += seconds;
    // A zero length gives 1 without dividing by it, and a step past the end is cut to 1. From 0 to
    // -30 dB over 1 s, Advance(0.5) gives a share of 0.5 and so -15 dB.
    const double share = transitionLength_ <= 0 ? 1 : std::min(1.0, transitionDone_ / transitionLength_);
    for (Group& group : groups_) group.current = static_cast<float>(group.from + (group.to - group.from) * share);
    if (share >= 1) transitioning_ = false;
}

// Adding decibels multiplies gains: -14 under -6 is -20 dB, and 10^(-20/20) = 0.1. An index of -1
// skips the loop and gives 1.
float Mixer::Gain(int index) const {
    double decibels = 0;
    for (int at = index; at >= 0; at = groups_[static_cast<std::size_t>(at)].parent)
        decibels += groups_[static_cast<std::size_t>(at)].Decibels();
    return static_cast<float>(std::pow(10.0, decibels / 20.0));
}

}  // namespace engine::audio

namespace engine::content {

void FieldCodec<std::shared_ptr<audio::Mixer>>::Read(const boost::json::value& json, std::shared_ptr<audio::Mixer>& out,
                                                     ReadContext& context) {
    if (!json.is_object()) {
        context.Warn("expected a mixer object; keeping the default");
        return;
    }
    try {
        // Written back to text so that an inline mixer passes the same checks as a file. `out` is
        // assigned only once FromJson has returned, so a refusal leaves it as it was.
        out = audio::Mixer::FromJson(boost::json::serialize(json), "authored mixer");
    } catch (const audio::AudioError& e) {
        context.Warn(std::string(e.what()) + "; keeping the default");
    }
}

}  // namespace engine::content
