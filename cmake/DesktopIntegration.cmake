# Installing as a desktop program: beside the binary and the assets, the
# launcher entry, the icon in the icon theme's sizes (rendered from our SVG
# at build time), the software centre's description and the file type of
# the project archives, whose double click opens them in the app.
include(GNUInstallDirs)

set(CLAYVOXEN_SCREENSHOTS_URL "" CACHE STRING
    "Web address where docs/screenshots is published, for the metainfo; empty: <website>/screenshots")
# The day this version was released, for the metainfo's release entry.
set(CLAYVOXEN_RELEASE_DATE "2027-01-04")

# Software centres want web addresses; without a configured site the
# placeholder names a domain that can never resolve.
if(CLAYVOXEN_WEBSITE_URL)
    string(REGEX REPLACE "/+$" "" clayvoxen_site "${CLAYVOXEN_WEBSITE_URL}")
else()
    set(clayvoxen_site "https://clayvoxen.invalid")
endif()
set(CLAYVOXEN_HOMEPAGE_URL "${clayvoxen_site}/")
if(CLAYVOXEN_SCREENSHOTS_URL)
    string(REGEX REPLACE "/+$" "" CLAYVOXEN_SCREENSHOTS_BASE "${CLAYVOXEN_SCREENSHOTS_URL}")
else()
    set(CLAYVOXEN_SCREENSHOTS_BASE "${clayvoxen_site}/screenshots")
endif()

set(desktop_src "${CMAKE_SOURCE_DIR}/desktop")
set(desktop_out "${CMAKE_BINARY_DIR}/desktop")
configure_file("${desktop_src}/clayvoxen.metainfo.xml.in"
               "${desktop_out}/${CLAYVOXEN_APP_ID}.metainfo.xml" @ONLY)
configure_file("${desktop_src}/clayvoxen-mime.xml.in" "${desktop_out}/${CLAYVOXEN_APP_ID}.xml" @ONLY)

set(CLAYVOXEN_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(icon_files)
foreach(size ${CLAYVOXEN_ICON_SIZES})
    list(APPEND icon_files "${desktop_out}/icons/${size}x${size}/apps/${CLAYVOXEN_APP_ID}.png")
endforeach()
add_custom_command(OUTPUT ${icon_files}
    COMMAND clayvoxen_app_icon "${desktop_src}/clayvoxen.svg" "${desktop_out}/icons"
            "${CLAYVOXEN_APP_ID}" ${CLAYVOXEN_ICON_SIZES}
    DEPENDS clayvoxen_app_icon "${desktop_src}/clayvoxen.svg"
    COMMENT "Rendering the app icon in the icon theme's sizes")
add_custom_target(clayvoxen_app_icons ALL DEPENDS ${icon_files})

set(hicolor "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(DIRECTORY "${desktop_out}/icons/" DESTINATION "${hicolor}")
install(FILES "${desktop_src}/clayvoxen.svg" DESTINATION "${hicolor}/scalable/apps"
        RENAME "${CLAYVOXEN_APP_ID}.svg")
install(FILES "${desktop_out}/${CLAYVOXEN_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${desktop_out}/${CLAYVOXEN_APP_ID}.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages")
# The launcher entry names the binary by its full path, which is known only
# when installing (cmake --install --prefix chooses it then).
install(CODE "
    set(CLAYVOXEN_APP_ID \"${CLAYVOXEN_APP_ID}\")
    set(CLAYVOXEN_DESKTOP_IN \"${desktop_src}/clayvoxen.desktop.in\")
    set(CLAYVOXEN_DESKTOP_STAGE \"${desktop_out}/install\")
    set(CLAYVOXEN_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(CLAYVOXEN_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    include(\"${CMAKE_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake\")
")
