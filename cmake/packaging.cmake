# Install rules and the Debian package: the executable, a desktop entry with the product's name,
# description and icon, the icon at the standard sizes, the AppStream metainfo, the manual page,
# and the copyright and changelog. `cmake --install` into a prefix (scripts/install --user uses
# ~/.local), or CPack's DEB generator (scripts/package, which also brings the distribution's
# hardening flags).
include(GNUInstallDirs)

set(PDV_MAINTAINER_EMAIL "suporte@bilhera.com.br" CACHE STRING
    "E-mail address of the package's maintainer (the maker's support)")
set(PDV_MAINTAINER "${PDV_MAKER} <${PDV_MAINTAINER_EMAIL}>")
set(PDV_SCREENSHOTS_URL "" CACHE STRING
    "Where docs/images/guide-*.png are published, for software centres (default: <support site>/pdv/capturas)")
if(NOT PDV_SCREENSHOTS_URL)
  set(PDV_SCREENSHOTS_URL "${PDV_SUPPORT_URL}/pdv/capturas")
endif()
set(PDV_COPYRIGHT_YEAR 2026)
# Further files the package carries, as "source;destination-folder" pairs flattened into one
# list (-DPDV_EXTRA_INSTALL_FILES=...; scripts/package fills it).
set(PDV_EXTRA_INSTALL_FILES "" CACHE STRING "Further files to install: source;folder;source;folder...")

install(TARGETS pdv RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Icons: the 256 px picture scaled to the hicolor sizes, and the SVG as the scalable one.
pkg_check_modules(PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)
add_executable(pdv_icon_sizes cmake/icon_sizes.cpp)
target_link_libraries(pdv_icon_sizes PRIVATE PkgConfig::PIXBUF)
set(PDV_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
add_custom_command(OUTPUT ${icon_dir}/256x256/apps/${PDV_BUNDLE_ID}.png
  COMMAND pdv_icon_sizes ${CMAKE_SOURCE_DIR}/icons/icon.png ${icon_dir} ${PDV_BUNDLE_ID}
          ${PDV_ICON_SIZES}
  DEPENDS pdv_icon_sizes ${CMAKE_SOURCE_DIR}/icons/icon.png
  VERBATIM)
add_custom_target(pdv_icons ALL DEPENDS ${icon_dir}/256x256/apps/${PDV_BUNDLE_ID}.png)
install(DIRECTORY ${icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES icons/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${PDV_BUNDLE_ID}.svg)

# The desktop entry names the executable by its installed path, known only at install time.
install(CODE "
  set(PDV_PRODUCT_NAME [[${PDV_PRODUCT_NAME}]])
  set(PDV_DESCRIPTION [[${PDV_DESCRIPTION}]])
  set(PDV_BUNDLE_ID [[${PDV_BUNDLE_ID}]])
  if(\"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"/usr\")
    set(PDV_DESKTOP_EXEC pdv)
  else()
    set(PDV_DESKTOP_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pdv\")
  endif()
  configure_file([[${CMAKE_SOURCE_DIR}/cmake/pdv.desktop.in]]
                 \"${CMAKE_BINARY_DIR}/desktop/${PDV_BUNDLE_ID}.desktop\" @ONLY)
  file(INSTALL \"${CMAKE_BINARY_DIR}/desktop/${PDV_BUNDLE_ID}.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
")

# The manual page, the copyright and the changelog (compressed as Debian's policy asks: gzip -9n,
# no name or time stamp inside, so the package builds the same every time).
set(doc_dir ${CMAKE_BINARY_DIR}/packaging)
find_program(GZIP gzip REQUIRED)
configure_file(packaging/pdv.1.in ${doc_dir}/pdv.1 @ONLY)
configure_file(packaging/changelog.in ${doc_dir}/changelog @ONLY)
configure_file(packaging/copyright.in ${doc_dir}/copyright @ONLY)
configure_file(packaging/metainfo.xml.in ${doc_dir}/${PDV_BUNDLE_ID}.metainfo.xml @ONLY)
add_custom_command(OUTPUT ${doc_dir}/pdv.1.gz ${doc_dir}/changelog.gz
  COMMAND ${GZIP} -9nkf ${doc_dir}/pdv.1 ${doc_dir}/changelog
  DEPENDS ${doc_dir}/pdv.1 ${doc_dir}/changelog
  VERBATIM)
add_custom_target(pdv_docs ALL DEPENDS ${doc_dir}/pdv.1.gz ${doc_dir}/changelog.gz)
install(FILES ${doc_dir}/pdv.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pdv)
install(FILES ${doc_dir}/${PDV_BUNDLE_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
while(PDV_EXTRA_INSTALL_FILES)
  list(POP_FRONT PDV_EXTRA_INSTALL_FILES extra_source extra_folder)
  install(FILES ${extra_source} DESTINATION ${extra_folder})
endwhile()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pdv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${PDV_MAKER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PDV_MAINTAINER}")
# The synopsis is a phrase (no closing full stop); CPack puts it first and indents the extended
# description below it.
string(REGEX REPLACE "\\.$" "" pdv_synopsis "${PDV_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${pdv_synopsis}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Point-of-sale terminal for event box offices: the operator logs in with an
account of the ticketing service, chooses an event, sells tickets by sector,
ticket type or place, or bar products, takes cash, card or Pix payments and
prints each ticket or voucher, with its QR code, on an ESC/POS thermal printer
on the network or on USB. It also runs the cash register of the point of sale
(opening, cash in and out, balance and statement, closing) and keeps a journal
of the day's sales that survives a crash or a power cut.

The screens are in Brazilian Portuguese. Login tokens are kept in the
desktop's keyring through the Secret Service. A packaged terminal takes its
updates from the package manager.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The login tokens and the administrative PIN digest live in a Secret Service keyring. The USB
# printer rule's "uaccess" tag becomes the seat user's access through udev's 73-seat-late.rules
# and a login manager that tracks seats (systemd-logind, or elogind).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | keepassxc, udev, systemd | elogind")
# dh_strip's job: the package carries the executable without its symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PDV_SUPPORT_URL}")
# Dependencies from the shared libraries the executable links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
