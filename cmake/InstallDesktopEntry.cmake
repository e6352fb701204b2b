# Runs while installing (from cmake_install.cmake): writes the launcher entry
# with the installed binary's full path, installs it, and refreshes the
# desktop's file-type and launcher caches when installing for real (not
# staged into DESTDIR for a package, whose own scripts do that).
set(exec "${CMAKE_INSTALL_PREFIX}/${CLAYVOXEN_BINDIR}/clayvoxen")
# A path with anything but plain characters is quoted as the launcher
# format asks: inside double quotes ", `, $ and \ take a backslash, and the
# value's own escaping doubles every backslash; % is written %%.
if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REGEX REPLACE "([\"`$])" "\\\\\\1" exec "${exec}")
    string(REPLACE "\\" "\\\\" exec "${exec}")
    string(REPLACE "%" "%%" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
set(CLAYVOXEN_EXEC "${exec}")
configure_file("${CLAYVOXEN_DESKTOP_IN}" "${CLAYVOXEN_DESKTOP_STAGE}/${CLAYVOXEN_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${CLAYVOXEN_DATADIR}/applications" TYPE FILE
     FILES "${CLAYVOXEN_DESKTOP_STAGE}/${CLAYVOXEN_APP_ID}.desktop")

if("$ENV{DESTDIR}" STREQUAL "")
    set(share "${CMAKE_INSTALL_PREFIX}/${CLAYVOXEN_DATADIR}")
    find_program(update_mime update-mime-database)
    find_program(update_desktop update-desktop-database)
    find_program(update_icons gtk-update-icon-cache)
    if(update_mime)
        execute_process(COMMAND "${update_mime}" "${share}/mime" RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(WARNING "update-mime-database ${share}/mime failed; project archives may not open with a double click")
        endif()
    endif()
    if(update_desktop)
        execute_process(COMMAND "${update_desktop}" -q "${share}/applications")
    endif()
    # Only a theme that keeps a cache needs it refreshed; without one the
    # desktop reads the folders themselves.
    if(update_icons AND EXISTS "${share}/icons/hicolor/icon-theme.cache")
        execute_process(COMMAND "${update_icons}" -q -t -f "${share}/icons/hicolor")
    endif()
endif()
