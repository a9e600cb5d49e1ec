# The engine's public face: the headers the game may include. Everything
# else under engine/ is the engine's own (dispatch lists, file readers,
# image scaling, the back ends' insides): it may change shape whenever the
# engine needs it to, and a public header may include it for its layout, but
# no game file names it. A host that drives the game includes the public
# headers too, and besides them the few it plugs into the engine when it
# creates it (a device, a clock, a renderer, the pack's tables).
#
# An entry ending in "/" stands for every header directly in that folder.
# Read by scripts/check-includes.cmake (CTest include_layers), which fails on
# an include of any other engine header from the game or a host, and on an
# entry here that names no header.

set(ENGINE_PUBLIC_HEADERS
  # What a scene is built of, and what moves it: every node, every action.
  engine/nodes/
  engine/actions/
  # The vocabulary of both.
  engine/core/Geometry.h
  engine/core/Log.h
  engine/core/Make.h
  engine/core/Ref.h
  engine/input/Touch.h
  engine/resources/Texture.h
  # The engine and the services it hands out.
  engine/platform/Application.h
  engine/platform/Engine.h
  engine/platform/Notifications.h
  engine/scheduler/Scheduler.h
  engine/input/TouchDispatcher.h
  engine/audio/AudioEngine.h
  engine/resources/AssetPaths.h
  engine/resources/SettingsStore.h
  engine/resources/TextureCache.h
  engine/core/Clock.h
  engine/core/Random.h
)

# What only a host adds: the pieces of EngineConfig and the outside world's
# implementations it chooses between.
set(ENGINE_HOST_HEADERS
  engine/audio/AudioDevice.h
  engine/audio/RecordingAudioDevice.h
  engine/audio/PackEffects.h
  engine/audio/backends/SdlAudioDevice.h
  engine/render/Renderer.h
  engine/render/backends/SdlRenderer.h
  engine/render/backends/SceneScreenshot.h
  engine/resources/ImageSizes.h
)
