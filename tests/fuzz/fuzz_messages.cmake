# The codec and message structures only.
target_link_libraries(${name} PRIVATE fish_protocol)
