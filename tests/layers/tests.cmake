# The layer order of src/ (the README's architecture list): the real tree
# passes, and a small tree with an include that goes up fails.
add_test(NAME Layers.IncludesGoDownOnly
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/src -DREADME=${PROJECT_SOURCE_DIR}/README.md
                 -P ${PROJECT_SOURCE_DIR}/scripts/check-layers.cmake)
add_test(NAME Layers.UpwardIncludeFails
         COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}/tests/layers/upward/src
                 -DREADME=${PROJECT_SOURCE_DIR}/tests/layers/upward/README.md
                 -P ${PROJECT_SOURCE_DIR}/scripts/check-layers.cmake)
set_tests_properties(Layers.UpwardIncludeFails PROPERTIES
  PASS_REGULAR_EXPRESSION "src/low/low.h includes \"high/high.h\": high/ lies above low/")
# kirom-batch sees the core through kirom.h and the start-up header only.
add_test(NAME Layers.BatchUsesThePublicHeader
         COMMAND ${CMAKE_COMMAND} -DAPP_DIR=${PROJECT_SOURCE_DIR}/app
                 -P ${PROJECT_SOURCE_DIR}/scripts/check-batch-includes.cmake)
