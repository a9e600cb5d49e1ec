# The layers, read from the #include lines (angle or quote):
#   engine/       nothing of the game (game/) or of a host (hosts/);
#   game/         no SDL, no FFmpeg and no render or audio backend header
#                 (engine/render/backends/, engine/audio/backends/): the game
#                 sees the engine's services only;
#   game/chrome/  no particular level (game/levels/...): a level reaches the
#                 chrome through its row of the tables, never the other way;
#   game/, hosts/common/
#                 of the engine, only its public headers;
#   hosts/        of the engine, only its public headers and those a host
#                 plugs in (both lists in engine/PublicHeaders.cmake).
# Run: cmake -DROOT=<repo> -P scripts/check-includes.cmake
# Fails with one line per offending include: file:line, the include, why.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
set(face_list "${ROOT}/engine/PublicHeaders.cmake")
include("${face_list}")

set(failures 0)

# A list of the face as header paths: a folder entry stands for its headers.
# An entry that names no header is a stale list, which fails as well.
function(expand_face out)
  set(headers "")
  foreach(entry IN LISTS ARGN)
    if(entry MATCHES "/$")
      file(GLOB found RELATIVE "${ROOT}" "${ROOT}/${entry}*.h")
    elseif(EXISTS "${ROOT}/${entry}")
      set(found "${entry}")
    else()
      set(found "")
    endif()
    if(NOT found)
      message("engine/PublicHeaders.cmake: ${entry}: no such header")
      math(EXPR failures "${failures} + 1")
    endif()
    list(APPEND headers ${found})
  endforeach()
  set(${out} "${headers}" PARENT_SCOPE)
  set(failures ${failures} PARENT_SCOPE)
endfunction()
expand_face(public_headers ${ENGINE_PUBLIC_HEADERS})
expand_face(host_headers ${ENGINE_HOST_HEADERS})

# The include lines of a file, each as "<line number>|<included path>".
function(read_includes file out)
  file(READ "${file}" text)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(found "")
  set(rest "${text}")
  set(lineno 1)
  foreach(line IN LISTS lines)
    # Count the line breaks up to this include, from the previous one on.
    string(FIND "${rest}" "${line}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks n)
    math(EXPR lineno "${lineno} + ${n}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" path "${line}")
    list(APPEND found "${lineno}|${path}")
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Reports every include in a folder's sources whose path starts with one of
# the forbidden (a regular expression) and is none of the open headers
# (ARGN), with the reason why.
function(check folder forbidden why)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp"
       "${ROOT}/${folder}/*.inl")
  foreach(f IN LISTS files)
    read_includes("${f}" includes)
    foreach(include IN LISTS includes)
      string(REPLACE "|" ";" include "${include}")
      list(GET include 0 lineno)
      list(GET include 1 path)
      if(path MATCHES "^(${forbidden})" AND NOT path IN_LIST ARGN)
        file(RELATIVE_PATH rel "${ROOT}" "${f}")
        message("${rel}:${lineno}: #include ${path}: ${why}")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# A layer rule: a folder, the include paths it may not name, and why.
set(rules
  "engine|(game|hosts)/|the engine includes game or host code"
  "game|SDL[A-Za-z0-9_]*[./]|lib(avcodec|avformat|avutil|avfilter|avdevice|swresample|swscale)/|engine/(render|audio)/backends/|the game includes SDL, FFmpeg or a backend header"
  "game/chrome|game/levels/|the chrome includes a particular level"
)
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts folder)
  list(POP_BACK parts why)
  list(JOIN parts "|" forbidden)
  check("${folder}" "${forbidden}" "${why}")
endforeach()

# A face rule: a folder, the lists of engine headers open to it (joined by
# "+"), and why; any other engine/ include is one of the engine's own.
set(faces
  "game|public|the game includes only the engine's public headers"
  "hosts/common|public|code every host shares includes only the engine's public headers"
  "hosts|public+host|a host includes only the engine's public headers and those it plugs in"
)
foreach(face IN LISTS faces)
  string(REPLACE "|" ";" parts "${face}")
  list(GET parts 0 folder)
  list(GET parts 1 sets)
  list(GET parts 2 why)
  string(REPLACE "+" ";" sets "${sets}")
  set(open "")
  foreach(s IN LISTS sets)
    list(APPEND open ${${s}_headers})
  endforeach()
  check("${folder}" "engine/" "${why}, which this one is not (engine/PublicHeaders.cmake)" ${open})
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) cross a layer")
endif()
