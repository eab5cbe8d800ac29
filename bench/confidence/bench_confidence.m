## bench_confidence (build)
## The benchmarks of how sure the data are (inst/confidence), one after another, each with the
## build folder alone: bench_exact (exact edge posteriors and the exact best DAG), bench_mcmc
## (edge posteriors by order MCMC against the exact ones) and bench_boot (bootstrap strengths
## and cross-validation). Each also runs by itself, with its own optional arguments (see its
## first lines). tools/bench runs this entry.
function bench_confidence (build)
  for b = {@bench_exact, @bench_mcmc, @bench_boot}
    printf ("-- %s\n", func2str (b{1}));
    b{1} (build);
    printf ("\n");
  endfor
endfunction
