## bench_network (build)
## The benchmark of the network and its use (inst/network): bench_inference (exact queries,
## likelihoods and EM), with the build folder. tools/bench runs this entry.
function bench_network (build)
  bench_inference (build);
endfunction
