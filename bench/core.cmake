add_executable(core_bench ${CMAKE_CURRENT_SOURCE_DIR}/core_bench.cpp)
lg_target_defaults(core_bench)
target_include_directories(core_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(core_bench PRIVATE lg_platform_core benchmark::benchmark)
