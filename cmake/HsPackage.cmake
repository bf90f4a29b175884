# The desktop integration (menu entry, icons, AppStream metainfo) and the .deb that CPack
# makes of an install: `cpack` in a release build tree, or `./setup.sh package`.

set(HS_APP_ID org.hoardspire.Hoardspire)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(HS_RELEASE_DATE 2026-12-25)
set(HS_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/art/icon/hoardspire.svg)
set(HS_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The menu entry names the program by its full path: /usr/games is not on every PATH (a root
# shell's, a session started without a login shell).
set(HS_DESKTOP_EXEC ${CPACK_PACKAGING_INSTALL_PREFIX}/${HS_INSTALL_GAMES_DIR}/hoardspire)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${HS_APP_ID}.desktop.in ${CMAKE_BINARY_DIR}/packaging/${HS_APP_ID}.desktop
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${HS_APP_ID}.desktop DESTINATION share/applications)
configure_file(${CMAKE_SOURCE_DIR}/packaging/${HS_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${HS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${HS_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${HS_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)

# The menu wants bitmaps at the theme's sizes; they are rendered from the icon's SVG so the
# picture has one source.
find_program(HS_RSVG_CONVERT rsvg-convert)
if(HS_RSVG_CONVERT)
    set(icons "")
    foreach(size IN LISTS HS_ICON_SIZES)
        set(png ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/hoardspire.png)
        add_custom_command(
            OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}
            COMMAND ${HS_RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png} ${HS_ICON_SVG}
            DEPENDS ${HS_ICON_SVG}
            COMMENT "Rendering the ${size} px icon"
            VERBATIM)
        list(APPEND icons ${png})
        install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(hs_icons ALL DEPENDS ${icons})
else()
    message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): the install gets only the scalable icon")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hoardspire)
set(CPACK_PACKAGE_VENDOR "Hoardspire developers")
set(CPACK_PACKAGE_CONTACT "Hoardspire Dev <dev@hoardspire.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle battle game: strike, hoard gold and climb the tower")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A hero walks through endless days of five fights; every strike drops a chest. Carts sell\n"
       "the chests for gold, and gold buys weapons, storage, carts, treasures and a place in the\n"
       "Hoardspire, a tower that ranks you against fourteen rivals.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries' packages come from dpkg-shlibdeps; the fonts are found at run time
# through fontconfig, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
include(CPack)
