# Included by each tool's directory: the first one brings the shared helpers in.
if(NOT TARGET quorvin_bench_common)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/bench/common)
endif()
