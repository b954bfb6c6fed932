#pragma once

// The OpenGL 3.3 core functions, linked from the system's GL library.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
