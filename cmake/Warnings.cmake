# Per-target warning flags; nothing here touches the global flags.
function(qlx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                           -Wconversion -Wno-sign-conversion)
  # GCC 12 reports impossible overlaps inside std::string copies at -O2 (a known false
  # positive of its -Wrestrict); it would stop optimised builds only.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(QLX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
