## bench_files (build)
## The benchmark of files and pictures (inst/files): bench_io (reading and writing a large CSV
## file, and forward sampling), with the build folder. bench_growth, beside it, times the inputs
## that strain these functions and runs by hand (see its first lines). tools/bench runs this
## entry.
function bench_files (build)
  bench_io (build);
endfunction
