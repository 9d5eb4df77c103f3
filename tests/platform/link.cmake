# The configuration command is run by its own test.
if(TARGET fishclientconfig)
  add_dependencies(${target} fishclientconfig)
  target_compile_definitions(${target} PRIVATE FISH_CLIENTCONFIG_PATH="$<TARGET_FILE:fishclientconfig>")
endif()
