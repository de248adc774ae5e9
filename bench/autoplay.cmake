lg_add_bench(NAME autoplay_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/autoplay_bench.cpp LIBS lg_autoplay)
target_compile_definitions(autoplay_bench PRIVATE LIFEGAME_CONTENT="${PROJECT_SOURCE_DIR}/content")
# Scenes and the bot name registered types: the game is linked whole.
lg_link_game(autoplay_bench)
