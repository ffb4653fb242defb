# The Debian package (cpack -G DEB, run by tools/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The vemolin developers <vemolin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "line chart test program with Save and Load")
# CPack indents the lines but does not wrap them.
set(CPACK_PACKAGE_DESCRIPTION "vemolin opens one window with two line charts and a File menu.
The upper chart shows three sample curves; Save writes their points to
SaveChart.txt in the current directory, and Load reads that file back into
the lower chart, one line per column of values. The charts zoom and pan
with the mouse and the keyboard.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Dependencies come from the shared libraries the program links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
