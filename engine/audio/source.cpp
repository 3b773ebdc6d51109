/*
 * Resamples a clip to the output rate and adds it, scaled by volume, pan and mixer gain, to a
 * stereo buffer. Play rewinds and sets `playing_`; MixInto then carries `position_` forward from
 * call to call and clears the flag at the end of a clip that does not loop. The setters keep
 * volume, pitch and pan in range, and the field codec goes through them too, so MixInto uses the
 * values unchecked.
 */
#include "engine/audio/source.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/audio.h"
#include "engine/content/field_reader.h"

namespace engine::audio {
namespace {
// Position error allowed when the resampling step is not exact in binary, so a clip whose end
// falls on an output frame ends on it.
constexpr double kEndSlack = 1e-6;

// A source as its file gives it, read whole before the checked settings are applied.
struct SourceForm {
    content::AssetReference clip;
    bool loop = false;
    bool mute = false;
    float volume = 0;
    float pitch = 0;
    float pan = 0;
    std::string output;
    BOOST_DESCRIBE_CLASS(SourceForm, (), (clip, loop, mute, volume, pitch, pan, output), (), ())
};
}  // namespace

// `playing_`, `position_` and `member_` are left to their defaults, so a copy starts silent and
// outside the enabled set. A new setting has to be added to this list by hand. `output` stays
// valid because the copy shares the same mixer.
Source::Source(const Source& other)
    : core::Component(other),
      clip(other.clip),
      loop(other.loop),
      mute(other.mute),
      mixer(other.mixer),
      output(other.output),
      clipAsset(other.clipAsset),
      outputGroup(other.outputGroup),
      volume_(other.volume_),
      pitch_(other.pitch_),
      pan_(other.pan_) {}

void Source::SetVolume(float value) {
    // The negated range also refuses NaN, for which both comparisons are false.
    if (!(value >= 0 && value <= 1)) throw std::invalid_argument("a source volume is 0 to 1, not " + std::to_string(value));
    volume_ = value;
}

void Source::SetPitch(float value) {
    // Infinity is above 0, so it needs its own test.
    if (!(value > 0) || !std::isfinite(value)) throw std::invalid_argument("a source pitch is above 0, not " + std::to_string(value));
    pitch_ = value;
}

void Source::SetPan(float value) {
    if (!(value >= -1 && value <= 1)) throw std::invalid_argument("a source pan is -1 to 1, not " + std::to_string(value));
    pan_ = value;
}

void Source::SetOutput(std::shared_ptr<Mixer> target, std::string_view group) {
    // Looked up before either member changes, so a failure keeps the old route. `output` points
    // into the mixer's own group list, which is why the two are set together.
    const Mixer::Group* found = target ? target->FindGroup(group) : nullptr;
    if (found == nullptr) throw AudioError("no mixer group \"" + std::string(group) + "\"");
    mixer = std::move(target);
    output = found;
}

void Source::Play() {
    if (!clip || !ActiveAndEnabled()) return;
    position_ = 0;
    playing_ = true;
    Audio::WakeRenders();
}

// Enabling the source again joins the set but does not resume; Play has to be called.
void Source::OnDisabled() {
    playing_ = false;
    member_.Leave();
}

// Adds to `out` rather than overwriting it, so several sources can share one buffer, which needs
// room for two floats per frame.
void Source::MixInto(std::span<float> out, int frames, int rate) {
    if (!playing_ || !clip || clip->frames() == 0) {
        playing_ = false;
        return;
    }
    const std::int64_t length = clip->frames();
    const int channels = clip->channels();
    const float* samples = clip->Samples().data();
    // Clip frames per output frame: a 22050 Hz clip at pitch 2 into 44100 Hz advances by 1.
    const double step = static_cast<double>(clip->rate()) * pitch_ / rate;
    float gain = mute ? 0.0f : volume_;
    // The group's index is its distance from the start of the list, so `output` must belong to
    // `mixer`. The gain is taken once per call and holds for the whole buffer.
    if (mixer && output != nullptr) gain *= mixer->Gain(static_cast<int>(output - mixer->Groups().data()));
    // Panning only lowers the far side: 0.5 gives left 0.5 and right 1, and the centre leaves both
    // at full gain.
    const float left = gain * std::min(1.0f, 1.0f - pan_);
    const float right = gain * std::min(1.0f, 1.0f + pan_);
    for (int i = 0; i < frames; ++i) {
        if (position_ >= static_cast<double>(length) - kEndSlack) {
            if (!loop) {
                playing_ = false;
                return;
            }
            // Keeps the fraction past the end, so the loop stays in step: 100.4 in a clip of 100
            // frames goes on at 0.4. The slack lets in positions just below the end, which would
            // turn negative without the max.
            position_ = std::max(0.0, position_ - static_cast<double>(length));
        }
        const auto at = std::min<std::int64_t>(static_cast<std::int64_t>(position_), length - 1);
        const float share = static_cast<float>(position_ - static_cast<double>(at));
        // The frame after the last is the first when looping, otherwise the last again.
        const std::int64_t next = at + 1 < length ? at + 1 : loop ? 0 : at;
        const float* a = samples + at * channels;
        const float* b = samples + next * channels;
        // Linear between neighbouring frames: position 2.25 takes three quarters of frame 2 and
        // one quarter of frame 3.
        const float l = a[0] + (b[0] - a[0]) * share;
        const float r = channels == 2 ? a[1] + (b[1] - a[1]) * share : l;
        out[static_cast<std::size_t>(i) * 2] += l * left;
        out[static_cast<std::size_t>(i) * 2 + 1] += r * right;
        position_ += step;
    }
    // Checked again after the buffer, so a clip ending on its last frame reads as stopped now and
    // not one call later.
    if (!loop && position_ >= static_cast<double>(length) - kEndSlack) playing_ = false;
}

}  // namespace engine::audio

namespace engine::content {

void FieldCodec<audio::Source>::Read(const boost::json::value& json, audio::Source& out, ReadContext& context) {
    // Filled by position, so the order must match SourceForm's members. Starting from the current
    // settings means a field that reading leaves alone comes back unchanged.
    audio::SourceForm form{out.clipAsset, out.loop, out.mute, out.volume(), out.pitch(), out.pan(), out.outputGroup};
    ReadValue(json, form, context);
    out.clipAsset = std::move(form.clip);
    out.loop = form.loop;
    out.mute = form.mute;
    out.outputGroup = std::move(form.output);
    struct Checked {
        const char* name;
        float value;
        float kept;
        void (audio::Source::*set)(float);
    };
    const Checked checked[] = {{"volume", form.volume, out.volume(), &audio::Source::SetVolume},
                               {"pitch", form.pitch, out.pitch(), &audio::Source::SetPitch},
                               {"pan", form.pan, out.pan(), &audio::Source::SetPan}};
    // Each setter has its own try, so one refused value does not hold back the others.
    for (const Checked& field : checked) {
        try {
            (out.*field.set)(field.value);
        } catch (const std::invalid_argument& e) {
            context.EnterField(field.name);
            context.Warn(std::string(e.what()) + "; refused, keeping " + std::to_string(field.kept));
            context.Leave();
        }
    }
}

}  // namespace engine::content
