add_executable(scene_bench ${CMAKE_CURRENT_SOURCE_DIR}/scene_bench.cpp)
lg_target_defaults(scene_bench)
lg_link_whole(scene_bench lg_platform_physics)
target_link_libraries(scene_bench PRIVATE lg_platform_core benchmark::benchmark)
