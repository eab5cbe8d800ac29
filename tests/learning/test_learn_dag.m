## learn_dag: the delta-score search against a naive hill climber that rescores every neighbour
## with score_dag, the constraints, the stages of tabu search and restarts, and the refusals.

## Records of a 6-node network with strong, mixed effects (arities 2 to 3).
%!function data = sample_six (N, seed)
%!  rand ("state", seed);
%!  u = rand (N, 6);
%!  a = 1 + (u(:, 1) < 0.4);
%!  b = 1 + (u(:, 2) < 0.15 + 0.7 * (a == 2)) + (u(:, 2) < 0.05);
%!  c = 1 + (u(:, 3) < 0.2 + 0.6 * (b >= 2));
%!  d = 1 + (u(:, 4) < 0.1 + 0.4 * (a == 2) + 0.4 * (c == 2));
%!  e = 1 + (u(:, 5) < 0.5);
%!  f = 1 + (u(:, 6) < 0.05 + 0.6 * (d == 2) + 0.3 * (e == 2));
%!  data = [a b c d e f];
%!endfunction

## The slow, obvious hill climber: every allowed neighbour scored from scratch, the best taken.
%!function [g, s] = naive_climb (data, score, maxParents, g)
%!  n = columns (data);
%!  s = score_dag (g, data, "score", score);
%!  while (true)
%!    bestScore = s + 1e-9 * abs (s);
%!    best = [];
%!    for i = 1:n
%!      for j = [1:i-1, i+1:n]
%!        cands = {};
%!        if (g(i, j))
%!          h = g;  h(i, j) = false;  cands{end+1} = h;
%!          h(j, i) = true;  cands{end+1} = h;
%!        elseif (! g(j, i))
%!          h = g;  h(i, j) = true;  cands{end+1} = h;
%!        endif
%!        for c = 1:numel (cands)
%!          h = cands{c};
%!          if (any (sum (h, 1) > maxParents) || ! acyclic (h))
%!            continue;
%!          endif
%!          t = score_dag (h, data, "score", score);
%!          if (t > bestScore)
%!            bestScore = t;  best = h;
%!          endif
%!        endfor
%!      endfor
%!    endfor
%!    if (isempty (best))
%!      return;
%!    endif
%!    g = best;  s = bestScore;
%!  endwhile
%!endfunction

%!function ok = acyclic (g)
%!  ok = true;
%!  r = g;
%!  for k = 1:rows (g)
%!    r = r | (double (r) * double (g)) > 0;
%!  endfor
%!  ok = ! any (diag (r));
%!endfunction

## K2 is not score equivalent, so ties between moves are rare and both climbers must end on the
## same graph; for every score the result is a local optimum that score_dag agrees with.
%!test
%! data = sample_six (3000, 1);
%! [dag, info] = learn_dag (data, "score", "k2", "max_parents", 2);
%! [want, s] = naive_climb (data, "k2", 2, false (6));
%! assert (dag, want);
%! assert (info.score, s, 1e-9 * abs (s));
%!test
%! data = sample_six (2000, 2);
%! for score = {"bdeu", "bic", "k2"}
%!   for maxParents = [1 3]
%!     [dag, info] = learn_dag (data, "score", score{1}, "max_parents", maxParents);
%!     [s, perNode] = score_dag (dag, data, "score", score{1});
%!     assert (info.score, s, 1e-9 * abs (s));
%!     assert (info.node_scores, perNode, 1e-9 * abs (s));
%!     assert (all (sum (dag, 1) <= maxParents));
%!     [g, t] = naive_climb (data, score{1}, maxParents, dag);   # no move improves it
%!     assert (t, s, 1e-9 * abs (s));
%!   endfor
%! endfor

## With the columns against the network's order, greedy moves stop in a local optimum below the
## true graph; tabu search with its defaults gets past it to the best DAG, and a search started
## at the true graph ends no lower than it. In the network's order greedy moves find the best.
%!test
%! back = 6:-1:1;
%! data = sample_six (5000, 3)(:, back);
%! truth = false (6);
%! truth(1, 2) = truth(2, 3) = truth(1, 4) = truth(3, 4) = truth(4, 6) = truth(5, 6) = true;
%! truth = truth(back, back);
%! [~, plain] = learn_dag (data);
%! [~, tabu] = learn_dag (data, "method", "tabu");
%! [~, exact] = learn_dag (data, "method", "exact");
%! [~, fromTruth] = learn_dag (data, "start", truth);
%! assert (tabu.score > plain.score + 10);
%! assert (tabu.score, exact.score, 1e-9 * abs (exact.score));
%! [~, inOrder] = learn_dag (data(:, back));
%! assert (inOrder.score, exact.score, 1e-9 * abs (exact.score));
%! assert (fromTruth.score >= score_dag (truth, data));

## Blacklisted edges never appear, whitelisted edges always do (even against the data), the
## start graph is the first graph of the search and its edges stay unless a move removes them.
%!test
%! data = sample_six (2000, 4);
%! black = false (6);  black(1, 2) = black(2, 1) = black(4, 6) = true;
%! white = false (6);  white(5, 1) = white(3, 5) = true;
%! [dag, info] = learn_dag (data, "blacklist", black, "whitelist", white);
%! assert (! any (dag(black)));
%! assert (all (dag(white)));
%! assert (info.score, score_dag (dag, data), 1e-9 * abs (info.score));
%! truth = learn_dag (data);
%! [dag, info] = learn_dag (data, "start", truth);
%! assert (dag, truth);
%! assert (info.moves, 0);
%! assert (rows (info.move_list), 0);

