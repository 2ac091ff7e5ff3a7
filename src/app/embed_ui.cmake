# Writes a GResource list of every file of UI_DIR (compressed) and compiles it to C source OUT.
# Run at build time, since the file names are known only once the UI is built.
file(GLOB_RECURSE files RELATIVE ${UI_DIR} ${UI_DIR}/*)
list(SORT files)
set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"/pdv/ui\">\n")
foreach(f IN LISTS files)
  string(REPLACE "&" "&amp;" f "${f}")
  string(REPLACE "<" "&lt;" f "${f}")
  string(REPLACE ">" "&gt;" f "${f}")
  string(APPEND xml "    <file compressed=\"true\">${f}</file>\n")
endforeach()
string(APPEND xml "  </gresource>\n</gresources>\n")
file(WRITE ${XML} "${xml}")
execute_process(
  COMMAND ${COMPILER} --sourcedir=${UI_DIR} --generate-source --c-name=pdv_ui --target=${OUT} ${XML}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "glib-compile-resources failed on ${UI_DIR}")
endif()
