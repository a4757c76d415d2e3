# The corpus generator, the evaluation against the peer, batch runs and the
# debug picture.
find_package(CLI11 CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)

if(TARGET pgorient_sample_render)
  add_executable(make_corpus ${CMAKE_CURRENT_LIST_DIR}/make_corpus.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/corpus_page_maker.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/corpus_manifest.cpp)
  target_link_libraries(make_corpus PRIVATE pgorient_sample_render CLI11::CLI11)
  target_compile_options(make_corpus PRIVATE ${PGORIENT_WARNINGS})
endif()

add_library(pgorient_eval_lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/batch_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/corpus_manifest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/debug_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/eval_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/orientation_eval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/peer_orientation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/worker_pool.cpp)
target_include_directories(pgorient_eval_lib PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(pgorient_eval_lib PUBLIC pgorient_tool_io CLI11::CLI11 nlohmann_json::nlohmann_json)
target_compile_options(pgorient_eval_lib PRIVATE ${PGORIENT_WARNINGS})

add_executable(pgorient_eval ${CMAKE_CURRENT_LIST_DIR}/pgorient_eval_main.cpp)
target_link_libraries(pgorient_eval PRIVATE pgorient_eval_lib)
target_compile_options(pgorient_eval PRIVATE ${PGORIENT_WARNINGS})

# The tool's batch runs, debug picture and eval subcommand.
target_link_libraries(pgorient_tool PRIVATE pgorient_eval_lib)
