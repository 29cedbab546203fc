# What `cmake --install` puts under the prefix, and the Debian package CPack
# builds from it: the game and its headless driver, the desktop entry, the
# icons, the AppStream metainfo, the manual pages and the licences.
set(ZK_APP_ID io.github.zenkubo_vs_tarupon.ZenkuboVsTarupon)

install(TARGETS zenkubo-vs-tarupon zenkubo-vs-tarupon-headless RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES dist/installed DESTINATION ${CMAKE_INSTALL_DATADIR}/zenkubo-vs-tarupon)
install(FILES dist/zenkubo-vs-tarupon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  RENAME ${ZK_APP_ID}.desktop)
install(FILES dist/${ZK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES assets/icons/zenkubo-vs-tarupon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zenkubo-vs-tarupon.png)
endforeach()
install(FILES dist/zenkubo-vs-tarupon.6 dist/zenkubo-vs-tarupon-headless.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES assets/fonts/LICENSE-VL-Gothic.txt assets/fonts/README-VL-Gothic.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME zenkubo-vs-tarupon)
set(CPACK_PACKAGE_VENDOR "The zenkubo-vs-tarupon developers")
set(CPACK_PACKAGE_CONTACT "The zenkubo-vs-tarupon developers <zenkubo-vs-tarupon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player arcade action game with a small ninja")
set(CPACK_PACKAGE_DESCRIPTION "A small ninja hero steers over the floors of a tall stage, throws one of five
weapons, stuns enemies by landing on them and collects what they drop: twenty
scenes, bonus stages, large armed warriors, a frog to ride, a car, two
companions, a chasing dragon, a final boss and an ending.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
