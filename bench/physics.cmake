lg_add_bench(NAME physics_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/physics_bench.cpp ${PROJECT_SOURCE_DIR}/tests/support/CountingNew.cpp LIBS lg_platform_physics)
target_include_directories(physics_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests/support)
