/*
 * Builds a GL context through EGL that needs no window, and tears it down again. The constructor
 * goes from display to initialisation, API, context and making it current, and each step relies on
 * the one before. Unavailable runs this same path as a probe and turns a failure into text.
 */
#include "engine/window/surfaceless_context.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>

#include "engine/window/detail/driver_pin.h"

namespace engine::window {

namespace {

[[noreturn]] void Fail(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    throw WindowError(std::string("Surfaceless GL context: ") + step + " (EGL error " + code + ")");
}

}  // namespace

SurfacelessContext::SurfacelessContext() {
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) Fail("no EGL display for the surfaceless platform");
    EGLint major = 0, minor = 0;
    if (eglInitialize(display, &major, &minor) == EGL_FALSE) Fail("EGL did not initialise");
    display_ = display;
    // No destructor runs when a constructor throws, so from here on each failure must release what
    // was made.
    if (eglBindAPI(EGL_OPENGL_API) == EGL_FALSE) {
        eglTerminate(display);
        Fail("no desktop GL through EGL");
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        Fail("no GL 3.3 core context");
    }
    context_ = context;
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_FALSE) {
        eglDestroyContext(display, context);
        eglTerminate(display);
        Fail("the context could not be made current without a surface");
    }
    detail::KeepGraphicsLibrariesLoaded();
}

SurfacelessContext::~SurfacelessContext() {
    auto* display = static_cast<EGLDisplay>(display_);
    // EGL puts off destroying a context while it is current, so it is let go first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
    eglTerminate(display);
}

void SurfacelessContext::MakeCurrent() {
    if (eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                       static_cast<EGLContext>(context_)) == EGL_FALSE) {
        Fail("the context could not be made current again");
    }
}

std::string SurfacelessContext::Renderer() const {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null when it fails, for instance with no current context, and a
    // std::string cannot be built from null.
    return text != nullptr ? text : "";
}

std::string SurfacelessContext::Unavailable() {
    try {
        // On success the probe's destructor leaves no context current on this thread; a caller
        // with its own must make it current again.
        SurfacelessContext probe;
        return "";
    } catch (const WindowError& error) {
        return error.what();
    }
}

}  // namespace engine::window
