# The window-program tests need the path of the window program and the X
# library; without the program (KIROM_GUI off) they skip.
if(TARGET kirom)
  target_compile_definitions(kirom_tests PRIVATE KIROM_WINDOW_PATH="$<TARGET_FILE:kirom>")
  target_link_libraries(kirom_tests X11::X11)
  add_dependencies(kirom_tests kirom)
endif()
