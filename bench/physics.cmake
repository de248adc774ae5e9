lg_add_bench(NAME physics_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/physics_bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/CountingNew.cpp LIBS lg_platform_physics)
target_include_directories(physics_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
