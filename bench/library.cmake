# Benchmarks of the library browser: the filter over 20,000 signs against 20,000 aliases
# (indexed and scanning), and the find over a library of 20,000 signs in 2,000 folders
# beside `find -iname` on the same tree; the library tree and the first page of thumbnails;
# the opening of the library dialog.
# Run: bench_library (from the build folder: bench/bench_library).
find_package(benchmark QUIET)
if(benchmark_FOUND AND TARGET tavrix_core)
  add_executable(bench_library ${CMAKE_CURRENT_SOURCE_DIR}/library_bench.cpp)
  target_link_libraries(bench_library PRIVATE tavrix_core benchmark::benchmark)
  target_compile_definitions(bench_library PRIVATE TAVRIX_INSTALL_DIR="${TAVRIX_INSTALL_DIR}")
endif()

# Opening the library dialog (2,000 signs in 200 folders, 100 recent signs, 50 saved
# searches) to its first paint, in the dialog the plug-in's resources describe.
# Run: bench_library_dialog.
if(benchmark_FOUND AND TARGET tavrix_core AND TARGET hostrender)
  add_executable(bench_library_dialog ${CMAKE_CURRENT_SOURCE_DIR}/library_dialog_bench.cpp)
  target_link_libraries(bench_library_dialog PRIVATE tavrix_core hostrender benchmark::benchmark)
  target_compile_definitions(bench_library_dialog PRIVATE TAVRIX_INSTALL_DIR="${TAVRIX_INSTALL_DIR}")
  tavrix_add_resources(bench_library_dialog ${CMAKE_SOURCE_DIR}/frame/Tavrix.rc)
  if(TARGET Tavrix AND TARGET TavrixEN)
    add_dependencies(bench_library_dialog Tavrix TavrixEN)
  endif()
endif()
