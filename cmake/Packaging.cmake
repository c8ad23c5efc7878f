# Installing paramcurve as desktop software, and the Debian package that CPack makes of it.
#
# The program's own install rules (the executable, what it loads, the desktop entry) live with
# their targets; this file adds the icon, the manual page, the AppStream metadata, the bash
# completion, the plot file's MIME type and the package's documentation, and describes the
# package. The one version is
# the project's: the manual page, the changelog, the AppStream release and the package all take
# PROJECT_VERSION.

# The day this version was released, in the two forms that the AppStream release list and the
# Debian changelog want.
set(PARAMCURVE_RELEASE_DATE "2026-12-14")
set(PARAMCURVE_RELEASE_DATE_RFC2822 "Mon, 14 Dec 2026 12:00:00 +0000")
# Reverse-DNS under the reserved domain of the maintainers' address, until the project has one.
set(PARAMCURVE_APPSTREAM_ID "invalid.paramcurve.paramcurve")

add_subdirectory(src/icon)

set(dist_out ${PROJECT_BINARY_DIR}/dist)
configure_file(dist/paramcurve.1.in ${dist_out}/paramcurve.1 @ONLY)
configure_file(dist/changelog.in ${dist_out}/changelog @ONLY)
configure_file(dist/paramcurve.metainfo.xml.in
  ${dist_out}/${PARAMCURVE_APPSTREAM_ID}.metainfo.xml @ONLY)

# Debian keeps manual pages and changelogs compressed, without a time stamp in the header, so
# that the same sources give the same package.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(gzipped)
foreach(name paramcurve.1 changelog)
  add_custom_command(OUTPUT ${dist_out}/${name}.gz
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${dist_out}/${name} > ${dist_out}/${name}.gz
    DEPENDS ${dist_out}/${name}
    VERBATIM)
  list(APPEND gzipped ${dist_out}/${name}.gz)
endforeach()
add_custom_target(paramcurve_docs ALL DEPENDS ${gzipped})

install(FILES ${dist_out}/paramcurve.1.gz DESTINATION share/man/man1)
install(FILES ${dist_out}/${PARAMCURVE_APPSTREAM_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES dist/paramcurve.bash-completion DESTINATION share/bash-completion/completions
  RENAME paramcurve)
# The plot file's type (glob, first line, icon) for the desktop's file managers; Debian's
# shared-mime-info rebuilds its database from this folder when the package is installed.
install(FILES dist/paramcurve.mime.xml DESTINATION share/mime/packages RENAME paramcurve.xml)
install(FILES dist/copyright ${dist_out}/changelog.gz DESTINATION share/doc/paramcurve)

# The Debian package: `cmake --build --preset release --target package`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME paramcurve)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "paramcurve maintainers <maintainers@paramcurve.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "exact plotter of plane parametric curves
paramcurve plots a plane parametric curve x = f(t), y = g(t) as a blue
polyline on a 500 x 500 plot, over optional red axes with labelled ticks.
The equations, the world window, the parameter range and the number of
segments are typed into a small control panel; every plot is exact and
reproducible to the pixel.
.
The same code runs without windows: 'paramcurve render' writes a plot to
an image file, 'paramcurve eval' and 'paramcurve compile' show an
equation's value and compiled program.")
# Library dependencies come from the binaries themselves; the axis labels' face is read from
# its file at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
