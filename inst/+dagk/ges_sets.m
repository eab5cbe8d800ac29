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
