# Holds the layering: no target has the source root on its include path. Each library gets an
# include folder of its own in the build tree holding links to its own folder's headers under
# their usual path, so `#include "elevator/CarState.h"` finds them, and only for the targets
# that link that library. A header of a library a target does not link is "No such file".

# ascentor_headers(<target> [<folder>]): exposes the headers of <folder> (default: the current
# source folder, not its subfolders) to <target> and, for a library, to whatever links it.
function(ascentor_headers target)
  if(ARGC GREATER 1)
    get_filename_component(folder ${ARGV1} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  # Made afresh at every configure, so a header moved away is gone from here as well.
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${path})
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${path}/${name} SYMBOLIC COPY_ON_ERROR)
  endforeach()

  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  elseif(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
