# Installs the library for other projects: kirom.h, libkirom, the CMake
# package (find_package(kirom) gives kirom::kirom) and a pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS kirom_library EXPORT kiromTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/kirom DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(KIROM_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kirom)
install(EXPORT kiromTargets NAMESPACE kirom:: DESTINATION ${KIROM_PACKAGE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kiromConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/kiromConfig.cmake INSTALL_DESTINATION ${KIROM_PACKAGE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kiromConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kiromConfig.cmake ${PROJECT_BINARY_DIR}/kiromConfigVersion.cmake
        DESTINATION ${KIROM_PACKAGE_DIR})

# The static library needs pugixml, the threads library and libm after it.
if(BUILD_SHARED_LIBS)
  set(KIROM_PC_REQUIRES "Requires.private: pugixml")
  set(KIROM_PC_LIBS "-L\${libdir} -lkirom")
  set(KIROM_PC_LIBS_PRIVATE "-pthread -lm")
else()
  set(KIROM_PC_REQUIRES "Requires: pugixml")
  set(KIROM_PC_LIBS "-L\${libdir} -lkirom -pthread -lm")
  set(KIROM_PC_LIBS_PRIVATE "")
endif()
# The prefix is found from the .pc file's place, so that an install under
# another --prefix than the configured one still works.
file(RELATIVE_PATH KIROM_PC_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" KIROM_PC_PREFIX "${KIROM_PC_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/kirom.pc.in ${PROJECT_BINARY_DIR}/kirom.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kirom.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
