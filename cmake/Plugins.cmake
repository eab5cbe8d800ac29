# Reads plugins.txt, the one list of plug-ins and kernel libraries, into variables that the family
# folders see:
#   DAGK_CXX_FLAGS                 the flags every route adds (the language standard left to CMake)
#   DAGK_FAMILIES                  the family folders, in the list's order
#   DAGK_PLUGINS                   every plug-in, in the list's order
#   DAGK_PLUGIN_<name>_FAMILY      its family
#   DAGK_PLUGIN_<name>_LIBS        the kernel libraries it links
#   DAGK_LIBRARY_<name>_KIND       static or shared
#   DAGK_LIBRARY_<name>_SOURCES    its sources, absolute
# and defines dagk_add_kernels() and dagk_add_family_plugins() for the family CMakeLists.

set(DAGK_PLUGIN_LIST "${PROJECT_SOURCE_DIR}/plugins.txt")
# A changed list reconfigures the build.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${DAGK_PLUGIN_LIST}")

set(DAGK_CXX_FLAGS "")
set(DAGK_FAMILIES "")
set(DAGK_PLUGINS "")
file(STRINGS "${DAGK_PLUGIN_LIST}" _dagk_lines)
foreach(line IN LISTS _dagk_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(GET words 0 kind)
  list(LENGTH words n)
  if(kind STREQUAL "flags")
    list(SUBLIST words 1 -1 DAGK_CXX_FLAGS)
    list(FILTER DAGK_CXX_FLAGS EXCLUDE REGEX "^-std=")
  elseif(kind STREQUAL "threads")
    # For the builds without CMake: here find_package gives the thread library its flags.
  elseif(kind STREQUAL "family" AND n GREATER_EQUAL 3)
    list(GET words 1 family)
    list(APPEND DAGK_FAMILIES ${family})
  elseif(kind STREQUAL "library" AND n GREATER_EQUAL 4)
    list(GET words 1 lib)
    list(GET words 2 libKind)
    if(NOT libKind MATCHES "^(static|shared)$")
      message(FATAL_ERROR "plugins.txt: library ${lib} is ${libKind}, not static or shared")
    endif()
    list(SUBLIST words 3 -1 sources)
    list(TRANSFORM sources PREPEND "${PROJECT_SOURCE_DIR}/")
    set(DAGK_LIBRARY_${lib}_KIND ${libKind})
    set(DAGK_LIBRARY_${lib}_SOURCES ${sources})
  elseif(kind STREQUAL "plugin" AND n GREATER_EQUAL 4)
    list(GET words 1 name)
    list(GET words 2 family)
    list(SUBLIST words 3 -1 libs)
    list(REMOVE_ITEM libs "-")
    if(name IN_LIST DAGK_PLUGINS)
      message(FATAL_ERROR "plugins.txt: plug-in ${name} is listed twice")
    endif()
    list(APPEND DAGK_PLUGINS ${name})
    set(DAGK_PLUGIN_${name}_FAMILY ${family})
    set(DAGK_PLUGIN_${name}_LIBS ${libs})
  else()
    message(FATAL_ERROR "plugins.txt: cannot read the line \"${line}\"")
  endif()
endforeach()

foreach(name IN LISTS DAGK_PLUGINS)
  if(NOT DAGK_PLUGIN_${name}_FAMILY IN_LIST DAGK_FAMILIES)
    message(FATAL_ERROR "plugins.txt: plug-in ${name} is of family ${DAGK_PLUGIN_${name}_FAMILY}, which has no family line")
  endif()
  foreach(lib IN LISTS DAGK_PLUGIN_${name}_LIBS)
    if(NOT DEFINED DAGK_LIBRARY_${lib}_KIND)
      message(FATAL_ERROR "plugins.txt: plug-in ${name} links ${lib}, which has no library line")
    endif()
  endforeach()
endforeach()

# dagk_add_kernels(<library>): the kernel library with the sources of its line. A shared one lands
# beside the modules, exports only what it marks, and stays loaded once loaded, so that its state
# outlives a reload of the modules that use it.
function(dagk_add_kernels lib)
  if(NOT DEFINED DAGK_LIBRARY_${lib}_KIND)
    message(FATAL_ERROR "dagk_add_kernels(${lib}): ${lib} has no library line in plugins.txt")
  endif()
  if(DAGK_LIBRARY_${lib}_KIND STREQUAL "shared")
    add_library(${lib} SHARED ${DAGK_LIBRARY_${lib}_SOURCES})
    set_target_properties(${lib} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY "${DAGK_MEX_DIR}"
      CXX_VISIBILITY_PRESET hidden)
    target_link_options(${lib} PRIVATE -Wl,-z,nodelete)
  else()
    add_library(${lib} STATIC ${DAGK_LIBRARY_${lib}_SOURCES})
  endif()
  target_link_libraries(${lib} PUBLIC dagk_host)
endfunction()

# dagk_add_family_plugins(): every plug-in that the list gives to the family of the calling folder.
# Call it after the family's kernel libraries are defined.
function(dagk_add_family_plugins)
  get_filename_component(family "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  foreach(name IN LISTS DAGK_PLUGINS)
    if(DAGK_PLUGIN_${name}_FAMILY STREQUAL family)
      dagk_add_plugin(${name} SOURCES ${name}.cpp LIBS ${DAGK_PLUGIN_${name}_LIBS})
    endif()
  endforeach()
endfunction()
