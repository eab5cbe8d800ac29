## bench_learning (build)
## The benchmarks of learning a structure (inst/learning), one after another, each with the
## build folder alone: bench_learn (hill climbing and tabu search, and score_paths), bench_ges
## (greedy equivalence search against tabu search), bench_ges_defaults (its defaults against
## the former ones, and ties of copied columns) and bench_pc (constraint-based and hybrid
## learning, and the independence tests). Each also runs by itself, with its own optional
## arguments (see its first lines). tools/bench runs this entry.
function bench_learning (build)
  for b = {@bench_learn, @bench_ges, @bench_ges_defaults, @bench_pc}
    printf ("-- %s\n", func2str (b{1}));
    b{1} (build);
    printf ("\n");
  endfor
endfunction
