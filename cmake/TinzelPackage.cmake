# The Debian package, built by CPack (`bash scripts/package.sh`). Its run-time dependencies are
# worked out by dpkg-shlibdeps from the installed program and modules.

set(TINZEL_PACKAGE_MAINTAINER "Tinzel developers <tinzel@users.noreply.github.com>"
    CACHE STRING "Maintainer field of the Debian package")
set(TINZEL_PACKAGE_RELEASE 1 CACHE STRING "Debian revision of the package")

set(TINZEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tinzel)
string(TIMESTAMP TINZEL_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog.Debian @ONLY)
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
    COMMAND gzip -9nf -k ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian
    VERBATIM)
add_custom_target(tinzel_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
              ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
        DESTINATION ${TINZEL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tinzel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tinzel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "color palette workbench for designers")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tinzel)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TINZEL_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TINZEL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TINZEL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
file(READ ${PROJECT_SOURCE_DIR}/packaging/debian/description TINZEL_PACKAGE_DESCRIPTION)
# The synopsis is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${TINZEL_PACKAGE_DESCRIPTION}")
# The Chinese and Japanese interface texts need a font that has their characters.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)
include(CPack)
