# The login screens' window tests draw through the window backend on an X display.
fish_add_sdl_backend()
target_link_libraries(${target} PRIVATE fish_engine_sdl)
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/sdl/XvfbDisplay.cpp)
