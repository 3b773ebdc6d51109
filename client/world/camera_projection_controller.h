#pragma once

#include <vector>

#include <boost/describe/class.hpp>

#include "engine/core/object_ref.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/vector.h"
#include "engine/view/camera.h"

namespace tamrows::client {

// The projection of the world cameras: a perspective projection whose vertical field of view in
// degrees is the world camera's zoom size (near 10, far 200), with an offset added to its
// translation column (the weather's view shake), shared by every camera in `cameras` so they stay
// aligned. A serializable part of the world camera. Main thread.
class CameraProjectionController {
public:
    std::vector<engine::core::ObjectRef<engine::view::Camera>> cameras;
    float _size = 5;
    engine::math::Vector3 offset{};

    float size() const { return _size; }
    // Stores the size and rebuilds the projection.
    void SetSize(float value);
    // Stores the offset and rebuilds the projection.
    void SetOffset(float x, float y, float z);
    // Builds the projection and gives it to the cameras.
    void Start();
    // The rebuild: Perspective(size, width / height, 10, 200) plus the offset; a zero-sized screen
    // (or a size outside (0, 180)) keeps the last projection.
    void UpdateCameraProjection();
    // The current projection.
    const engine::math::Matrix4x4& mx() const { return mx_; }

private:
    engine::math::Matrix4x4 mx_ = engine::math::Matrix4x4::Identity();

public:
    BOOST_DESCRIBE_CLASS(CameraProjectionController, (), (cameras, _size, offset), (), ())
};

// A one-shot fix-up of upright sprite objects: when the object starts, its height is stretched
// to make up for the camera's tilt (y scale = 1.1547 × z scale), then the component removes
// itself. Main thread.
class Billboard : public engine::core::Component {
public:
    static constexpr float BILLBOARD_SCALE_Y = 1.1547f;
    static constexpr float BILLBOARD_SCALE_FLAT = 2.0f;

    void OnStart() override;

    BOOST_DESCRIBE_CLASS(Billboard, (), (), (), ())
};

}  // namespace tamrows::client
