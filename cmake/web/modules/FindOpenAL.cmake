# OpenAL in the browser is emscripten's own implementation over Web Audio, linked with -lopenal;
# its headers are in the emscripten sysroot, which is on the include path already. Emscripten's
# own find module sets the variables but makes no OpenAL::OpenAL target, which the engine links.
set(OPENAL_FOUND TRUE)
set(OPENAL_LIBRARY "-lopenal")
set(OPENAL_INCLUDE_DIR "${EMSCRIPTEN_SYSROOT}/include")
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
endif()
