# The game's layers, from the ground up. Each folder is one static library
# that sees only the headers of its own folder and of the layers below it:
# every layer has an include root of its own holding just its folder (a link
# into the source tree), and a layer links every layer below it PRIVATE, so an
# include of a higher layer's header does not compile. tests/layering_test.cpp
# checks the same order on the includes themselves.

option(ZK_WERROR "Treat every compiler warning as an error" OFF)

# Warnings for one target: every target of the project calls this.
function(zk_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${ZK_WERROR}>:-Werror>)
endfunction()

# zk_layer_root(<name> <folder>): the include root of folder, in ZK_ROOT_<name>.
function(zk_layer_root name folder)
  set(root "${CMAKE_BINARY_DIR}/layers/${name}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT IS_SYMLINK "${root}/${folder}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  set(ZK_ROOT_${name} "${root}" PARENT_SCOPE)
endfunction()

# zk_layer(<name> <folder> [sources...]): the library zk_<name> of folder, on
# top of every layer declared before it. A layer that is made elsewhere (the
# embedded assets) is passed with ADOPT <target> in place of sources.
set(ZK_LAYERS "")
function(zk_layer name folder)
  cmake_parse_arguments(L "" "ADOPT" "" ${ARGN})
  zk_layer_root(${name} ${folder})
  if(L_ADOPT)
    set(target ${L_ADOPT})
  else()
    set(target zk_${name})
    add_library(${target} STATIC ${L_UNPARSED_ARGUMENTS})
    zk_warnings(${target})
  endif()
  target_include_directories(${target} PUBLIC "${ZK_ROOT_${name}}")
  if(ZK_LAYERS)
    target_link_libraries(${target} PRIVATE ${ZK_LAYERS})
  endif()
  list(APPEND ZK_LAYERS ${target})
  set(ZK_LAYERS "${ZK_LAYERS}" PARENT_SCOPE)
  set(ZK_ROOT_${name} "${ZK_ROOT_${name}}" PARENT_SCOPE)
endfunction()

# zk_use_headers(<target> <layer names...>): the layers' headers for a target
# that compiles its own copies of their sources (the fuzzers) or needs only
# their tables (the asset generators).
function(zk_use_headers target)
  foreach(name IN LISTS ARGN)
    target_include_directories(${target} PRIVATE "${ZK_ROOT_${name}}")
  endforeach()
endfunction()
