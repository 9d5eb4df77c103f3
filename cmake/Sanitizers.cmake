if(FISH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Every test program links its own copy of the debug information; compressed it takes a
  # quarter of the disk, which lets several build trees live on one machine.
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()
if(FISH_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(FISH_FUZZ)
  # Each target links the whole client with its sanitizer metadata: built at a fixed address
  # it needs no dynamic relocation for every pointer in that metadata, a third less disk.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-pie)
  add_link_options(-fsanitize=address,undefined -no-pie -Wl,--compress-debug-sections=zlib)
endif()
