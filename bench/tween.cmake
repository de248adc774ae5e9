lg_add_bench(NAME tween_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tween_bench.cpp LIBS lg_platform_tween)
target_include_directories(tween_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
