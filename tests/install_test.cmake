# Run by CTest: installs the build into PREFIX and checks that exactly the
# program and its manual page land there, that the installed program runs,
# and that the manual page renders without a single roff warning.
# Given: BUILD_DIR, PREFIX, BINDIR, MANDIR, GROFF (empty when not found).

file(REMOVE_RECURSE "${PREFIX}")
unset(ENV{DESTDIR})  # the prefix given here is where the files must land
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
set(expected "${BINDIR}/quoribbs" "${MANDIR}/man1/quoribbs.1")
list(SORT expected)
if(NOT installed STREQUAL expected)
  message(FATAL_ERROR "installed: ${installed}\nexpected: ${expected}")
endif()

# Without a command word the program shows its usage screen and exits 2.
execute_process(COMMAND "${PREFIX}/${BINDIR}/quoribbs" RESULT_VARIABLE status OUTPUT_VARIABLE screen)
if(NOT status EQUAL 2 OR NOT screen MATCHES "You must include a command line parameter")
  message(FATAL_ERROR "the installed program ended with ${status}, showing:\n${screen}")
endif()

if(NOT GROFF)
  message(FATAL_ERROR "groff is needed to check the manual page (Debian: apt-get install groff-base)")
endif()
execute_process(COMMAND "${GROFF}" -man -Tutf8 -ww -z "${PREFIX}/${MANDIR}/man1/quoribbs.1"
                RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "the manual page does not render cleanly (${status}):\n${warnings}")
endif()
