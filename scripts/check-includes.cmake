# The layers, read from the #include lines (angle or quote):
#   engine/       nothing of the game (game/) or of a host (hosts/);
#   game/         no SDL, no FFmpeg and no render or audio backend header
#                 (engine/render/backends/, engine/audio/backends/): the game
#                 sees the engine's services only;
#   game/chrome/  no particular level (game/levels/...): a level reaches the
#                 chrome through its row of the tables, never the other way.
# Run: cmake -DROOT=<repo> -P scripts/check-includes.cmake
# Fails with one line per offending include.
if(NOT ROOT)
  get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

# One rule: a folder, the include paths it may not name, and why.
set(rules
  "engine|(game|hosts)/|the engine includes game or host code"
  "game|SDL[A-Za-z0-9_]*[./]|lib(avcodec|avformat|avutil|avfilter|avdevice|swresample|swscale)/|engine/(render|audio)/backends/|the game includes SDL, FFmpeg or a backend header"
  "game/chrome|game/levels/|the chrome includes a particular level"
)

set(failures 0)
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(POP_FRONT parts folder)
  list(POP_BACK parts why)
  list(JOIN parts "|" forbidden)
  file(GLOB_RECURSE files "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp"
       "${ROOT}/${folder}/*.inl")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" path "${line}")
      if(path MATCHES "^(${forbidden})")
        file(RELATIVE_PATH rel "${ROOT}" "${f}")
        message("${rel}: #include ${path}: ${why}")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) cross a layer")
endif()
