# The end-to-end tests also run the fishclient executable from its command line.
target_compile_definitions(${target} PRIVATE FISH_CLIENT_EXE="$<TARGET_FILE:fishclient>")
add_dependencies(${target} fishclient)
