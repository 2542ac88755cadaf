# What `cmake --install` puts in place besides the programs, and the packages `cpack` makes
# of it: `cpack -G DEB` in the build folder gives korvel2_<version>_<arch>.deb.

# The README, and the MIT licence under the name and in the form Debian reads it.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE KORVEL_LICENSE_TEXT)
string(REGEX REPLACE "\n+$" "" KORVEL_LICENSE_TEXT "${KORVEL_LICENSE_TEXT}")
string(REGEX REPLACE "\n\n" "\n.\n" KORVEL_LICENSE_TEXT "${KORVEL_LICENSE_TEXT}")
string(REGEX REPLACE "\n" "\n " KORVEL_LICENSE_TEXT "${KORVEL_LICENSE_TEXT}")
file(WRITE ${CMAKE_BINARY_DIR}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: korvel2\n"
  "\n"
  "Files: *\n"
  "Copyright: 2026 the korvel2 developers\n"
  "License: Expat\n"
  " ${KORVEL_LICENSE_TEXT}\n")
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/copyright DESTINATION share/doc/korvel2)

set(CPACK_PACKAGE_NAME korvel2)
set(CPACK_PACKAGE_VENDOR "the korvel2 developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "season results manager for basketball, ice-hockey and football fans")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR TGZ)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "the korvel2 developers")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The summary above is the first line of the package's description; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "korvel2 keeps one season's game results in a folder and turns them into
listings, one team's statistics and NBA, NHL and football standings tables,
from numbered menus on a colour terminal. mkresults starts a season,
mkteams writes its team list, korvelcsv takes it to a spreadsheet and back,
korvelweb writes it as one page, korvelimport reads a season as leagues
publish it and korvelforecast proves what every team can still reach.")
include(CPack)
