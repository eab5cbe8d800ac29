## [dag, info] = dagk.exact_best_dag (data, opts)
## The highest-scoring DAG under opts (arity, score, ess, max_parents, blacklist, whitelist,
## verbose), by dynamic programming over subsets (the bestDag plug-in) on the scores of every
## family that exact_families lists. Ties: among the parent sets of a node of equal score, the
## one listed first (the smaller set, then the first in nchoosek order); among the sinks of the
## full set, and then of each smaller set, the lowest-numbered node (dagk.exact_dag runs it on
## the columns in the order of their data keys, so that these are the lowest ranks; learn_dag
## then turns the edges whose two directions score the same to its convention, dagk.orient_ties).
## info: families (the number scored), score (as the programme added it), time (seconds of the
## stages: scores, transforms, sinks).
function [dag, info] = exact_best_dag (data, opts)
  n = columns (data);
  report = dagk.progress_line ("learn_dag", opts.verbose, false);
  clock = tic ();
  [child, parents, masks] = dagk.exact_families ("learn_dag", n, opts);
  scores = familyScores (data, opts.arity, child, parents, opts.score, opts.ess);
  info.families = numel (child);
  info.time.scores = toc (clock);
  dagk.progress_line (report, clock, "exact: scored %d families", numel (child));
  [chosen, info.score, t] = bestDag (n, child, masks, scores, report.on);
  info.time.transforms = t(1);
  info.time.sinks = t(2);
  dag = false (n);
  for i = 1:n
    p = parents(chosen(i), :);
    dag(p(p > 0), i) = true;
  endfor
endfunction

%!test
%! x = [1 2 2 1 2 1 1 2 2 2]';
%! opts = struct ("arity", [2 2 2], "score", "bdeu", "ess", 1, "max_parents", 3,
%!                "blacklist", false (3), "whitelist", false (3), "verbose", false);
%! [dag, info] = dagk.exact_best_dag ([x x x], opts);
%! assert (nnz (dag), 3);
%! assert (info.families, 12);
%! assert (fieldnames (info.time), {"scores"; "transforms"; "sinks"});

## The best DAG of a small problem is the best of every DAG, scored by score_dag.
%!test
%! rand ("seed", 3);
%! a = 1 + (rand (300, 1) < 0.5);
%! b = 1 + (rand (300, 1) < 0.2 + 0.6 * (a == 2));
%! c = 1 + (rand (300, 1) < 0.1 + 0.4 * (a == 2) + 0.4 * (b == 2));
%! data = [c a b];
%! opts = struct ("arity", [2 2 2], "score", "bdeu", "ess", 1, "max_parents", 2,
%!                "blacklist", false (3), "whitelist", false (3), "verbose", false);
%! [dag, info] = dagk.exact_best_dag (data, opts);
%! best = -Inf;
%! for code = 0:2^6 - 1
%!   g = false (3);
%!   g(! eye (3)) = bitget (code, 1:6);
%!   if (isempty (dagk.find_cycle (g)))
%!     best = max (best, score_dag (g, data));
%!   endif
%! endfor
%! assert (score_dag (dag, data), best, 1e-9 * abs (best));
%! assert (info.score, best, 1e-9 * abs (best));
