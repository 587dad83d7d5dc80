# Input reads SDL events, opens game controllers and asks SDL for window sizes.
target_link_libraries(engine_input PUBLIC PkgConfig::SDL2)
if(TARGET engine_platform)
  # Events come from the platform module when the game has one.
  target_compile_definitions(engine_input PRIVATE FERROLUNE_INPUT_HAS_PLATFORM=1)
endif()
