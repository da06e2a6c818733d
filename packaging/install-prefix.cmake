# The parts of an installation that depend on the prefix it goes to, run
# at install time: the global configuration in the system's etc (/etc for
# /usr, as a package has it), the links from the shared tree to it and to
# the program, and the manual pages naming these paths, compressed: the
# English ones in man1, which every locale can show, the German ones in
# de/man1.
set(prefix ${CMAKE_INSTALL_PREFIX})
if(prefix STREQUAL "/usr")
  set(etc /etc/velmor)
else()
  set(etc ${prefix}/etc/velmor)
endif()
set(VELMOR_SHARE ${prefix}/share/velmor)
set(VELMOR_PROGRAMS ${prefix}/libexec/velmor)
set(VELMOR_CONFIG ${etc}/velmor.cfg)
set(VELMOR_DOC ${prefix}/share/doc/velmor)

# The modes of a checkout follow its umask; installed files are writable by
# their owner only, and executable where the source is.
execute_process(COMMAND chmod -R u=rwX,go=rX $ENV{DESTDIR}${VELMOR_SHARE} COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL ${VELMOR_SOURCE_DIR}/dist/VM/velmor.cfg DESTINATION ${etc}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(link "velmor.cfg=${VELMOR_CONFIG}" "velmor=${VELMOR_PROGRAMS}/velmor")
  string(REPLACE "=" ";" link ${link})
  list(GET link 0 name)
  list(GET link 1 target)
  # Relative within the prefix, so that the tree can be moved or unpacked
  # elsewhere; absolute to /etc, as links between top directories are.
  string(FIND ${target} ${prefix}/ at)
  if(at EQUAL 0)
    file(RELATIVE_PATH target ${VELMOR_SHARE}/VM ${target})
  endif()
  message(STATUS "Installing: $ENV{DESTDIR}${VELMOR_SHARE}/VM/${name} -> ${target}")
  file(CREATE_LINK ${target} $ENV{DESTDIR}${VELMOR_SHARE}/VM/${name} SYMBOLIC)
endforeach()

# gzip -n: the same input gives the same file, without a time stamp.
function(install_gzipped source destination)
  get_filename_component(name ${source} NAME)
  file(MAKE_DIRECTORY $ENV{DESTDIR}${destination})
  message(STATUS "Installing: $ENV{DESTDIR}${destination}/${name}.gz")
  execute_process(COMMAND gzip -9 -n -c ${source} OUTPUT_FILE $ENV{DESTDIR}${destination}/${name}.gz
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# Every page of these directories, so that a new program brings its own.
foreach(language "" "de/")
  file(GLOB pages RELATIVE ${VELMOR_SOURCE_DIR}/packaging/man/${language}
    ${VELMOR_SOURCE_DIR}/packaging/man/${language}*.1.in)
  foreach(page ${pages})
    string(REGEX REPLACE "[.]in$" "" page ${page})
    set(made ${VELMOR_BINARY_DIR}/packaging/man/${language}${page})
    configure_file(${VELMOR_SOURCE_DIR}/packaging/man/${language}${page}.in ${made} @ONLY)
    install_gzipped(${made} ${prefix}/share/man/${language}man1)
  endforeach()
endforeach()
install_gzipped(${VELMOR_SOURCE_DIR}/packaging/changelog ${prefix}/share/doc/velmor)
