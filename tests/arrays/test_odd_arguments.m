## A result must be what the plug-in computes for any input it accepts; r is its result, args
## what it was given. An empty return means the result is right.
%!function why = wrong_result (name, r, args)
%!  why = "";
%!  switch (name)
%!    case "logGammaFn"
%!      if (! isa (r, "double") || ! isequal (size (r), size (args{1})))
%!        why = "not a double of the size of n";
%!      elseif (numel (args) == 1 && isreal (args{1}))
%!        x = double (args{1});
%!        ok = x > 0 & x < 1e300;
%!        if (any (abs (r(ok) - gammaln (x(ok))) > 1e-13 * max (1, abs (gammaln (x(ok))))))
%!          why = "differs from gammaln";
%!        endif
%!      endif
%!    case "tupleToLinear"
%!      if (! isa (r, "double") || ! (isempty (r) || columns (r) == 1))
%!        why = "not a double column";
%!      endif
%!    case "valueTally"
%!      x = double (real (args{1}(:)));      # a complex array is read by its real part
%!      if (! isa (r, "double") || rows (r) != 1)
%!        why = "not a double row";
%!      elseif (! isequal (r, arrayfun (@(v) sum (fix (x) == v), 1:numel (r))) || sum (r) != numel (x))
%!        why = "not the counts of the values";
%!      endif
%!    case "evidenceSlice"
%!      if (! issparse (r) || columns (r) != 1)
%!        why = "not a sparse column";
%!      endif
%!  endswitch
%!endfunction

## Every array plug-in, given any mix of odd arguments, answers with a right result or refuses
## with a message of its own; the process survives (a sanitizer build also catches any read or
## write out of range), and the same call answers the same way a second time.
%!test
%! T.CPT = sparse ((1:6)'); T.sizes = [2 3];
%! odd = {[], {}, struct(), "abc", sparse([1 0 2]), int8(5), uint64(7), NaN, Inf, -Inf, -1, 0, ...
%!        1e300, single(2.5), true, @sin, complex(1, 2), zeros(0, 3), ones(3, 3), {[], 2}, ...
%!        T, [2 3], 1:7, struct("CPT", 5, "sizes", [2 3]), struct("CPT", sparse(1), "sizes", [])};
%! calls = {{}};
%! for i = 1:numel (odd)
%!   calls{end+1} = odd(i);
%!   for j = 1:numel (odd)
%!     calls{end+1} = odd([i j]);
%!     for k = [1 2 4 12 20 21 22 23]
%!       calls{end+1} = odd([i j k]);
%!     endfor
%!   endfor
%! endfor
%! problems = check_odd_calls ({"logGammaFn", "tupleToLinear", "valueTally", "evidenceSlice"}, calls, @wrong_result);
%! assert (isempty (problems), strjoin (problems, "\n"));

%!test
%! ## Evidence with odd observed values over a real table.
%! T.CPT = sparse ((1:6)'); T.sizes = [2 3];
%! for v = {NaN, Inf, -Inf, -5, 0, 1e300, "b", true, int8(2), single(1.5), sparse(2), [2 1]}
%!   e = cell (1, 2); e{2} = v{1};
%!   r = evidenceSlice (T, [1 2], e);
%!   assert (issparse (r));
%!   assert (size (r), [2 1]);
%! endfor
