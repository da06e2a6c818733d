# Links velmor-web's font names to the font files of Debian's package, at
# install time: relative within the prefix (as a package has it), absolute
# to a font outside it.
set(web ${CMAKE_INSTALL_PREFIX}/share/velmor/web)
foreach(entry ${VELMOR_WEB_FONTS})
  string(REPLACE "=" ";" entry ${entry})
  list(GET entry 0 name)
  list(GET entry 1 target)
  string(FIND ${target} ${CMAKE_INSTALL_PREFIX}/ at)
  if(at EQUAL 0)
    file(RELATIVE_PATH target ${web} ${target})
  endif()
  message(STATUS "Installing: $ENV{DESTDIR}${web}/${name} -> ${target}")
  file(MAKE_DIRECTORY $ENV{DESTDIR}${web})
  file(CREATE_LINK ${target} $ENV{DESTDIR}${web}/${name} SYMBOLIC)
endforeach()
