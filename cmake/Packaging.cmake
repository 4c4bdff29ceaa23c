# The Debian package (make package): what `cmake --install` lays out (the program, its assets,
# the menu entry and the icons) under /usr, stripped, with the library dependencies read from the
# program by dpkg-shlibdeps. The file is huehauler_<version>_<arch>.deb.
set(HUEHAULER_MAINTAINER "Hue Hauler maintainers <maintainers@huehauler.invalid>"
  CACHE STRING "The Maintainer field of the Debian package")

# cpack builds its tree's preinstall target first, which would build every test and benchmark:
# make package builds just what is installed, and the package test runs after the build.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME huehauler)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger 3D casual game with a forklift truck and colour boxes")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A little forklift truck rolls along a road on its own; drag sideways to steer. Boxes of the\n"
  "truck's colour stack up in a tower on its fork and score, boxes of another colour cost one,\n"
  "and colour gates recolour the truck. At the finish, tap fast: the truck crashes into the\n"
  "final obstacle and the tower flies over the multiplier zones.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HUEHAULER_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time (the GL library by SDL, the font from its folder), so no library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-dejavu-core")

include(CPack)

# The package of this tree, unpacked into a scratch root, runs from there (make test runs it).
if(HUEHAULER_TESTS)
  add_test(NAME Package.InstalledProgramRuns
    COMMAND ${PROJECT_SOURCE_DIR}/tests/package/run-installed-package
      ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_BINARY_DIR}/package-test)
endif()
