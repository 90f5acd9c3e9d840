# Configuring without GoogleTest or without the window-system headers: the
# first builds the programs and says the tests are off, the second names the
# packages to install.
add_test(NAME Configure.WithoutGTestOrWindowHeaders
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/configure/configure_test.sh
                 ${PROJECT_SOURCE_DIR} ${CMAKE_COMMAND})
