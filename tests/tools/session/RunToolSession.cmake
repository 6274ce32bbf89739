# Runs cadhost on one session of the drawing tools, compares its transcript with the
# expected one and has ezdxf audit and measure the drawing it saved.
#   -DCADHOST=program -DMODULES=folder with Tavrix.zrx and TavrixLP.dll -DNAME=session
#   -DSOURCE=this folder -DWORK=scratch folder
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/install ${WORK}/appdata)
file(COPY ${MODULES}/Tavrix.zrx ${MODULES}/TavrixLP.dll DESTINATION ${WORK}/install)

execute_process(
  COMMAND ${CADHOST} --install ${WORK}/install --appdata ${WORK}/appdata
          --registry ${WORK}/registry.hive --script ${SOURCE}/${NAME}.scr
          --transcript ${WORK}/transcript.txt --save ${WORK}/${NAME}.dwg --png ${WORK}/${NAME}.png
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cadhost ended with ${status}\n${output}\n${errors}")
endif()

file(READ ${WORK}/transcript.txt actual)
string(REGEX REPLACE "_\\(([A-Z][a-z][a-z] [ 1-3][0-9] [0-9][0-9][0-9][0-9])\\)" "_(@DATE@)" actual "${actual}")
string(REPLACE "/" "\\" install "Z:${WORK}/install")
string(REPLACE "${install}" "@INSTALL@" actual "${actual}")
file(WRITE ${WORK}/actual.txt "${actual}")
file(READ ${SOURCE}/${NAME}.txt expected)
if(NOT "${actual}" STREQUAL "${expected}")
  execute_process(COMMAND diff -u ${SOURCE}/${NAME}.txt ${WORK}/actual.txt OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "transcript differs from ${NAME}.txt (actual: ${WORK}/actual.txt)\n${difference}")
endif()

execute_process(COMMAND /usr/bin/python3 -c "import ezdxf" RESULT_VARIABLE no_ezdxf OUTPUT_QUIET ERROR_QUIET)
if(no_ezdxf)
  message(FATAL_ERROR "python3-ezdxf is needed to check the saved drawing")
endif()
execute_process(COMMAND /usr/bin/python3 ${SOURCE}/check_drawing.py ${NAME} ${WORK}/${NAME}.dwg
  RESULT_VARIABLE failed OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(failed)
  message(FATAL_ERROR "${NAME}.dwg:\n${report}")
endif()
