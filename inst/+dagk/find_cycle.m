## cycle = dagk.find_cycle (g)
## A directed cycle of the graph g (n x n, g(i, j) true for i -> j) as a list of nodes, the
## first repeated at the end, or [] when g is acyclic.
##
## Kahn's rule removes nodes without parents until none is left; every node that remains has a
## parent among those that remain, so walking from one of them to a remaining parent must come
## back to a node already seen. The walk runs against the edges and is reversed at the end.
function cycle = find_cycle (g)
  g = logical (g);
  n = rows (g);
  indeg = sum (g, 1);
  left = true (1, n);
  ready = find (indeg == 0);
  while (! isempty (ready))
    v = ready(end);
    ready(end) = [];
    left(v) = false;
    kids = find (g(v, :));
    indeg(kids) -= 1;
    ready = [ready, kids(indeg(kids) == 0)];
  endwhile
  if (! any (left))
    cycle = [];
    return;
  endif
  v = find (left, 1);
  seen = zeros (1, n);
  walk = [];
  while (seen(v) == 0)
    walk(end+1) = v;
    seen(v) = numel (walk);
    v = find (g(:, v)' & left, 1);
  endwhile
  cycle = fliplr ([walk(seen(v):end), v]);
endfunction
