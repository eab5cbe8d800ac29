## [q, pr, paFirst] = dagk.network_columns (caller, names, arity, dag)
## Every node's number of parent configurations at once, after the package's one cap on a
## table's size (dagk.table_columns: the first node whose table would pass it is refused in
## caller's name, named). q(i) = prod (arity(parents of i)); pr lists the parents node by node
## (each node's in increasing order), those of node i at pr(paFirst(i):paFirst(i + 1) - 1).
## The work follows the edges, not the nodes times their parents' tables.
function [q, pr, paFirst] = network_columns (caller, names, arity, dag)
  n = numel (arity);
  [pr, pc] = find (dag);
  pr = pr(:)';
  np = accumarray (pc(:), 1, [n 1])';
  paFirst = cumsum ([1, np]);
  q = ones (1, n);
  for k = 1:max ([np, 0])
    at = find (np >= k);
    q(at) .*= arity(pr(paFirst(at) + k - 1));
  endfor
  ## The cap's own check on the first node past a generous bound, so that its rule stays once:
  ## a table whose entries pass 2^27 passes the cap whatever it is.
  kBound = 2^27;
  big = find (arity .* q > kBound, 1);
  if (! isempty (big))
    dagk.table_columns (caller, names{big}, arity(big), arity(pr(paFirst(big):paFirst(big + 1) - 1)));
  endif
endfunction

%!test
%! dag = logical ([0 0 1; 0 0 1; 0 0 0]);
%! [q, pr, first] = dagk.network_columns ("f", {"a", "b", "c"}, [2 3 4], dag);
%! assert (q, [1 1 6]);
%! assert (pr(first(3):first(4) - 1), [1 2]);
%!error <f: the table of 'c' would hold> dagk.network_columns ("f", {"a", "b", "c"}, [2^14 2^14 2], logical ([0 0 1; 0 0 1; 0 0 0]))
