# What the build needs from the system. A missing piece stops the configure step and names the
# Debian package that brings it, rather than leaving a part of the project out.

find_package(PkgConfig REQUIRED)

# quorvin_require_modules(PREFIX PACKAGE module...): imported target PkgConfig::PREFIX.
function(quorvin_require_modules prefix package)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET GLOBAL ${ARGN})
  if(NOT ${prefix}_FOUND)
    message(FATAL_ERROR "${ARGN}: not found; install the Debian package ${package}")
  endif()
endfunction()

# quorvin_require_program(VARIABLE PACKAGE program): the program's path in VARIABLE.
function(quorvin_require_program variable package program)
  find_program(${variable} ${program})
  if(NOT ${variable})
    message(FATAL_ERROR "${program}: not found; install the Debian package ${package}")
  endif()
endfunction()

# quorvin_require_package(PACKAGE name): find_package(name) that names the Debian package.
macro(quorvin_require_package package name)
  find_package(${name} QUIET)
  if(NOT ${name}_FOUND)
    message(FATAL_ERROR "${name}: not found; install the Debian package ${package}")
  endif()
endmacro()
