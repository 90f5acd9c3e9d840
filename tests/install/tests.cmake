# Installs the build into a scratch prefix and checks what arrives there.
add_test(NAME Install.TreeManPagesAndVersion
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/check_install.sh ${PROJECT_BINARY_DIR}
                 ${PROJECT_BINARY_DIR}/install-test ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})

# Other projects' ways to the library, and the Python package through pip.
if(NOT KIROM_SANITIZE)
  add_test(NAME Install.LibraryForOtherProjects
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/check_library.sh ${PROJECT_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR} /usr/bin/python3)
endif()
