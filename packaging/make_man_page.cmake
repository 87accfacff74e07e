# cmake -DREADME=... -DTEMPLATE=... -DSCRIPT=... -DOUT=... -DVERSION=... -DDATE=... -DDATA_DIR=... -P make_man_page.cmake
# Writes the man page: TEMPLATE with the option list that SCRIPT (awk) makes
# from the README's command-line tables.
find_program(AWK NAMES awk mawk gawk REQUIRED)
execute_process(COMMAND "${AWK}" -f "${SCRIPT}" "${README}"
  OUTPUT_VARIABLE OPTIONS
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${README}: cannot make the man page's options from it (see above)")
endif()
string(STRIP "${OPTIONS}" OPTIONS)
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
