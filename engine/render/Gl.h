// The one way into OpenGL: every GL call of the engine includes this header, so the browser
// build can swap the desktop loader for the GLES 3 header in one place. Shaders stick to the
// GLES 3.0 subset; ShaderProgram adds the #version line that differs between the two.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// WebGL 2 is always OpenGL ES 3.0: the renderer's one question to libepoxy has a fixed answer.
inline bool epoxy_is_desktop_gl() { return false; }
#else
#include <epoxy/gl.h>
#endif
