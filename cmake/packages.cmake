# The packages a sysop installs, made by cpack (scripts/package.sh): on
# Linux the Debian package, from the MinGW build the zip for Windows. Their
# files are the install component "package", which a plain cmake --install
# leaves out: that one installs the program and its manual page alone.

set(quoribbs_package_dir ${CMAKE_CURRENT_BINARY_DIR}/package)
set(quoribbs_package_files)

# QuoribbsPackageFile(NAME DEPENDS... COMMAND...): NAME in the package
# directory, made at build time by the commands.
macro(QuoribbsPackageFile name)
  add_custom_command(OUTPUT ${quoribbs_package_dir}/${name} ${ARGN} VERBATIM)
  list(APPEND quoribbs_package_files ${quoribbs_package_dir}/${name})
endmacro()

set(CPACK_PACKAGE_NAME quoribbs)
set(CPACK_PACKAGE_VENDOR "the quoribbs developers")
set(CPACK_PACKAGE_CONTACT "quoribbs developers <quoribbs@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "InterBBS utility of the Quorquest door game")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_CURRENT_BINARY_DIR};quoribbs;package;/")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # A zip of plain files, as a Windows sysop unpacks it into a directory of
  # their choice: the program, and the texts with CR LF line ends.
  find_program(QUORIBBS_GROFF groff REQUIRED)
  set(windows_text ${CMAKE_CURRENT_SOURCE_DIR}/cmake/windows_text.cmake)
  set(names README.TXT INSTALL.TXT INTERBBS.DOC)
  set(sources README.md packaging/INSTALL.TXT doc/INTERBBS.DOC)
  foreach(name source IN ZIP_LISTS names sources)
    QuoribbsPackageFile(${name} DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${windows_text}
      COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_SOURCE_DIR}/${source} -DOUT=${quoribbs_package_dir}/${name}
              -P ${windows_text})
  endforeach()
  QuoribbsPackageFile(QUORIBBS.TXT DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/quoribbs.1 ${windows_text}
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_BINARY_DIR}/quoribbs.1 -DOUT=${quoribbs_package_dir}/QUORIBBS.TXT
            -DGROFF=${QUORIBBS_GROFF} -P ${windows_text})
  install(TARGETS quoribbs RUNTIME DESTINATION . COMPONENT package EXCLUDE_FROM_ALL)
  install(FILES ${quoribbs_package_files} DESTINATION . COMPONENT package EXCLUDE_FROM_ALL)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quoribbs-${PROJECT_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  # Debian wants the manual page and the changelog compressed at the
  # highest level, with no name or time in the header.
  configure_file(packaging/changelog changelog @ONLY)
  foreach(name quoribbs.1 changelog)
    QuoribbsPackageFile(${name}.gz DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/${name} ${quoribbs_package_dir}/${name}
      COMMAND gzip -9nf ${quoribbs_package_dir}/${name})
  endforeach()
  install(TARGETS quoribbs RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT package EXCLUDE_FROM_ALL)
  install(FILES ${quoribbs_package_dir}/quoribbs.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT package EXCLUDE_FROM_ALL)
  install(FILES README.md doc/INTERBBS.DOC packaging/copyright ${quoribbs_package_dir}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT package EXCLUDE_FROM_ALL)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_PACKAGE_SECTION comm)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The dependencies are those of the binary, as dpkg-shlibdeps finds them.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The lines of the long description, as apt shows them.
  string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "The bulletin-board systems that play the Quorquest door game together"
    "form a league: a tree of nodes under Regional hubs and the League"
    "coordinator. quoribbs carries each node's player scores up the tree and"
    "the league's scores and Hall of Fame back down, and builds the ANSI"
    "bulletins the game shows its callers."
    "."
    "It never talks to another system itself: every file goes to the node's"
    "FidoNet mailer, listed in binkd's binkley-style outbound or attached to"
    "a *.msg netmail for a tosser such as crashmail, and what arrives is"
    "taken from the mailer's inbound directory. It runs from cron, once a"
    "day or every hour, as the BBS's own user.")
endif()

add_custom_target(quoribbs_package_files ALL DEPENDS ${quoribbs_package_files})
include(CPack)
