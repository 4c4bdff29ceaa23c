/*
 * Defines the GL function pointers from the header's two lists and fills them by name through the
 * caller's lookup; on the browser build it compiles to nothing.
 */
#include "engine/render/Gl.h"

#ifndef __EMSCRIPTEN__
namespace engine {

#define ENGINE_GL_DEFINE(name, type) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
ENGINE_GL_OPTIONAL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

bool LoadGlFunctions(void* (*lookup)(const char* name), std::string* missing) {
#define ENGINE_GL_LOAD(name, type)                             \
    name = reinterpret_cast<type>(lookup(#name));              \
    if (!name) {                                               \
        if (missing) *missing = #name;                         \
        return false;                                          \
    }
    // A missing required name returns from inside this expansion, so the optional pointers are
    // looked up only after the whole required list succeeded.
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
#define ENGINE_GL_LOAD_OPTIONAL(name, type) name = reinterpret_cast<type>(lookup(#name));
    ENGINE_GL_OPTIONAL_FUNCTIONS(ENGINE_GL_LOAD_OPTIONAL)
#undef ENGINE_GL_LOAD_OPTIONAL
    return true;
}

}  // namespace engine
#endif
