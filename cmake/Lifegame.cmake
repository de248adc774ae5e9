# Shared build rules for the project's own targets.

# Warnings as errors are for CI and the team's builds (scripts/build.sh turns this on); a build a
# user makes with another compiler or another version only shows them.
option(LIFEGAME_WERROR "Treat compiler warnings as errors" OFF)

function(lg_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(LIFEGAME_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 reports false -Wrestrict overlaps inside std::string at -O2 and above (GCC bug 105329),
  # and in optimized builds false -Warray-bounds and -Wstringop-overflow on the inlined memcpy of a
  # string built with operator+: with these as errors a Release build of the tests fails on sound code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict
      $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds -Wno-stringop-overflow>)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# lg_add_library(NAME name SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
function(lg_add_library)
  cmake_parse_arguments(A "" "NAME" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${A_NAME} STATIC ${A_SOURCES})
  lg_target_defaults(${A_NAME})
  target_link_libraries(${A_NAME} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# lg_add_test(NAME name SOURCES ... [LIBS ...]): one GoogleTest binary, every test registered in CTest.
function(lg_add_test)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  lg_target_defaults(${A_NAME})
  target_link_libraries(${A_NAME} PRIVATE lg_test_support ${A_LIBS} GTest::gmock GTest::gtest_main)
  target_precompile_headers(${A_NAME} REUSE_FROM lg_test_pch)
  gtest_discover_tests(${A_NAME} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "LIFEGAME_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# lg_add_bench(NAME name SOURCES ... [LIBS ...])
function(lg_add_bench)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${A_NAME} ${A_SOURCES})
  lg_target_defaults(${A_NAME})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} benchmark::benchmark_main)
endfunction()

# lg_link_whole(target lib...): links libraries whole, so that self-registering component types in
# them are kept even though nothing names them directly.
function(lg_link_whole target)
  # Whole-archive options come before the libraries on the link line; the plain link below still
  # brings usage requirements and dependency order, and adds nothing twice.
  foreach(lib IN LISTS ARGN)
    # One SHELL: option per library: CMake de-duplicates repeated single flags, which would leave the
    # second library's --whole-archive out.
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
    target_link_libraries(${target} PRIVATE ${lib})
  endforeach()
endfunction()

# The libraries with self-registering types (components, data assets, bot policies): whatever loads
# scenes or lets the bot play links them whole.
set(LIFEGAME_REGISTERING_LIBS
  lg_platform_core lg_platform_render lg_platform_ui lg_platform_input lg_platform_physics
  lg_platform_tween lg_platform_localization lg_platform_services lg_platform_content
  lg_common lg_flow lg_wardrobe lg_runner lg_levels lg_ads lg_sdk lg_settings lg_bot)
function(lg_link_game target)
  foreach(lib IN LISTS LIFEGAME_REGISTERING_LIBS)
    if(TARGET ${lib})
      lg_link_whole(${target} ${lib})
    endif()
  endforeach()
endfunction()

# lg_add_scene_test(NAME name SOURCES ... [LIBS ...]): a test binary that plays scene files with the
# bot (tests/support/ScenePlayTest.h); the whole game is linked in.
function(lg_add_scene_test)
  cmake_parse_arguments(A "" "NAME" "SOURCES;LIBS" ${ARGN})
  lg_add_test(NAME ${A_NAME} SOURCES ${A_SOURCES} LIBS lg_test_scene ${A_LIBS})
  lg_link_game(${A_NAME})
endfunction()
