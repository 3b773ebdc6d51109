#pragma once

#include <memory>
#include <span>
#include <string>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include "engine/audio/clip.h"
#include "engine/audio/mixer.h"
#include "engine/content/asset_reference.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/core/enabled_set.h"
#include "engine/core/scene_object.h"

namespace engine::audio {

// Plays a clip into a mixer group. A copy (Instantiate) keeps the settings but not the play
// state; a source stops when it stops being active and enabled (its object deactivated or
// destroyed), and no sample of it is read after. Main thread.
//
// Its file form (content type "Source"): {"clip": {"guid", "sub"}, "loop", "mute", "volume",
// "pitch", "pan", "output": group name}. The clip and the group are kept as named for the owner
// that loads the clip and the mixer (`clipAsset`, `outputGroup`); volume, pitch and pan go
// through their setters, and a value they refuse is a read warning naming the field, the old
// value kept.
class Source final : public core::Component {
public:
    Source() = default;
    Source(const Source& other);
    Source& operator=(const Source&) = delete;

    std::shared_ptr<const Clip> clip;
    // Starting over at the end instead of stopping; turning it off while playing lets the current
    // pass play out.
    bool loop = false;
    // Silences the source without stopping it (it goes on advancing).
    bool mute = false;
    // The group it plays into (null: straight to the output), and the mixer that group is of.
    std::shared_ptr<Mixer> mixer;
    const Mixer::Group* output = nullptr;
    // What the file named: the clip asset and the output group's name (empty: none).
    content::AssetReference clipAsset;
    std::string outputGroup;

    // Volume 0–1, pitch above 0 (2: twice as fast, an octave up), pan −1 (left) to 1 (right).
    // The setters throw std::invalid_argument and keep the old value for anything else.
    float volume() const { return volume_; }
    float pitch() const { return pitch_; }
    float pan() const { return pan_; }
    void SetVolume(float value);
    void SetPitch(float value);
    void SetPan(float value);
    // Routes it to `mixer`'s group named `group`; throws AudioError (nothing changed) when there
    // is none.
    void SetOutput(std::shared_ptr<Mixer> mixer, std::string_view group);

    // Plays the clip from its start (also while playing); nothing without a clip or while not
    // active and enabled.
    void Play();
    void Stop() { playing_ = false; }
    bool playing() const { return playing_; }
    // The clip frame it is at (fractional).
    double position() const { return position_; }

    // Adds its next `frames` output frames at `rate` into `out` (interleaved stereo), advancing.
    void MixInto(std::span<float> out, int frames, int rate);

    void OnEnabled() override { member_.Join(*this); }
    void OnDisabled() override;

    // The sources active and enabled now.
    static std::span<const core::EnabledSet<Source>::Entry> All() { return core::EnabledSet<Source>::Members(); }

private:
    float volume_ = 1;
    float pitch_ = 1;
    float pan_ = 0;
    bool playing_ = false;
    double position_ = 0;
    core::EnabledSet<Source>::Member member_;

public:
    // The settings a copy keeps (Instantiate of a source read from a file copies these).
    BOOST_DESCRIBE_CLASS(Source, (), (clip, loop, mute, mixer, output, clipAsset, outputGroup), (),
                         (volume_, pitch_, pan_))
};

}  // namespace engine::audio

namespace engine::content {
template <>
struct FieldCodec<audio::Source> {
    static void Read(const boost::json::value& json, audio::Source& out, ReadContext& context);
};
}  // namespace engine::content
