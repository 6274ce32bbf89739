# ezdxf_audit(FILE VAR): ezdxf reads and audits a drawing we wrote; any audit error or fix
# fails the test. VAR receives ezdxf's report ending in "N in model space", or stays empty
# when ezdxf is not installed.
function(ezdxf_audit file var)
  set(${var} "" PARENT_SCOPE)
  execute_process(COMMAND /usr/bin/python3 -c "import ezdxf" RESULT_VARIABLE missing OUTPUT_QUIET ERROR_QUIET)
  if(missing)
    message(STATUS "ezdxf is not installed: ${file} is not audited")
    return()
  endif()
  execute_process(COMMAND /usr/bin/python3 -c
    "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\na = doc.audit()\nfor e in a.errors + a.fixes: print(e.message)\nprint(len(doc.modelspace()), 'in model space')\nsys.exit(len(a.errors) + len(a.fixes))"
    ${file} RESULT_VARIABLE audit OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(audit)
    message(FATAL_ERROR "ezdxf's audit of ${file}:\n${report}")
  endif()
  set(${var} "${report}" PARENT_SCOPE)
endfunction()
