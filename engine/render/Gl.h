// The one way into OpenGL: every GL call of the engine includes this header, so the browser
// build can swap the desktop loader for the GLES 3 header in one place. Shaders stick to the
// GLES 3.0 subset; ShaderProgram adds the #version line that differs between the two.
#pragma once

#include <epoxy/gl.h>
