# The include check itself, on a small tree in tests/fixtures/include-layers
# that breaks every rule once (and one rule twice in a file): the check must
# fail and name each offending file and line, and nothing that is allowed.
# Run: cmake -DROOT=<repo> -P tests/include_layers_test.cmake
cmake_minimum_required(VERSION 3.25)
set(tree "${ROOT}/tests/fixtures/include-layers")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${ROOT}/scripts/check-includes.cmake
                RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE stdout)
string(APPEND output "${stdout}")

set(expected
  "engine/PublicHeaders.cmake: engine/core/Gone.h: no such header"
  "engine/core/Leak.cpp:3: #include game/app/Uses.h: the engine includes game or host code"
  "game/app/Uses.cpp:7: #include SDL2/SDL.h: the game includes SDL"
  "game/chrome/Panel.cpp:2: #include game/levels/market/Market.h: the chrome includes a particular level"
  "game/app/Uses.cpp:4: #include engine/core/Inner.h: the game includes only the engine's public headers"
  "game/app/Uses.cpp:6: #include engine/audio/Device.h: the game includes only the engine's public headers"
  "game/app/Uses.cpp:8: #include engine/core/Inner.h: the game includes only the engine's public headers"
  "hosts/common/Shared.cpp:2: #include engine/audio/Device.h: code every host shares includes only"
  "hosts/box/Host.cpp:3: #include engine/core/Inner.h: a host includes only"
)

set(wrong "")
if(result EQUAL 0)
  string(APPEND wrong "the check passed a tree that breaks every rule\n")
endif()
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    string(APPEND wrong "not reported: ${line}\n")
  endif()
endforeach()
# Each report is one line starting "<file>:"; as many as expected, so an
# allowed include reported as well shows here.
string(REGEX MATCHALL "(^|\n)(engine|game|hosts)/[^\n]*:" reports "${output}")
list(LENGTH reports got)
list(LENGTH expected want)
if(NOT got EQUAL want)
  string(APPEND wrong "${got} reports instead of ${want}\n")
endif()
if(wrong)
  message(FATAL_ERROR "${wrong}The check said:\n${output}")
endif()
