#pragma once

// OpenGL 3.3 core. Mesa and the vendor drivers on Linux export every core entry point, so the
// prototypes are enough and no loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
