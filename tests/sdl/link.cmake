# The window backend is kept out of the engine library; this test links it itself.
fish_add_sdl_backend()
target_link_libraries(${target} PRIVATE fish_engine_sdl)
