# ISA-L is a reference to measure against, never linked into the client.
find_library(ISAL_LIBRARY NAMES isal REQUIRED)
target_link_libraries(${name} PRIVATE ${ISAL_LIBRARY})
