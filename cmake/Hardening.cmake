# The distribution's hardening, as dpkg-buildflags gives it: fortified string functions,
# stack protector, position-independent executables, and relocations read-only and bound at
# start (relro, bindnow). Every target gets them.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong)
# _FORTIFY_SOURCE needs an optimised build and stays out of the sanitizers' builds, whose
# own checks take its place.
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(-Wl,-z,relro -Wl,-z,now)
