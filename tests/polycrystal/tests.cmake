# Random polycrystals through kirom-batch, each mesh checked on its own
# (tests/polycrystal/check_polycrystals.py); skipped without python3.
find_program(KIROM_PYTHON3 python3)
if(KIROM_PYTHON3)
  add_test(NAME Polycrystals.ValidConformingAndGrainBoundariesKept
           COMMAND ${KIROM_PYTHON3} ${CMAKE_SOURCE_DIR}/tests/polycrystal/check_polycrystals.py
                   $<TARGET_FILE:kirom-batch>)
endif()
