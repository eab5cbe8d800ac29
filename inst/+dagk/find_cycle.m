## [cycle, order, text] = dagk.find_cycle (g, names)
## The package's one acyclicity check. cycle is a directed cycle of the graph g (n x n, g(i, j)
## nonzero for i -> j) as a list of nodes, the first repeated at the end, or [] when g is
## acyclic; order is then a topological order of the nodes (parents first; [] with a cycle).
## text is the cycle as messages show it, "1 -> 2 -> 1", or with the nodes' names when the cell
## names is given, "a -> b -> a" ("" when g is acyclic).
##
## Kahn's rule on lists of children: one pass over the edges after one find over g, so the cost
## is that of reading g and not n times it (the search for the smallest ready node scans a
## logical row in windows that double, so that it costs the distance to the node it finds); a
## graph whose edges all go to later nodes is in order as it stands. A node that Kahn's rule
## never frees has a parent among the nodes never freed, so walking from one of them to such a
## parent must come back to a node already seen; the walk runs against the edges and is
## reversed at the end.
function [cycle, order, text] = find_cycle (g, names)
  n = rows (g);
  [from, to] = find (g);
  from = from(:);
  to = to(:);
  if (all (from < to))
    ## Every edge goes to a later node: the nodes in their own order are the smallest first.
    cycle = [];
    order = 1:n;
    text = "";
    return;
  endif
  ## Children of node v: kids(first(v) : first(v + 1) - 1); find lists edges by column (to).
  [fromSorted, byFrom] = sort (from);
  kids = to(byFrom);
  first = cumsum ([1; accumarray(fromSorted, 1, [n 1])]);
  indeg = accumarray (to, 1, [n 1]);
  ## The smallest-numbered node whose parents are all placed goes next, so that the order is
  ## the same on every run and the one sample_bn has always drawn in.  lo bounds the smallest
  ## ready node from below: it only moves back when a newly freed node is smaller.
  queue = zeros (1, n);
  ready = indeg' == 0;
  tail = 0;
  lo = 1;
  while (true)
    ## The smallest ready node at lo or after, looked for in windows that double from lo: a
    ## search costs the distance to it, not the nodes after lo.
    w = 64;
    at = find (ready(lo:min (n, lo + w - 1)), 1);
    while (isempty (at) && lo + w - 1 < n)
      at = find (ready(lo + w:min (n, lo + 2 * w - 1)), 1) + w;
      w *= 2;
    endwhile
    if (isempty (at))
      break;
    endif
    v = lo + at - 1;
    ready(v) = false;
    tail += 1;
    queue(tail) = v;
    lo = v;
    c = kids(first(v):first(v + 1) - 1);
    if (! isempty (c))
      indeg(c) -= 1;
      free = c(indeg(c) == 0);
      if (! isempty (free))
        ready(free) = true;
        lo = min (lo, min (free));
      endif
    endif
  endwhile
  if (tail == n)
    cycle = [];
    order = queue;
    text = "";
    return;
  endif
  order = [];
  left = true (1, n);
  left(queue(1:tail)) = false;
  ## Parents of node v among the edges, by column: find's own order.
  parentFirst = cumsum ([1; accumarray(to, 1, [n 1])]);
  v = find (left, 1);
  seen = zeros (1, n);
  walk = zeros (1, 0);
  while (seen(v) == 0)
    walk(end+1) = v;
    seen(v) = numel (walk);
    p = from(parentFirst(v):parentFirst(v + 1) - 1);
    v = p(find (left(p), 1));
  endwhile
  cycle = fliplr ([walk(seen(v):end), v]);
  if (nargin < 2)
    names = arrayfun (@(v) sprintf ("%d", v), 1:n, "uniformoutput", false);
  endif
  text = strjoin (names(cycle), " -> ");
endfunction

%!assert (dagk.find_cycle (false (3)), [])
%!assert (dagk.find_cycle (logical ([0 1 0; 0 0 1; 1 0 0])), [1 2 3 1])
%!assert (dagk.find_cycle (logical ([0 0; 0 1])), [2 2])
%!test
%! g = logical ([0 1 0; 0 0 1; 1 0 0]);
%! [~, ~, text] = dagk.find_cycle (g);
%! assert (text, "1 -> 2 -> 3 -> 1");
%! [~, ~, text] = dagk.find_cycle (g, {"a", "b", "c"});
%! assert (text, "a -> b -> c -> a");
%! [~, ~, text] = dagk.find_cycle (false (2), {"a", "b"});
%! assert (text, "");
%!test
%! [c, order] = dagk.find_cycle (logical ([0 0 1; 1 0 0; 0 0 0]));
%! assert (c, []);
%! assert (order, [2 1 3]);
%!test
%! ## A cycle downstream of a chain, and the walk through nodes that only lead to it.
%! g = false (6);
%! g(1, 2) = g(2, 3) = g(3, 4) = g(4, 5) = g(5, 3) = g(5, 6) = true;
%! [c, order] = dagk.find_cycle (g);
%! assert (order, []);
%! assert (c(1), c(end));
%! assert (sort (c(1:end-1)), [3 4 5]);
%! assert (all (g(sub2ind ([6 6], c(1:end-1), c(2:end)))));
%!test
%! ## A chain in reverse node order takes one pass: four times the nodes take about four times
%! ## as long (a check that grew as n^2 would take sixteen). The best of two runs and a floor
%! ## keep a busy machine's noise out; the ratio is all that is asked, so a slow machine passes
%! ## as well. Under the sanitizers, whose allocator makes Octave's own work grow faster than
%! ## linear, only the answer is checked.
%! kMostRatio = 8;
%! kFloor = 0.05;
%! chain = @(n) sparse (2:n, 1:n-1, true, n, n);
%! t = zeros (1, 2);
%! sizes = [2500 1e4];
%! timed = isempty (getenv ("DAGK_SANITIZE"));
%! for s = 1:2
%!   g = chain (sizes(s));
%!   t(s) = Inf;
%!   for run = 1:1 + timed
%!     t0 = tic ();
%!     [c, order] = dagk.find_cycle (g);
%!     t(s) = min (t(s), toc (t0));
%!   endfor
%!   assert (c, []);
%!   assert (order, sizes(s):-1:1);
%! endfor
%! assert (! timed || t(2) < kMostRatio * max (t(1), kFloor), "%.3f s at %d nodes, %.3f s at %d", ...
%!         t(1), sizes(1), t(2), sizes(2));
