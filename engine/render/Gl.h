// The one way into OpenGL: every GL call of the engine includes this header, so the browser
// build can swap the desktop functions for the GLES 3 header in one place. Shaders stick to the
// GLES 3.0 subset; ShaderProgram adds the #version line that differs between the two.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

namespace engine {
constexpr bool kDesktopGl = false;  // WebGL 2 is always OpenGL ES 3.0
}  // namespace engine
#else
#include <string>

#include <GL/glcorearb.h>

namespace engine {

constexpr bool kDesktopGl = true;

// Every GL 3.3 core function the engine calls, with its pointer type. The window looks them up
// in its context's library (LoadGlFunctions) before anything draws: a loader library of its own
// would resolve the thousands of functions the engine never calls, and keep their tables in
// memory for the life of the program.
#define ENGINE_GL_FUNCTIONS(X) \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC) \
    X(glAttachShader, PFNGLATTACHSHADERPROC) \
    X(glBindBuffer, PFNGLBINDBUFFERPROC) \
    X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC) \
    X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC) \
    X(glBindTexture, PFNGLBINDTEXTUREPROC) \
    X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC) \
    X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC) \
    X(glBufferData, PFNGLBUFFERDATAPROC) \
    X(glBufferSubData, PFNGLBUFFERSUBDATAPROC) \
    X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC) \
    X(glClear, PFNGLCLEARPROC) \
    X(glClearColor, PFNGLCLEARCOLORPROC) \
    X(glCompileShader, PFNGLCOMPILESHADERPROC) \
    X(glCreateProgram, PFNGLCREATEPROGRAMPROC) \
    X(glCreateShader, PFNGLCREATESHADERPROC) \
    X(glCullFace, PFNGLCULLFACEPROC) \
    X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC) \
    X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC) \
    X(glDeleteProgram, PFNGLDELETEPROGRAMPROC) \
    X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC) \
    X(glDeleteShader, PFNGLDELETESHADERPROC) \
    X(glDeleteTextures, PFNGLDELETETEXTURESPROC) \
    X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC) \
    X(glDepthFunc, PFNGLDEPTHFUNCPROC) \
    X(glDepthMask, PFNGLDEPTHMASKPROC) \
    X(glDisable, PFNGLDISABLEPROC) \
    X(glDrawArrays, PFNGLDRAWARRAYSPROC) \
    X(glDrawBuffers, PFNGLDRAWBUFFERSPROC) \
    X(glDrawElements, PFNGLDRAWELEMENTSPROC) \
    X(glDrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC) \
    X(glEnable, PFNGLENABLEPROC) \
    X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
    X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC) \
    X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC) \
    X(glFrontFace, PFNGLFRONTFACEPROC) \
    X(glGenBuffers, PFNGLGENBUFFERSPROC) \
    X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC) \
    X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC) \
    X(glGenTextures, PFNGLGENTEXTURESPROC) \
    X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC) \
    X(glGetIntegerv, PFNGLGETINTEGERVPROC) \
    X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC) \
    X(glGetProgramiv, PFNGLGETPROGRAMIVPROC) \
    X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC) \
    X(glGetShaderiv, PFNGLGETSHADERIVPROC) \
    X(glGetString, PFNGLGETSTRINGPROC) \
    X(glGetStringi, PFNGLGETSTRINGIPROC) \
    X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC) \
    X(glLinkProgram, PFNGLLINKPROGRAMPROC) \
    X(glPixelStorei, PFNGLPIXELSTOREIPROC) \
    X(glPolygonOffset, PFNGLPOLYGONOFFSETPROC) \
    X(glReadBuffer, PFNGLREADBUFFERPROC) \
    X(glReadPixels, PFNGLREADPIXELSPROC) \
    X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC) \
    X(glShaderSource, PFNGLSHADERSOURCEPROC) \
    X(glTexImage2D, PFNGLTEXIMAGE2DPROC) \
    X(glTexParameteri, PFNGLTEXPARAMETERIPROC) \
    X(glUniform1f, PFNGLUNIFORM1FPROC) \
    X(glUniform1i, PFNGLUNIFORM1IPROC) \
    X(glUniform2f, PFNGLUNIFORM2FPROC) \
    X(glUniform3f, PFNGLUNIFORM3FPROC) \
    X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC) \
    X(glUseProgram, PFNGLUSEPROGRAMPROC) \
    X(glVertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC) \
    X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC) \
    X(glViewport, PFNGLVIEWPORTPROC)

// Functions of GL 4.1 (or its extensions) the engine uses when the driver has them: they stay
// null where it has not. A driver may hand out a pointer for any name, so a caller also asks
// whether the version or extension is there.
#define ENGINE_GL_OPTIONAL_FUNCTIONS(X) \
    X(glGetProgramBinary, PFNGLGETPROGRAMBINARYPROC) \
    X(glProgramBinary, PFNGLPROGRAMBINARYPROC) \
    X(glProgramParameteri, PFNGLPROGRAMPARAMETERIPROC)

// Inside namespace engine, so a call reads as plain GL and no name clashes with the GL
// library's own exported functions.
#define ENGINE_GL_DECLARE(name, type) extern type name;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DECLARE)
ENGINE_GL_OPTIONAL_FUNCTIONS(ENGINE_GL_DECLARE)
#undef ENGINE_GL_DECLARE

// Points every function above into the current context's driver, each looked up by name with
// `lookup` (SDL_GL_GetProcAddress). False, and the first name the driver lacks in `missing`,
// when a required one is not there; the functions looked up so far stay set, the rest stay null.
bool LoadGlFunctions(void* (*lookup)(const char* name), std::string* missing);

}  // namespace engine
#endif
