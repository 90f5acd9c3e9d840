# Installs the build into a scratch prefix and checks what arrives there.
add_test(NAME Install.TreeManPagesAndVersion
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_BINARY_DIR}/install-test ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
