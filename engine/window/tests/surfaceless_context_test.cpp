/*
 * Makes a GL context with no window, clears an 8 × 4 texture attached to a framebuffer in two
 * colours and compares the pixels read back; the test is skipped where such a context is
 * unavailable.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <string>

#include "engine/window/surfaceless_context.h"

namespace engine::window {
namespace {

TEST(SurfacelessContextTest, DrawsIntoAFramebufferAndReadsThePixelsBackWithoutAWindow) {
    const std::string why = SurfacelessContext::Unavailable();
    if (!why.empty()) GTEST_SKIP() << "no surfaceless GL: " << why;
    // GL calls act on the current context, so this object is built before them and outlives them.
    SurfacelessContext context;
    EXPECT_FALSE(context.Renderer().empty());
    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glViewport(0, 0, 8, 4);
    glClearColor(1, 0.5f, 0, 0.25f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Half the width cleared again in another colour: read-back keeps columns apart.
    glEnable(GL_SCISSOR_TEST);
    // The scissor limits the second clear to columns 4 to 7, so column 0 keeps the first colour.
    glScissor(4, 0, 4, 4);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    unsigned char pixels[8 * 4 * 4] = {};
    glReadPixels(0, 0, 8, 4, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    EXPECT_EQ(pixels[0], 255);
    // 0.5 × 255 = 127.5 may round either way, so one step is allowed.
    EXPECT_NEAR(pixels[1], 128, 1);
    EXPECT_EQ(pixels[2], 0);
    EXPECT_NEAR(pixels[3], 64, 1);
    EXPECT_EQ(pixels[7 * 4 + 2], 255);
    EXPECT_EQ(pixels[7 * 4 + 0], 0);
    glDeleteTextures(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
    // It can be made current again.
    context.MakeCurrent();
}

}  // namespace
}  // namespace engine::window
