# Fails when kirom-batch includes a header of the core other than the
# library's (kirom/kirom.h) and the start-up's (run/startup.h): it is a
# program of the public header.
#
# Usage: cmake -DAPP_DIR=DIR -P check-batch-includes.cmake

cmake_policy(VERSION 3.20)
set(allowed "kirom/kirom.h" "run/startup.h" "batch_progress.h")
set(failures 0)
foreach(source kirom_batch.cpp batch_progress.h batch_progress.cpp)
  file(STRINGS "${APP_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${include}")
    if(NOT header IN_LIST allowed)
      message(NOTICE "app/${source} includes \"${header}\"")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "kirom-batch includes ${failures} header(s) beyond: ${allowed}")
endif()
