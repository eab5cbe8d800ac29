## tol = dagk.score_tolerance (score)
## Score differences within tol of a score of this size are rounding, not a change: BDeu and BIC
## score a covered edge the same both ways, and summing the same family scores in another order
## moves the last bits. Every search compares gains and scores with this one tolerance (relative
## 1e-9, and absolute 1e-9 below a score of 1), elementwise over an array of scores.
function tol = score_tolerance (score)
  kRelative = 1e-9;
  tol = kRelative * max (1, abs (score));
endfunction

%!assert (dagk.score_tolerance (0), 1e-9)
%!assert (dagk.score_tolerance ([-2e6, 0.5, 3]), [2e-3, 1e-9, 3e-9], 1e-20)
