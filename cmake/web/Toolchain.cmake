# CMake toolchain for the browser build: Debian's emscripten, with the adjustments this project
# needs on top of emscripten's own platform file.
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/web/Toolchain.cmake \
#         -DHUEHAULER_BULLET_PREFIX=<Bullet built by cmake/web/bullet>
#
# - emcc runs Node.js scripts at link time that need acorn, which Debian installs into its own
#   Node.js module folder; a Node.js from elsewhere does not look there, so every link is started
#   with NODE_PATH pointing at it.
# - libc++ 13 has no usable <coroutine> in C++20 mode: the folder include/ beside this file
#   serves one (see engine/core/Coroutine.h).
# - glm, toml++, fmt and stb are header libraries of the host system. Their headers are reached
#   through a folder of links to just their folders (WebDeps.cmake); putting the host's whole
#   include folder on the path would mix the host C library's headers into the build.

find_program(HUEHAULER_EMCC emcc)
if(NOT HUEHAULER_EMCC)
  message(FATAL_ERROR "emcc not found: run tools/install-web-deps")
endif()
get_filename_component(_huehauler_emcc_real "${HUEHAULER_EMCC}" REALPATH)
get_filename_component(_huehauler_em_root "${_huehauler_emcc_real}" DIRECTORY)
include("${_huehauler_em_root}/cmake/Modules/Platform/Emscripten.cmake")

set(HUEHAULER_NODE_MODULES "/usr/share/nodejs" CACHE PATH "Debian's Node.js module folder (holds acorn)")
set(ENV{NODE_PATH} "${HUEHAULER_NODE_MODULES}")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${HUEHAULER_NODE_MODULES}")
set(CMAKE_C_LINKER_LAUNCHER "${CMAKE_CXX_LINKER_LAUNCHER}")

# Find modules for what the browser provides differently (OpenAL), ahead of emscripten's.
list(PREPEND CMAKE_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}/modules")

set(CMAKE_CXX_FLAGS_INIT "-isystem ${CMAKE_CURRENT_LIST_DIR}/include")

# Try-compiles read this file again in their own folders; the links belong to the real build.
get_property(_huehauler_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT _huehauler_in_try_compile)
  include("${CMAKE_CURRENT_LIST_DIR}/WebDeps.cmake")
endif()
