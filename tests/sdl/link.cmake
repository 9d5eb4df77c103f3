# The window backend is kept out of the engine library; this test links it itself.
fish_add_sdl_backend()
target_link_libraries(${target} PRIVATE fish_engine_sdl)
# The main-road test runs the fishclient executable in a window.
target_compile_definitions(${target} PRIVATE FISH_CLIENT_EXE="$<TARGET_FILE:fishclient>")
add_dependencies(${target} fishclient)
