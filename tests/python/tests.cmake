# The Python module's tests, when the module is built.
if(TARGET kirom_python)
  add_test(NAME python_module
           COMMAND ${Python3_EXECUTABLE} -m unittest discover -s ${PROJECT_SOURCE_DIR}/tests/python -v)
  set_tests_properties(python_module PROPERTIES ENVIRONMENT
    "PYTHONPATH=$<TARGET_FILE_DIR:kirom_python>;KIROM_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endif()
