lg_add_bench(NAME runner_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/runner_bench.cpp ${PROJECT_SOURCE_DIR}/tests/support/CountingNew.cpp LIBS lg_host lg_runner)
target_compile_definitions(runner_bench PRIVATE LIFEGAME_CONTENT="${PROJECT_SOURCE_DIR}/content")
# The scene names registered types: the game is linked whole.
lg_link_game(runner_bench)
target_include_directories(runner_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
