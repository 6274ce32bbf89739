# The help topics of the installation: one HTML page per command and one for the library
# dialog, compiled into Help.chm with chmcmd (Free Pascal's CHM compiler) when it is
# installed; otherwise the pages are shipped as they are in the folder Help.
file(GLOB help_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/help/*)
find_program(CHMCMD chmcmd)
if(CHMCMD)
  set(help_work ${CMAKE_CURRENT_BINARY_DIR}/help)
  set(help_output ${TAVRIX_INSTALL_DIR}/Help.chm)
  add_custom_command(OUTPUT ${help_output}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/help ${help_work}
    COMMAND ${CMAKE_COMMAND} -E chdir ${help_work} ${CHMCMD} Help.hhp
    COMMAND ${CMAKE_COMMAND} -E copy ${help_work}/Help.chm ${help_output}
    DEPENDS ${help_sources}
    COMMENT "Compiling Help.chm")
else()
  message(STATUS "chmcmd not found: the help topics are installed as HTML pages in Help")
  set(help_output ${TAVRIX_INSTALL_DIR}/Help/index.htm)
  add_custom_command(OUTPUT ${help_output}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/help ${TAVRIX_INSTALL_DIR}/Help
    COMMAND ${CMAKE_COMMAND} -E rm -f ${TAVRIX_INSTALL_DIR}/Help/Help.hhp
    DEPENDS ${help_sources}
    COMMENT "Installing the help pages")
endif()
add_custom_target(tavrix_help ALL DEPENDS ${help_output})
