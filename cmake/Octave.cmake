# Finds Octave's MEX toolchain through mkoctfile and defines dagk_add_plugin().

find_program(MKOCTFILE mkoctfile REQUIRED)
find_program(OCTAVE_CLI octave-cli REQUIRED)

function(_dagk_mkoctfile_var var out)
  execute_process(COMMAND "${MKOCTFILE}" -p ${var}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR value STREQUAL "")
    message(FATAL_ERROR "mkoctfile -p ${var} failed: is octave-dev installed?")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

_dagk_mkoctfile_var(OCTINCLUDEDIR OCTAVE_INCLUDE_DIR)
_dagk_mkoctfile_var(OCTLIBDIR OCTAVE_LIB_DIR)
if(NOT EXISTS "${OCTAVE_INCLUDE_DIR}/mex.h")
  message(FATAL_ERROR "mex.h not found in ${OCTAVE_INCLUDE_DIR}: install octave-dev")
endif()
message(STATUS "Octave MEX headers: ${OCTAVE_INCLUDE_DIR}")

# What a plug-in compiles and links against: the MEX header and the host's libraries, linked the
# way mkoctfile --mex links (symbols bound inside the module first).
add_library(dagk_mex INTERFACE)
target_include_directories(dagk_mex SYSTEM INTERFACE "${OCTAVE_INCLUDE_DIR}/.." "${OCTAVE_INCLUDE_DIR}")
target_link_directories(dagk_mex INTERFACE "${OCTAVE_LIB_DIR}")
target_link_libraries(dagk_mex INTERFACE octinterp octave)
target_link_options(dagk_mex INTERFACE -Wl,-Bsymbolic)

# dagk_add_plugin(<name> SOURCES <entry unit> [more] [LIBS <kernel libraries>])
# (dagk_add_family_plugins() calls it for each plug-in of plugins.txt; only those are plug-ins.)
# Builds <name>.mex into DAGK_MEX_DIR, with a run path of $ORIGIN so that a shared library placed
# beside the modules is found (and nothing of the build tree), and copies the help file <name>.m (when there is one next to the
# entry unit) beside the module, the only place where Octave's help looks for it.
function(dagk_add_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  # The package index, the tests and the fuzzer know a plug-in only from the list.
  if(NOT name IN_LIST DAGK_PLUGINS)
    message(FATAL_ERROR "${name} is not in plugins.txt: give it a plugin line there")
  endif()
  add_library(${name} MODULE ${P_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".mex"
    LIBRARY_OUTPUT_DIRECTORY "${DAGK_MEX_DIR}"
    # The run path is $ORIGIN and Octave's library folder, in the build tree too: CMake would
    # add the folder of every shared library a module links, an absolute path into the build
    # tree, which pkg install deletes once the modules are copied out of it.
    BUILD_WITH_INSTALL_RPATH TRUE INSTALL_RPATH "$ORIGIN;${OCTAVE_LIB_DIR}")
  target_link_libraries(${name} PRIVATE dagk_host dagk_mex ${P_LIBS})
  # The glob re-runs at build time, so a help file added after configuring is still picked up;
  # the copy is a dependency of the module, so an edited help file is copied again.
  file(GLOB help CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}.m")
  if(help)
    add_custom_command(OUTPUT "${DAGK_MEX_DIR}/${name}.m"
      COMMAND ${CMAKE_COMMAND} -E copy "${help}" "${DAGK_MEX_DIR}/${name}.m"
      DEPENDS "${help}" VERBATIM)
    add_custom_target(${name}_help DEPENDS "${DAGK_MEX_DIR}/${name}.m")
    add_dependencies(${name} ${name}_help)
  endif()
endfunction()
