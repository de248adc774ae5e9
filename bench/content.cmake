lg_add_bench(NAME content_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/content_bench.cpp
  LIBS lg_platform_content nlohmann_json::nlohmann_json)
# The sample component types register themselves in the content library.
lg_link_whole(content_bench lg_platform_content)
target_include_directories(content_bench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
