# Run at build time: writes the text file IN to OUT with CR LF line ends,
# for a Windows sysop's editor. With GROFF given, IN is a manual page and
# OUT its rendering as plain ASCII text.
if(GROFF)
  execute_process(COMMAND "${GROFF}" -man -Tascii -P-cbou "${IN}"
                  OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "groff could not render ${IN} (${status}):\n${errors}")
  endif()
else()
  file(READ "${IN}" text)
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
