## [child, parents, total] = dagk.parent_sets (allowed, required, k, which, most)
## The parent sets the exact learners and the order sampler weigh: for each node i of `which`,
## in that order, each set of at most k parents that holds all of its required parents
## (required(:, i)) and otherwise only nodes it may have (allowed(:, i)); by size, and the sets of
## one size in the order of nchoosek, the required parents first. child is m x 1, parents m x w
## node numbers padded with 0 (w: k, or less when no node of `which` can have as many). total
## is m; when it is above `most`, nothing is listed (child and parents are []) and the caller
## refuses the call in its own words.
function [child, parents, total] = parent_sets (allowed, required, k, which, most)
  total = 0;
  widest = 0;
  for i = which
    [need, free] = candidates (i, allowed, required);
    sizes = 0:min (k - numel (need), numel (free));
    total += sum (arrayfun (@(s) nchoosek (numel (free), s), sizes));
    widest = max (widest, numel (need) + numel (free));
  endfor
  if (total > most)
    child = [];
    parents = [];
    return;
  endif
  child = zeros (total, 1);
  parents = zeros (total, max (0, min (k, widest)));
  at = 0;
  for i = which
    [need, free] = candidates (i, allowed, required);
    for s = 0:min (k - numel (need), numel (free))
      sets = sets_of (free, s);
      rowsHere = rows (sets);
      block = [repmat(need, rowsHere, 1), sets];
      child(at + (1:rowsHere)) = i;
      parents(at + (1:rowsHere), 1:columns (block)) = block;
      at += rowsHere;
    endfor
  endfor
endfunction

## The parents node i must have and those it may have besides.
function [need, free] = candidates (i, allowed, required)
  need = find (required(:, i))';
  free = setdiff (find (allowed(:, i))', [i, need]);
endfunction

## The s-element subsets of the row vector v, one per row, in nchoosek order (nchoosek itself
## takes a scalar v for a count).
function sets = sets_of (v, s)
  if (s == 0)
    sets = zeros (1, 0);
  elseif (isscalar (v))
    sets = v;
  else
    sets = nchoosek (v, s);
  endif
endfunction

## Every set of 3 nodes with at most 2 parents, in the listed order; a required parent comes
## first in each of its node's sets; a node list in its own order; the limit.
%!test
%! [child, parents, total] = dagk.parent_sets (! eye (3), false (3), 2, 1:3, Inf);
%! assert (child', [1 1 1 1 2 2 2 2 3 3 3 3]);
%! assert (parents, [0 0; 2 0; 3 0; 2 3; 0 0; 1 0; 3 0; 1 3; 0 0; 1 0; 2 0; 1 2]);
%! assert (total, 12);
%! allowed = true (4);
%! allowed(2, 4) = false;
%! required = false (4);
%! required(3, 4) = true;
%! [child, parents] = dagk.parent_sets (allowed, required, 2, [4 1], Inf);
%! assert (child', [4 4 1 1 1 1 1 1 1]);
%! assert (parents(1:2, :), [3 0; 3 1]);
%! assert (parents(3:end, :), [0 0; 2 0; 3 0; 4 0; 2 3; 2 4; 3 4]);
%! [child, parents, total] = dagk.parent_sets (! eye (3), false (3), 2, 1:3, 11);
%! assert (isempty (child) && isempty (parents) && total == 12);
%! [child, parents] = dagk.parent_sets (false (3), false (3), 2, 1:3, Inf);
%! assert (child', 1:3);
%! assert (size (parents), [3 0]);
