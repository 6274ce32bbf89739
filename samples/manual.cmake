# The user manual Tavrix.pdf of the installation, written in groff (ms macros, tables by
# tbl) and set by gropdf. Its pictures are drawn by cadhost running the demo session on the
# sample floor plan (the plan as PDF pages, the library dialog as its snapshot), placed by
# gropdf (which needs groff -U).
find_program(GROFF groff)
find_program(GROPDF gropdf)
find_program(PYTHON3 python3)
if(NOT GROFF OR NOT GROPDF OR NOT PYTHON3)
  message(WARNING "groff with gropdf, or python3, not found: the installation has no manual Tavrix.pdf")
  return()
endif()
# The sample plan comes from signs.cmake (the target tavrix_sample_library).
if(NOT TARGET cadhost OR NOT TARGET zcapi OR NOT TARGET hostrender OR NOT TARGET hostdxf)
  return()
endif()

set(manual_work ${CMAKE_CURRENT_BINARY_DIR}/manual)
set(manual_pictures ${manual_work}/pictures.stamp)
# The pictures the demo writes that the manual shows; the dialog's snapshot (a PNG) is
# wrapped into a PDF page by png2pdf.py.
set(manual_pictures_files storey.pdf plan.pdf)
add_custom_command(OUTPUT ${manual_pictures}
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${manual_work}/appdata
  COMMAND ${CMAKE_COMMAND} -E make_directory ${manual_work}
  COMMAND ${CMAKE_COMMAND} -E chdir ${manual_work}
    $<TARGET_FILE:cadhost> --install ${TAVRIX_INSTALL_DIR} --appdata ${manual_work}/appdata
      --registry ${manual_work}/registry.hive --transcript ${manual_work}/transcript.txt
      --open ${TAVRIX_INSTALL_DIR}/Samples/Office.dwg
      --script ${CMAKE_CURRENT_SOURCE_DIR}/demo/demo.scr
  COMMAND ${CMAKE_COMMAND} -E chdir ${manual_work}
    ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/manual/blank_comments.py ${manual_pictures_files}
  COMMAND ${CMAKE_COMMAND} -E chdir ${manual_work}
    ${PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/manual/png2pdf.py dialog-folder.png dialog.pdf
  COMMAND ${CMAKE_COMMAND} -E touch ${manual_pictures}
  DEPENDS cadhost Tavrix TavrixEN ${CMAKE_CURRENT_SOURCE_DIR}/demo/demo.scr
    ${CMAKE_CURRENT_SOURCE_DIR}/manual/blank_comments.py ${CMAKE_CURRENT_SOURCE_DIR}/manual/png2pdf.py
  COMMENT "Drawing the manual's pictures")

set(manual_output ${TAVRIX_INSTALL_DIR}/Tavrix.pdf)
add_custom_command(OUTPUT ${manual_output}
  COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/manual/Tavrix.ms
    -DPICTURES=${manual_work} -DOUTPUT=${manual_output} -P ${CMAKE_CURRENT_SOURCE_DIR}/manual/Typeset.cmake
  DEPENDS ${manual_pictures} ${CMAKE_CURRENT_SOURCE_DIR}/manual/Tavrix.ms
    ${CMAKE_CURRENT_SOURCE_DIR}/manual/Typeset.cmake
  COMMENT "Setting the manual Tavrix.pdf")
add_custom_target(tavrix_manual ALL DEPENDS ${manual_output})
add_dependencies(tavrix_manual tavrix_sample_library)
