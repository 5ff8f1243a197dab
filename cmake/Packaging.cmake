# The Debian package: `cpack -G DEB` in the build folder, or the "package" target, gives
# ascentor_<version>_<arch>.deb of what `cmake --install` puts under /usr, its dependencies
# worked out by dpkg-shlibdeps from the programs' libraries.
set(CPACK_PACKAGE_NAME ascentor)
set(CPACK_PACKAGE_VENDOR "the Ascentor developers")
set(CPACK_PACKAGE_CONTACT "The Ascentor developers <developers@ascentor.org>" CACHE STRING
    "The package's maintainer, a name and an e-mail address")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D walk-through of a 138-storey tower with an elevator")
# Lines of at most 80 columns, as Debian's tools want them.
set(CPACK_PACKAGE_DESCRIPTION
    "Ascentor is an interactive 3D walk-through of a 138-storey tower with one\n\
working elevator car. Walk through the lobby and the storeys with the\n\
keyboard, pick a floor on the control panel and press Go: the car\n\
accelerates, runs, brakes and creeps level with the floor, and with Sync\n\
ticked the view rides along.\n\
\n\
Sessions can be recorded and replayed; the headless runner ascentor-sim\n\
plays the same frames with no window and prints or charts them.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_GENERATOR DEB)
# A package's programs carry no debugging symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# "games" would ask for the programs in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ASCENTOR_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library link shows: the OpenGL driver that draws (Mesa's software one will do).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
