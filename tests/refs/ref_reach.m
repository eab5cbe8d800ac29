## R = ref_reach (A)
## R(i, j) is true when a path of one or more edges leads from node i to node j, where only
## entries of A equal to 1 are edges; by repeated squaring of the boolean matrix.
function R = ref_reach (A)
  R = (A == 1);
  do
    before = R;
    R = R | (double (R) * double (R) > 0);
  until (isequal (R, before))
endfunction
