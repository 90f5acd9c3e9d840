# Fails when a source file includes a header of a folder above its own.
# The layer order is the list of folders in the README's architecture
# section, top down: lines of the form "- `src/NAME/` ...".
#
# Usage: cmake -DSOURCE_DIR=DIR -DREADME=FILE -P check-layers.cmake
# (DIR holds the folders; FILE the README with the list.)

cmake_policy(VERSION 3.20)
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
# Only the headings and the list lines: other text may hold what a CMake
# list cannot.
file(STRINGS "${README}" readme_lines ENCODING UTF-8 REGEX "^(## |- `src/)")
set(layers "")
set(in_section FALSE)
foreach(line IN LISTS readme_lines)
  if(line MATCHES "^## ")
    if(line STREQUAL "## Architecture")
      set(in_section TRUE)
    else()
      set(in_section FALSE)
    endif()
  elseif(in_section AND line MATCHES "^- `src/([a-z_]+)/`")
    list(APPEND layers "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(NOT layers)
  message(FATAL_ERROR "${README}: no list of folders (\"- `src/NAME/` ...\") under \"## Architecture\"")
endif()

set(failures 0)
file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${SOURCE_DIR}/${folder}" AND NOT folder IN_LIST layers)
    message(NOTICE "src/${folder}/ is not in the layer list of ${README}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# A folder may include its own headers and those of the folders after it in
# the list; a name without a folder is its own.
foreach(folder IN LISTS layers)
  list(FIND layers "${folder}" level)
  file(GLOB sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${include}")
      if(header MATCHES "^([a-z_]+)/")
        list(FIND layers "${CMAKE_MATCH_1}" target)
        if(target GREATER_EQUAL 0 AND target LESS level)
          file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
          message(NOTICE "src/${name} includes \"${header}\": ${CMAKE_MATCH_1}/ lies above ${folder}/")
          math(EXPR failures "${failures} + 1")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} fault(s) against the layer order: ${layers}")
endif()
