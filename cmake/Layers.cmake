# Include roots that enforce the layers. A target's include root in the build tree holds links
# to the headers of its own folder only, so "#include "link/Val.h"" reads as everywhere, and
# a header of a folder the target does not link is simply not there: an include that climbs
# fails to compile. A target sees its own root and those of the libraries it links publicly.
set(QLX_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# qlx_layer(TARGET FOLDER): FOLDER's own headers (not those of its subfolders, which are
# libraries of their own) on TARGET's public include path.
function(qlx_layer target folder)
  set(root ${QLX_LAYER_ROOTS}/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The tests and their rigs see one another: one root with the whole tests/ folder.
function(qlx_test_layer target)
  set(root ${QLX_LAYER_ROOTS}/tests)
  if(NOT EXISTS ${root}/tests)
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/tests ${root}/tests SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
