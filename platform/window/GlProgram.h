#pragma once

#include "platform/window/Gl.h"

#include <string>

namespace platform {

// A linked vertex and fragment shader pair. Compile and link errors throw std::runtime_error with the
// driver's log, naming the program.
class GlProgram {
  public:
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    // -1 for a uniform the driver optimised away; setting it is then a no-op, as GL defines.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  private:
    GLuint program_ = 0;
};

}  // namespace platform
