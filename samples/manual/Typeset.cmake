# Sets the manual: cmake -DGROFF=groff -DSOURCE=Tavrix.ms -DPICTURES=dir -DOUTPUT=Tavrix.pdf -P Typeset.cmake
execute_process(
  COMMAND ${GROFF} -U -t -ms -Tpdf -dpaper=a4 -P-pa4 -dpictures=${PICTURES} ${SOURCE}
  OUTPUT_FILE ${OUTPUT}.part ERROR_VARIABLE warnings RESULT_VARIABLE failed)
if(failed OR warnings)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "groff failed on ${SOURCE}:\n${warnings}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