## Tabu search and restarts never end below plain hill climbing from the same start; the same
## seed gives the same result, and the caller's random state is untouched.
%!test
%! data = sample_six (300, 5);
%! [~, plain] = learn_dag (data, "max_parents", 2);
%! [~, tabu] = learn_dag (data, "max_parents", 2, "method", "tabu");
%! assert (tabu.score >= plain.score - 1e-9 * abs (plain.score));
%! rand ("state", 42);
%! before = rand ("state");
%! [d1, r1] = learn_dag (data, "max_parents", 2, "restarts", 4, "seed", 7);
%! assert (rand ("state"), before);
%! [d2, r2] = learn_dag (data, "max_parents", 2, "restarts", 4, "seed", 7);
%! assert (d1, d2);
%! assert (r1.restart_scores, r2.restart_scores);
%! assert (numel (r1.restart_scores), 4);
%! assert (r1.score >= plain.score - 1e-9 * abs (plain.score));
%! assert (r1.score, score_dag (d1, data), 1e-9 * abs (r1.score));

## Info counts what was done; verbose prints one line per stage, and false prints nothing.
%!test
%! data = sample_six (500, 6);
%! out = evalc ("[dag, info] = learn_dag (data, 'verbose', true, 'restarts', 1);");
%! lines = strsplit (strtrim (out), "\n");
%! assert (numel (lines), 4);
%! assert (all (strncmp (lines, "learn_dag: ", 11)));
%! assert (! isempty (regexp (lines{3}, "hill-climb: \\d+ moves, \\d+ families scored")));
%! assert (info.moves, rows (info.move_list));
%! assert (info.families_scored > 0);
%! assert (all (isfield (info.time, {"check", "start", "search", "restarts", "total"})));
%! assert (evalc ("learn_dag (data, 'verbose', false);"), "");
%! assert (evalc ("learn_dag (data);"), "");

## Edge cases: one variable, one record, a variable that never varies, max_parents 0.
%!assert (learn_dag ([1; 2; 1]), false)
%!assert (learn_dag ([1 2 1]), false (3))
%!assert (learn_dag ([1 1; 2 1; 1 1; 2 1]), false (2))
%!assert (learn_dag (sample_six (500, 1), "max_parents", 0), false (6))

## "exact" gives the exact learner's graph, scored as score_dag scores it, no worse than climbing.
%!test
%! data = sample_six (300, 7);
%! [dag, info] = learn_dag (data, "method", "exact", "max_parents", 2);
%! assert (info.score, score_dag (dag, data), 1e-9 * abs (info.score));
%! [~, climbed] = learn_dag (data, "max_parents", 2);
%! assert (info.score >= climbed.score - 1e-9 * abs (info.score));

## Refusals name what is wrong.
%!error <learn_dag: data\(2,1\) is 3, outside 1..2 \(the arity of column 1\)> learn_dag ([1 1; 3 2], "arity", [2 2])
%!error <learn_dag: data\(1,2\) is 1.5, a fraction> learn_dag ([1 1.5; 2 2])
%!error <learn_dag: data\(2,2\) is NaN> learn_dag ([1 1; 2 NaN])
%!error <learn_dag: data\(1,1\) is 0> learn_dag ([0 1; 2 2])
%!error <learn_dag: arity has 3 elements; data has 2 columns> learn_dag ([1 1; 2 2], "arity", [2 2 2])
%!error <learn_dag: the edge 1 -. 2 is both required \(whitelist\) and forbidden \(blacklist\)> learn_dag ([1 1; 2 2], "whitelist", [0 1; 0 0], "blacklist", [0 1; 0 0])
%!error <learn_dag: the whitelist has a cycle: 1 -. 2 -. 3 -. 1> learn_dag ([1 1 1; 2 2 2], "whitelist", [0 1 0; 0 0 1; 1 0 0])
%!error <learn_dag: the whitelist gives node 3 2 parents; max_parents is 1> learn_dag ([1 1 1; 2 2 2], "whitelist", [0 0 1; 0 0 1; 0 0 0], "max_parents", 1)
%!error <learn_dag: option "maxparents" does not exist> learn_dag ([1 1; 2 2], "maxparents", 2)
%!error <learn_dag: the start graph has a cycle: 1 -. 2 -. 1> learn_dag ([1 1; 2 2], "start", [0 1; 1 0])
%!error <learn_dag: the start graph has the edge 1 -. 2, which the blacklist forbids> learn_dag ([1 1; 2 2], "start", [0 1; 0 0], "blacklist", [0 1; 0 0])
%!error <learn_dag: whitelist must be a 2 x 2 logical matrix> learn_dag ([1 1; 2 2], "whitelist", true (3))
%!error <learn_dag: method must be "hill-climb", "tabu", "exact", "ges" or "hybrid"> learn_dag ([1 1; 2 2], "method", "anneal")
%!error <learn_dag: score must be "bdeu", "k2" or "bic"> learn_dag ([1 1; 2 2], "score", "aic")
%!error <learn_dag: max_parents must be a whole number of at least 0, or Inf> learn_dag ([1 1; 2 2], "max_parents", -1)
%!error <learn_dag: ess must be a positive finite number> learn_dag ([1 1; 2 2], "ess", 0)
%!error <learn_dag: options come in name, value pairs> learn_dag ([1 1; 2 2], "score")
%!error <learn_dag: data has 0 records> learn_dag (zeros (0, 3))
%!error <learn_dag: data must be a full, real numeric matrix> learn_dag ({1, 2})
%!error <learn_dag: data must be a full, real numeric matrix> learn_dag (complex ([1 2], [0 1]))
