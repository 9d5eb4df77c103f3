# The window bench draws through the window backend.
fish_add_sdl_backend()
target_link_libraries(${name} PRIVATE fish_engine_sdl)
