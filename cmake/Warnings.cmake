# Per-target warning flags; nothing here touches the global flags.
function(qlx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                           -Wconversion -Wno-sign-conversion)
  if(QLX_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
