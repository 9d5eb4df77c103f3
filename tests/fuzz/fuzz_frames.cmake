# The frame assembler and the frame check, compiled in directly: no other library is needed.
target_sources(${name} PRIVATE
  ${CMAKE_SOURCE_DIR}/src/net/FrameAssembler.cpp
  ${CMAKE_SOURCE_DIR}/src/protocol/Crc64.cpp
  ${CMAKE_SOURCE_DIR}/src/protocol/ByteArray.cpp)
target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${FISH_GENERATED_DIR})
# The frame check's CRC library and the other third-party headers.
target_link_libraries(${name} PRIVATE fish_thirdparty)
