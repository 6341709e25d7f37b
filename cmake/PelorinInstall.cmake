# cmake --install: the program folder (the executable with the files it reads
# beside it), a launcher on the PATH, the desktop entry and the menu icon.
include(GNUInstallDirs)

set(PELORIN_PROGRAM_DIR lib/pelorin)
install(TARGETS Pelorin RUNTIME DESTINATION ${PELORIN_PROGRAM_DIR})
install(FILES
  ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Pelorin.htb
  ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/majorcities.txt
  ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/map2048.jpg
  DESTINATION ${PELORIN_PROGRAM_DIR})

# Both folders are relative to the prefix, so the launcher's path to the
# program holds wherever the prefix is staged or moved.
file(RELATIVE_PATH PELORIN_LAUNCH_RELATIVE
     /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${PELORIN_PROGRAM_DIR})
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/pelorin.in
               ${CMAKE_BINARY_DIR}/pelorin @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/pelorin DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry is written when installing, for the prefix given then.
configure_file(${PROJECT_SOURCE_DIR}/cmake/InstallDesktopEntry.cmake.in
               ${CMAKE_BINARY_DIR}/InstallDesktopEntry.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/InstallDesktopEntry.cmake)
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/pelorin.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
