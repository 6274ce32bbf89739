# Frames per second of the drawing window while panning (the cached view of host/render).
# Run: bench_view [--big FILE] (FILE from bench_dxf_read --generate FILE).
find_package(benchmark QUIET)
if(benchmark_FOUND AND TARGET zcapi AND TARGET hostrender)
  add_executable(bench_view ${CMAKE_CURRENT_SOURCE_DIR}/view_bench.cpp)
  target_link_libraries(bench_view PRIVATE zcapi hostrender platform benchmark::benchmark)
  target_compile_definitions(bench_view PRIVATE TAVRIX_INSTALL_DIR="${TAVRIX_INSTALL_DIR}")
endif()
