# Warnings for our own targets only.
function(qob_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast)
  if(QOB_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(QOB_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every *.cpp of the given folders (relative to src/) to a target.
function(qob_glob_sources target)
  foreach(dir ${ARGN})
    file(GLOB _srcs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/src/${dir}/*.h")
    target_sources(${target} PRIVATE ${_srcs})
  endforeach()
endfunction()
