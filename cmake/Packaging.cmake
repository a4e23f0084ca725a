# The Debian package: `cpack -G DEB` in the build folder packs what `cmake --install` puts,
# under /usr. Its Depends come from the libraries the programs link (dpkg-shlibdeps).
set(QLX_PACKAGE_CONTACT "QLX developers <qlx@example.org>"
    CACHE STRING "Maintainer of the Debian package")

set(CPACK_PACKAGE_NAME qlx)
set(CPACK_PACKAGE_VENDOR "QLX developers")
set(CPACK_PACKAGE_CONTACT "${QLX_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "configuration and data tool for multi-stage battery chargers")
# Lines of the control file's long description, kept short as Debian's tools show them.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A desktop tool for a family of multi-stage battery chargers on a serial line."
  "It finds the port a charger is on, identifies the charger, edits and writes"
  "its charging profiles within the charger's limits, shows its run time and"
  "readings, and downloads, charts, prints and saves its data log."
  "."
  "qlx is the window, qlxctl the same tool for scripts, and qlx-sim a simulated"
  "charger on a pseudo-terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The Debian revision of the package; dist/debian/changelog has an entry for it.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/qlx/qlx")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
