# bw_find_includers over a small tree written here: which headers it finds including the state header, directly,
# through others or from another root, and which it leaves out. Run with: cmake -DWORK=<empty folder> -P <this file>
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/BwModule.cmake)

if(NOT WORK)
    message(FATAL_ERROR "Give -DWORK=<a folder the test may fill>.")
endif()
file(REMOVE_RECURSE ${WORK})

# Each case: the file under the work folder, then its text.
set(cases
    "Game/Sim/State.h|#pragma once"
    "Game/Sim/Direct.h|#pragma once\n#include \"Sim/State.h\""
    "Game/Sim/Indented.h|  #  include \"Sim/State.h\" // the include's own comment"
    "Game/Upper/Through.h|#include \"Containers/Containers.h\"\n#include \"Sim/Direct.h\""
    "Tests/Board/Board.h|#include \"Upper/Through.h\""
    "Game/Sim/Apart.h|#include \"Sim/Other.h\"\n#include <Sim/Angled.h>"
    "Game/Sim/Commented.h|// #include \"Sim/State.h\""
    "Game/Sim/Other.h|#pragma once"
    "Game/Cycle/A.h|#include \"Cycle/B.h\""
    "Game/Cycle/B.h|#include \"Cycle/A.h\""
    "Game/Cycle/Reader.h|#include \"Cycle/A.h\"\n#include \"Sim/Indented.h\"")
foreach(entry IN LISTS cases)
    string(FIND "${entry}" "|" bar)
    string(SUBSTRING "${entry}" 0 ${bar} path)
    math(EXPR text_start "${bar} + 1")
    string(SUBSTRING "${entry}" ${text_start} -1 text)
    file(WRITE ${WORK}/${path} "${text}\n")
endforeach()

bw_find_includers(found Sim/State.h ROOTS ${WORK}/Game ${WORK}/Tests)
list(SORT found)
set(expected Board/Board.h Cycle/Reader.h Sim/Direct.h Sim/Indented.h Sim/State.h Upper/Through.h)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "bw_find_includers found\n  ${found}\nexpected\n  ${expected}")
endif()
message(STATUS "bw_find_includers: ${found}")
