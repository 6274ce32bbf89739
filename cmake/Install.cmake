# `cmake --install <build> [--prefix DIR]` lays out an installed cadhost:
#   bin/cadhost                 the host program
#   lib/tavrix/                 the stand-in libraries it and the modules use
#   share/tavrix/Tavrix/        the plug-in's installation folder (what build/install holds)
#   share/tavrix/Utilpack/      the companion's folder
# An installed cadhost finds share/tavrix/Tavrix on its own.
if(NOT TARGET cadhost)
  return()
endif()
set(tavrix_lib_dir lib/tavrix)
set_target_properties(cadhost PROPERTIES INSTALL_RPATH "$ORIGIN/../${tavrix_lib_dir}")
install(TARGETS cadhost RUNTIME DESTINATION bin)
foreach(library platform zcapi hostrender hostdxf)
  if(TARGET ${library})
    get_target_property(type ${library} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
      install(TARGETS ${library} LIBRARY DESTINATION ${tavrix_lib_dir})
    endif()
  endif()
endforeach()

set(tavrix_share share/tavrix)
foreach(module Tavrix TavrixEN)
  if(TARGET ${module})
    set_target_properties(${module} PROPERTIES INSTALL_RPATH "$ORIGIN/../../../${tavrix_lib_dir}")
    install(TARGETS ${module} LIBRARY DESTINATION ${tavrix_share}/Tavrix)
  endif()
endforeach()
install(DIRECTORY ${TAVRIX_INSTALL_DIR}/ DESTINATION ${tavrix_share}/Tavrix
  PATTERN "*.zrx" EXCLUDE PATTERN "*.dll" EXCLUDE)
if(TARGET Utilpack)
  set_target_properties(Utilpack PROPERTIES INSTALL_RPATH "$ORIGIN/../../../${tavrix_lib_dir}")
  install(TARGETS Utilpack LIBRARY DESTINATION ${tavrix_share}/Utilpack)
endif()
install(DIRECTORY ${TAVRIX_UTILPACK_DIR}/ DESTINATION ${tavrix_share}/Utilpack
  PATTERN "Utilpack.zrx" EXCLUDE)
