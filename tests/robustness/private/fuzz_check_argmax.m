## why = fuzz_check_argmax (args, out)
## The masks of subsetTransform's max form: those of the plain sweep (ref_subset_argmax), so that
## each names a set the row's set reaches, holds the row's value, and is the smallest of equals.
function why = fuzz_check_argmax (args, out)
  why = "";
  [x, direction] = deal (args{1}, args{3});
  [y, a] = deal (out{1}, out{2});
  for c = 1:columns (x)
    [wy, wa] = ref_subset_argmax (x(:, c), direction);
    if (! isequal (x(double (a(:, c)) + 1, c), y(:, c)))
      why = sprintf ("column %d: x(arg + 1) differs from y", c);
    elseif (! isequal (a(:, c), wa) || ! isequal (y(:, c), wy))
      why = sprintf ("column %d: masks or maxima differ from the plain sweep", c);
    endif
    if (! isempty (why))
      return;
    endif
  endfor
endfunction
