# Shared build settings. Every target of ours calls varnock_target(<name>).

if(VARNOCK_SANITIZE)
  # GCC's "undefined" leaves out float-cast-overflow: a nan or huge float turned into an int would
  # pass unseen.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Warnings (and, in the dev preset, errors) apply to our own targets only, never to system headers.
function(varnock_target name)
  # -Wshadow=local is GCC's; em++ (clang) does not know it.
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wno-missing-field-initializers)
  if(VARNOCK_WERROR)
    target_compile_options(${name} PRIVATE -Werror)
  endif()
endfunction()

# Adds every immediate subfolder of `dir` that has a CMakeLists.txt, in name order, so a new
# module is picked up without editing a central list.
function(varnock_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# A GoogleTest executable registered with CTest. Usage: varnock_test(name SOURCES... LIBS...)
function(varnock_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  varnock_target(${name})
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark executable. Usage: varnock_bench(name SOURCES... LIBS...)
function(varnock_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark varnock_bench_support)
  varnock_target(${name})
endfunction()

# Links every library whose types content may name (game/<x> → varnock_game_<x> and any other
# library its folder defines, such as game/crowd's varnock_game_shooter; engine/<m> → varnock_<m>)
# and keeps all of their object files: those types register themselves statically, and a type
# that nothing else calls would otherwise be dropped by the linker and read as unknown.
# Call it after the game and engine folders were added (apps, tests, bench are).
function(varnock_link_content_types target)
  foreach(pair IN ITEMS "game;varnock_game_" "engine;varnock_")
    list(GET pair 0 dir)
    list(GET pair 1 prefix)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/${dir} ${PROJECT_SOURCE_DIR}/${dir}/*)
    list(SORT children)
    foreach(child IN LISTS children)
      set(libs "")
      if(TARGET ${prefix}${child})
        list(APPEND libs ${prefix}${child})
      endif()
      # The game's folders may hold more than one library (a subsystem split in layers).
      if(dir STREQUAL "game" AND EXISTS ${PROJECT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
        get_property(defined DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/${child} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(lib IN LISTS defined)
          if(lib MATCHES "^${prefix}" AND NOT lib IN_LIST libs)
            list(APPEND libs ${lib})
          endif()
        endforeach()
      endif()
      foreach(lib IN LISTS libs)
        get_target_property(kind ${lib} TYPE)
        target_link_libraries(${target} PRIVATE ${lib})
        if(kind STREQUAL "STATIC_LIBRARY")
          target_link_options(${target} PRIVATE "LINKER:--whole-archive,$<TARGET_FILE:${lib}>,--no-whole-archive")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()
