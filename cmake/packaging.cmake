# Install rules and the Debian package: the executable, a desktop entry with the product's name,
# description and icon, and the icon at the standard sizes. `cmake --install` into a prefix
# (scripts/install --user uses ~/.local), or CPack's DEB generator (scripts/package).
include(GNUInstallDirs)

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

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pdv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PDV_DESCRIPTION}")
set(CPACK_PACKAGE_VENDOR "${PDV_MAKER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PDV_MAKER} <${PDV_SUPPORT_URL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PDV_SUPPORT_URL}")
# Dependencies from the shared libraries the executable links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
