## averaged_network: on random strengths, an acyclic graph whose every edge passes the threshold
## in its majority direction, and whose every dropped edge is the weakest of a cycle it would
## close; the estimated threshold against the L1 distance minimised by brute force.

## Random strengths and directions of n nodes as boot_strength gives them, from R random
## graphs of a given density (cycles among the majority directions are then common).
%!function [s, d] = random_strengths (n, R, density, seed)
%!  rand ("state", seed);
%!  found = zeros (n);
%!  for r = 1:R
%!    found += (rand (n) < density) & ! eye (n);
%!  endfor
%!  either = found + found';
%!  s = either / (2 * R);
%!  d = zeros (n);
%!  d(either > 0) = found(either > 0) ./ either(either > 0);
%!endfunction

## True when b reaches a in g.
%!function r = reaches (g, b, a)
%!  seen = false (1, rows (g));
%!  todo = b;
%!  while (! isempty (todo))
%!    v = todo(end);  todo(end) = [];
%!    if (v == a)
%!      r = true;
%!      return;
%!    endif
%!    kids = find (g(v, :) & ! seen);
%!    seen(kids) = true;
%!    todo = [todo, kids];
%!  endwhile
%!  r = false;
%!endfunction

%!test
%! for trial = 1:20
%!   n = 3 + mod (trial, 8);
%!   [s, d] = random_strengths (n, 7, 0.3, trial);
%!   t = 0.1 + 0.05 * mod (trial, 5);
%!   g = averaged_network (s, d, "threshold", t);
%!   assert (isempty (dagk.find_cycle (g)));
%!   assert (! any (g(:) & g'(:)));
%!   assert (all (s(g) >= t));
%!   assert (all (d(g) >= d'(g)));
%!   ## Every pair that passes but is missing would close a cycle of edges at least as strong.
%!   [a, b] = find (triu (s >= t & s > 0, 1) & ! (g | g'));
%!   for e = 1:numel (a)
%!     u = a(e);  v = b(e);
%!     if (d(v, u) > d(u, v))
%!       [u, v] = deal (v, u);
%!     endif
%!     stronger = g & (s > s(u, v) | (s == s(u, v) & d >= d(u, v)));
%!     assert (reaches (stronger, v, u), sprintf ("trial %d: %d -> %d dropped without a cycle", trial, u, v));
%!   endfor
%! endfor

## The estimate: the threshold whose quantile level lies nearest the empirical distribution
## function in L1 distance, found by scanning the levels on a fine grid.
%!test
%! for trial = 1:10
%!   n = 6 + trial;
%!   [s, d] = random_strengths (n, 4 + trial, 0.1 + 0.04 * trial, 100 + trial);
%!   [g, t] = averaged_network (s, d);
%!   x = (0.5:1e5) / 1e5;
%!   v = s(triu (true (n), 1));
%!   F = mean (v <= x, 1);
%!   levels = unique ([0; mean(v <= 0); arrayfun(@(z) mean (v <= z), unique (v))]);
%!   dist = mean (abs (F - levels), 2);
%!   p = levels(find (dist <= min (dist) + 1e-9, 1));
%!   q = min (v(arrayfun (@(z) mean (v <= z), v) >= p));
%!   expect = min ([v(v > q); 1]);
%!   assert (t == expect, sprintf ("trial %d: %g, not %g", trial, t, expect));
%!   assert (g, averaged_network (s, d, "threshold", t));
%! endfor

## Strengths from a bootstrap run go straight in; an empty or one-node graph needs no edges.
%!test
%! [g, t] = averaged_network (0, 0);
%! assert ({g, t}, {false, 1});
%! [g, t] = averaged_network (zeros (0), zeros (0));
%! assert (size (g), [0 0]);
%! g = averaged_network (sparse ([0 1; 1 0]), [0 1; 0 0]);
%! assert (g, logical ([0 1; 0 0]));
%! g = averaged_network (logical ([0 1; 1 0]), logical ([0 0; 1 0]));
%! assert (g, logical ([0 0; 1 0]));
