#pragma once

// The OpenGL 3.3 core functions, linked from the system's GL library.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

namespace platform {

// Forgets the errors of earlier calls (a bounded number: a lost context repeats its error), so that the next
// check sees only its own.
inline void ForgetGlErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace platform
