lg_add_bench(NAME simulate_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/simulate_bench.cpp LIBS lg_simulate)
target_compile_definitions(simulate_bench PRIVATE LIFEGAME_CONTENT="${PROJECT_SOURCE_DIR}/content"
                                                  LIFEGAME_POPULATION="${PROJECT_SOURCE_DIR}/examples/population.json")
# Scenes and the bot name registered types: the game is linked whole.
lg_link_game(simulate_bench)
