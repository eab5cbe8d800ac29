## Greedy hill climbing over DAGs: the result is acyclic, within the parent limit, scored right,
## and no single move improves it.
%!shared examples
%! examples = fullfile (getenv ("DAGK_SOURCE_DIR"), "examples");
%! addpath (examples);

%!function yes = is_acyclic (dag)
%!  ## Repeatedly strip nodes without parents.
%!  left = true (1, rows (dag));
%!  while (any (left))
%!    roots = left & ! any (dag(left, :), 1);
%!    if (! any (roots))
%!      yes = false;
%!      return;
%!    endif
%!    left(roots) = false;
%!  endwhile
%!  yes = true;
%!endfunction

%!function s = total_score (scores, dag)
%!  masks = (2 .^ (0:rows (dag) - 1)) * dag;
%!  s = sum (scores(sub2ind (size (scores), masks + 1, 1:rows (dag))));
%!endfunction

## Random score tables: check the local optimum by trying every move with an independent cycle
## test.
%!test
%! randn ("state", 3);
%! for trial = 1:6
%!   n = 3 + mod (trial, 4);
%!   k = 2;
%!   scores = 5 * randn (2^n, n);
%!   for i = 1:n
%!     scores(logical (bitget (0:2^n - 1, i)) | mask_popcount (0:2^n - 1) > k, i) = -Inf;
%!   endfor
%!   [dag, score, stats] = hill_climb_dag (scores, k);
%!   assert (is_acyclic (dag));
%!   assert (all (sum (dag, 1) <= k));
%!   assert (score, total_score (scores, dag), 1e-9);
%!   assert (stats.trace(end), score);
%!   assert (all (diff (stats.trace) > 0));
%!   for from = 1:n
%!     for to = [1:from-1, from+1:n]
%!       moved = {};
%!       if (dag(from, to))
%!         d = dag; d(from, to) = 0; moved{end+1} = d;
%!         d(to, from) = 1; moved{end+1} = d;
%!       else
%!         d = dag; d(from, to) = 1; moved{end+1} = d;
%!       endif
%!       for m = 1:numel (moved)
%!         d = moved{m};
%!         if (is_acyclic (d) && all (sum (d, 1) <= k))
%!           assert (total_score (scores, d) <= score + 1e-9);
%!         endif
%!       endfor
%!     endfor
%!   endfor
%! endfor

## A table that rewards exactly the chain 1 -> 2 -> 3 -> 4 leads the search to it.
%!test
%! n = 4;
%! scores = -Inf (2^n, n);
%! for i = 1:n
%!   scores(! bitget (0:2^n - 1, i), i) = -10;
%! endfor
%! scores(1, 1) = 0;
%! scores(1 + 1, 2) = 0;
%! scores(1 + 2, 3) = 0;
%! scores(1 + 4, 4) = 0;
%! [dag, score] = hill_climb_dag (scores, 3);
%! assert (dag, diag ([1 1 1], 1));
%! assert (score, 0);

## Starting from the optimum takes no step; the graph met again is not scored twice.
%!test
%! n = 3;
%! scores = zeros (2^n, n);
%! for i = 1:n
%!   scores(logical (bitget (0:2^n - 1, i)), i) = -Inf;
%! endfor
%! scores(1 + 1, 2) = 1;
%! [dag, score, stats] = hill_climb_dag (scores, 2);
%! assert (dag, [0 1 0; 0 0 0; 0 0 0]);
%! assert (score, 1);
%! assert (stats.steps, 1);
%! assert (stats.reused >= 1);
%! [dag2, score2, stats2] = hill_climb_dag (scores, 2, dag);
%! assert (dag2, dag);
%! assert (stats2.steps, 0);

%!test
%! c = compare_graphs ([0 1 0; 0 0 1; 0 0 0], [0 0 0; 1 0 1; 1 0 0]);
%! assert ([c.recovered c.reversed c.missing c.extra c.shd], [1 1 0 1 2]);
