# The window-program tests need the path of the window program; without it
# (KIROM_GUI off) they skip.
if(TARGET kirom)
  target_compile_definitions(kirom_tests PRIVATE KIROM_WINDOW_PATH="$<TARGET_FILE:kirom>")
  add_dependencies(kirom_tests kirom)
endif()
