# The demo as the README runs it: cadhost on the sample plan with samples/demo/demo.scr
# (signs placed through the library dialog, a snapshot of the dialog at each step).
# What the plan holds (the ".list" after "Model space:") must equal expected/demo.txt; the
# saved plan.dxf must pass ezdxf's audit and, where LibreCAD is installed, convert to PDF.
#   -DCADHOST= -DINSTALL= -DSCRIPT= -DEXPECTED= -DWORK=
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CADHOST} --install ${INSTALL} --appdata ${WORK}/appdata --registry ${WORK}/registry.hive
    --open ${INSTALL}/Samples/Office.dwg --script ${SCRIPT} --transcript ${WORK}/transcript.txt
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
file(READ ${WORK}/transcript.txt transcript)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the demo ended with ${status}:\n${transcript}\n${errors}")
endif()
foreach(file plan.dxf plan.png plan.svg plan.pdf
    dialog-folder.png dialog-filter.png dialog-find.png dialog-recent.png)
  if(NOT EXISTS ${WORK}/${file})
    message(FATAL_ERROR "the demo did not write ${file}")
  endif()
endforeach()

string(FIND "${transcript}" "\nModel space:\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no listing in the transcript:\n${transcript}")
endif()
string(SUBSTRING "${transcript}" ${at} -1 listing)
file(WRITE ${WORK}/listing.txt "${listing}")
file(READ ${EXPECTED} expected)
if(NOT listing STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${WORK}/listing.txt OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "the plan differs from ${EXPECTED}:\n${difference}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../common/EzdxfAudit.cmake)
ezdxf_audit(${WORK}/plan.dxf report)

find_program(LIBRECAD librecad)
find_program(TIMEOUT timeout)
if(LIBRECAD AND TIMEOUT)
  # dxf2pdf names the PDF after the drawing: it goes into a folder of its own (-t), so that
  # it does not replace the demo's plan.pdf.
  file(MAKE_DIRECTORY ${WORK}/librecad)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
      ${TIMEOUT} 120 ${LIBRECAD} dxf2pdf -a -t ${WORK}/librecad ${WORK}/plan.dxf
    RESULT_VARIABLE converted OUTPUT_VARIABLE said ERROR_VARIABLE said)
  set(size 0)
  if(EXISTS ${WORK}/librecad/plan.pdf)
    file(SIZE ${WORK}/librecad/plan.pdf size)
  endif()
  if(converted OR size LESS 1000)
    message(FATAL_ERROR "LibreCAD's dxf2pdf could not convert plan.dxf (${converted}):\n${said}")
  endif()
endif()
