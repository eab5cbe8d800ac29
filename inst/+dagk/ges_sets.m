## [S, Sx] = dagk.ges_sets (S, n)
## The set argument of dagk.ges_valid and dagk.ges_apply as 1 x n masks: a list of node numbers
## or a mask, and for a turn an optional second half, the set Sx (empty when S has n entries).
function [S, Sx] = ges_sets (S, n)
  if (! islogical (S))
    mask = false (1, n);
    mask(S) = true;
    S = mask;
  endif
  S = reshape (S, 1, []);
  if (numel (S) == 2 * n)
    Sx = S(n + 1:end);
    S = S(1:n);
  else
    Sx = false (1, n);
  endif
endfunction

%!test
%! ## Every subset of four nodes, as a list in any order and as a mask, gives the same mask.
%! for code = 0:15
%!   want = logical (bitget (code, 1:4));
%!   list = find (want);
%!   assert (dagk.ges_sets (list, 4), want);
%!   assert (dagk.ges_sets (fliplr (list), 4), want);
%!   [S, Sx] = dagk.ges_sets (want', 4);
%!   assert (S, want);
%!   assert (Sx, false (1, 4));
%! endfor
%!test
%! ## A 1 x 2n mask splits into Sy and Sx; a list never does, whatever its length.
%! [S, Sx] = dagk.ges_sets (logical ([1 0 0 0 1 1]), 3);
%! assert (S, logical ([1 0 0]));
%! assert (Sx, logical ([0 1 1]));
%! [S, Sx] = dagk.ges_sets ([1 2 3 1 2 3], 3);
%! assert (S, true (1, 3));
%! assert (Sx, false (1, 3));
%! [S, Sx] = dagk.ges_sets ([], 3);
%! assert (S, false (1, 3));
%! assert (Sx, false (1, 3));
