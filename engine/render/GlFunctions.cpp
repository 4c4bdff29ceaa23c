#include "engine/render/Gl.h"

#ifndef __EMSCRIPTEN__
namespace engine {

#define ENGINE_GL_DEFINE(name, type) type name = nullptr;
ENGINE_GL_FUNCTIONS(ENGINE_GL_DEFINE)
#undef ENGINE_GL_DEFINE

bool LoadGlFunctions(void* (*lookup)(const char* name), std::string* missing) {
#define ENGINE_GL_LOAD(name, type)                             \
    name = reinterpret_cast<type>(lookup(#name));              \
    if (!name) {                                               \
        if (missing) *missing = #name;                         \
        return false;                                          \
    }
    ENGINE_GL_FUNCTIONS(ENGINE_GL_LOAD)
#undef ENGINE_GL_LOAD
    return true;
}

}  // namespace engine
#endif
