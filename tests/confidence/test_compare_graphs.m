## compare_graphs against a pair-by-pair count written out with loops, on random graphs and on
## equivalence classes.

%!function c = slow_compare (R, L)
%!  n = rows (R);
%!  c = struct ("recovered", 0, "reversed", 0, "undirected", 0, "missing", 0, "extra", 0, "shd", 0);
%!  for i = 1:n
%!    for j = i+1:n
%!      r = [R(i, j), R(j, i)];
%!      l = [L(i, j), L(j, i)];
%!      if (any (r) && isequal (r, l))
%!        c.recovered += 1;
%!      elseif (any (r) && any (l) && xor (r(1), r(2)) && xor (l(1), l(2)))
%!        c.reversed += 1;
%!      elseif (any (r) && any (l))
%!        c.undirected += 1;
%!      elseif (any (r))
%!        c.missing += 1;
%!      elseif (any (l))
%!        c.extra += 1;
%!      endif
%!      c.shd += ! isequal (r, l);
%!    endfor
%!  endfor
%!endfunction

%!function s = ifelse_share (a, b)
%!  if (b == 0)
%!    s = 1;
%!  else
%!    s = a / b;
%!  endif
%!endfunction

## Random partially directed graphs, both ways round.
%!test
%! rand ("state", 4);
%! for trial = 1:30
%!   n = 1 + floor (rand () * 7);
%!   R = rand (n) < 0.3;
%!   L = rand (n) < 0.3;
%!   R(logical (eye (n))) = false;
%!   L(logical (eye (n))) = false;
%!   c = compare_graphs (R, double (L));
%!   want = slow_compare (R, L);
%!   for f = fieldnames (want)'
%!     assert (c.(f{1}), want.(f{1}), f{1});
%!   endfor
%!   assert (c.shd, c.missing + c.extra + c.reversed + c.undirected);
%!   skR = R | R';  skL = L | L';
%!   both = nnz (triu (skR & skL));
%!   assert (c.precision, ifelse_share (both, nnz (triu (skL))), eps);
%!   assert (c.recall, ifelse_share (both, nnz (triu (skR))), eps);
%! endfor

## Classes: DAGs of one class compare as equal, a reversed covered edge is no error, a
## v-structure against a chain is; a learned class (with undirected edges) is taken as it is.
%!test
%! chain = logical ([0 1 0; 0 0 1; 0 0 0]);
%! back = chain';
%! fork = logical ([0 0 0; 1 0 1; 0 0 0]);          # 2 -> 1, 2 -> 3
%! collider = logical ([0 1 0; 0 0 0; 0 1 0]);      # 1 -> 2 <- 3
%! assert (compare_graphs (chain, back).shd, 2);
%! for G = {back, fork}
%!   c = compare_graphs (chain, G{1}, "cpdag", true);
%!   assert ([c.shd, c.recovered, c.precision, c.recall], [0 2 1 1]);
%! endfor
%! c = compare_graphs (chain, collider, "cpdag", true);
%! assert ([c.shd, c.undirected, c.recovered], [2 2 0]);
%! c = compare_graphs (collider, cpdag (chain), "cpdag", true);
%! assert ([c.shd, c.undirected], [2 2]);
%! ## A random DAG and its nodes' order reversed on a covered edge: same class.
%! D = logical ([0 1 1 0; 0 0 1 1; 0 0 0 1; 0 0 0 0]);
%! E = D;  E(1, 2) = false;  E(2, 1) = true;        # 1 -> 2 is covered (1's parents are 2's)
%! assert (compare_graphs (D, E, "cpdag", true).shd, 0);
%! assert (compare_graphs (D, E).shd, 1);

%!error <compare_graphs: reference has a cycle, so it has no class \("cpdag"\): 1 -. 2 -. 3 -. 1> compare_graphs (logical ([0 1 0; 0 0 1; 1 0 0]), false (3), "cpdag", true)
%!error <cpdag must be true or false> compare_graphs (false (2), false (2), "cpdag", "yes")
