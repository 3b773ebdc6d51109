#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "engine/content/content_types.h"
#include "engine/core/log.h"

namespace engine::content::test_support {

enum class Mode : std::int32_t { Off = 0, Slow = 1, Fast = 7 };
BOOST_DESCRIBE_ENUM(Mode, Off, Slow, Fast)

struct Inner {
    int count = 3;
    std::string label = "inner";
    BOOST_DESCRIBE_CLASS(Inner, (), (count, label), (), ())
};

// A plain record with one field of each plain kind, every one with a default that differs from
// the value its fixtures give.
struct Plain {
    bool flag = false;
    std::int32_t small = -1;
    std::uint64_t big = 1;
    float ratio = 0.25f;
    double precise = 0.5;
    Mode mode = Mode::Slow;
    std::string text = "default";
    std::optional<std::string> maybe = "unset";
    std::vector<int> list{9};
    Inner inner;
    BOOST_DESCRIBE_CLASS(Plain, (), (flag, small, big, ratio, precise, mode, text, maybe, list, inner), (), ())
};

// A component with the remaining kinds: math values, references and an event.
class Widget : public core::Component {
public:
    math::Vector3 offset{1, 1, 1};
    math::Quaternion turn = math::Quaternion::Identity();
    math::Color tint{1, 1, 1, 1};
    math::Curve fade = math::Curve::Constant(1);
    math::ColorGradient glow;
    LayerSet hits;
    AssetReference icon;
    core::ObjectRef<core::SceneObject> other;
    core::ObjectRef<Widget> peer;
    PersistentEvent clicked;
    std::vector<std::string>* log = nullptr;
    // Not described: a copy leaves it at its default.
    int runtimeOnly = 0;

    void OnAfterRead() override { Note("AfterRead"); }
    void OnCreated() override { Note("Created"); }
    void Press() { Note("Press"); }
    void Say(std::string text) { Note("Say:" + text); }
    void Fail() { throw std::runtime_error("pressed too hard"); }
    void Note(const std::string& what) {
        if (log != nullptr) log->push_back(Owner().name + "." + what);
    }

private:
    std::string secret = "hidden";
    BOOST_DESCRIBE_CLASS(Widget, (), (offset, turn, tint, fade, glow, hits, icon, other, peer, clicked), (), (secret))

public:
    const std::string& Secret() const { return secret; }
};

// The registrations the tests share.
inline void RegisterFixtures(ContentTypes& types) {
    types.Component<Widget>("Widget");
    types.Invokable("Press", &Widget::Press);
    types.Invokable("Say", &Widget::Say);
    types.Invokable("OnButton", &Widget::Say);
    types.Invokable("Fail", &Widget::Fail);
}

// Collects the engine log's messages of one type while it lives.
struct LogCapture {
    explicit LogCapture(core::LogType type)
        : subscription(core::Log::Listen([this, type](core::LogType t, const std::string& text, const std::string&) {
              if (t == type) lines.push_back(text);
          })) {}
    std::vector<std::string> lines;
    core::Subscription subscription;
};

}  // namespace engine::content::test_support
