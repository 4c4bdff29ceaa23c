# Lays out ${CMAKE_BINARY_DIR}/web-deps, the one extra root the browser build looks packages up
# in, so the project's own find_package() and pkg_check_modules() calls work unchanged:
#   include/{glm,toml++,fmt,stb}   links to the host's header folders of those libraries
#   lib/cmake/<name>/              package configurations of glm, tomlplusplus and fmt
#   lib/pkgconfig/                 stb (headers only; its implementations are compiled in the
#                                  web platform library)
# Bullet's pkg-config file comes from its own web build, under HUEHAULER_BULLET_PREFIX.
set(HUEHAULER_HOST_INCLUDE "/usr/include" CACHE PATH "Where the host's header-only libraries are installed")
set(HUEHAULER_BULLET_PREFIX "" CACHE PATH "Install prefix of Bullet built for WebAssembly (cmake/web/bullet)")

set(_deps "${CMAKE_BINARY_DIR}/web-deps")
file(MAKE_DIRECTORY "${_deps}/include")
foreach(_folder glm toml++ fmt stb)
  if(NOT EXISTS "${HUEHAULER_HOST_INCLUDE}/${_folder}")
    message(FATAL_ERROR "${HUEHAULER_HOST_INCLUDE}/${_folder} is missing: run tools/install-deps")
  endif()
  if(NOT EXISTS "${_deps}/include/${_folder}")
    file(CREATE_LINK "${HUEHAULER_HOST_INCLUDE}/${_folder}" "${_deps}/include/${_folder}" SYMBOLIC)
  endif()
endforeach()

# One header-only package: an imported interface target plus a version file.
function(_huehauler_header_package name target version)
  set(dir "${_deps}/lib/cmake/${name}")
  file(CONFIGURE OUTPUT "${dir}/${name}Config.cmake" CONTENT [[
if(NOT TARGET @target@)
  add_library(@target@ INTERFACE IMPORTED)
  set_target_properties(@target@ PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "@_deps@/include"
    INTERFACE_COMPILE_DEFINITIONS "@ARGN@")
endif()
]] @ONLY)
  file(CONFIGURE OUTPUT "${dir}/${name}ConfigVersion.cmake" CONTENT [[
set(PACKAGE_VERSION "@version@")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
  if(PACKAGE_FIND_VERSION STREQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_EXACT TRUE)
  endif()
endif()
]] @ONLY)
endfunction()

# The versions the headers themselves declare.
function(_huehauler_header_version out file)
  file(STRINGS "${file}" lines REGEX "^#define [A-Z_]+ [0-9]+$")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()
_huehauler_header_version(_toml "${HUEHAULER_HOST_INCLUDE}/toml++/impl/version.h")
string(REGEX REPLACE ".*TOML_LIB_MAJOR ([0-9]+).*TOML_LIB_MINOR ([0-9]+).*TOML_LIB_PATCH ([0-9]+).*" "\\1.\\2.\\3"
       _toml_version "${_toml}")
_huehauler_header_version(_fmt "${HUEHAULER_HOST_INCLUDE}/fmt/core.h")
string(REGEX REPLACE ".*FMT_VERSION ([0-9]+)([0-9][0-9])([0-9][0-9]).*" "\\1.\\2.\\3" _fmt_version "${_fmt}")

_huehauler_header_package(glm glm::glm 0.9.9.8)
_huehauler_header_package(tomlplusplus tomlplusplus::tomlplusplus ${_toml_version} TOML_HEADER_ONLY=1)
_huehauler_header_package(fmt fmt::fmt-header-only ${_fmt_version} FMT_HEADER_ONLY=1)

file(CONFIGURE OUTPUT "${_deps}/lib/pkgconfig/stb.pc" CONTENT [[
Name: stb
Description: stb headers of the host (implementations compiled by the web platform library)
Version: 0.0
Libs:
Cflags: -I@_deps@/include/stb
]] @ONLY)

list(APPEND CMAKE_FIND_ROOT_PATH "${_deps}")
set(_pc_dirs "${_deps}/lib/pkgconfig")
if(HUEHAULER_BULLET_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${HUEHAULER_BULLET_PREFIX}")
  list(APPEND _pc_dirs "${HUEHAULER_BULLET_PREFIX}/lib/pkgconfig")
endif()
# The host's own .pc files never apply to a WebAssembly build.
string(REPLACE ";" ":" _pc_path "${_pc_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${_pc_path}")
set(ENV{PKG_CONFIG_PATH} "")
