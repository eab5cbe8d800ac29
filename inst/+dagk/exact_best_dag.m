## [dag, info] = dagk.exact_best_dag (data, opts)
## The highest-scoring DAG under opts (arity, score, ess, max_parents, blacklist, whitelist,
## verbose), by dynamic programming over subsets (the bestDag plug-in) on the scores of every
## family that exact_families lists. Ties: among the parent sets of a node of equal score, the
## one listed first (the smaller set, then the first in nchoosek order); among the sinks of the
## full set, and then of each smaller set, the lowest-numbered node.
## info: families (the number scored), score (as the programme added it), time (seconds of the
## stages: scores, transforms, sinks).
function [dag, info] = exact_best_dag (data, opts)
  n = columns (data);
  verbose = ! isempty (opts.verbose) && opts.verbose;
  clock = tic ();
  [child, parents, masks] = dagk.exact_families ("learn_dag", n, opts);
  scores = familyScores (data, opts.arity, child, parents, opts.score, opts.ess);
  info.families = numel (child);
  info.time.scores = toc (clock);
  if (verbose)
    printf ("exact: scored %d families (%.2f s)\n", numel (child), info.time.scores);
    fflush (stdout);
  endif
  [chosen, info.score, t] = bestDag (n, child, masks, scores, verbose);
  info.time.transforms = t(1);
  info.time.sinks = t(2);
  dag = false (n);
  for i = 1:n
    p = parents(chosen(i), :);
    dag(p(p > 0), i) = true;
  endfor
endfunction
