## Every array plug-in, given any mix of odd arguments, returns or fails with a message; the
## process survives (a sanitizer build also catches any read or write out of range).

%!test
%! T.CPT = sparse ((1:6)'); T.sizes = [2 3];
%! odd = {[], {}, struct(), "abc", sparse([1 0 2]), int8(5), uint64(7), NaN, Inf, -Inf, -1, 0, ...
%!        1e300, single(2.5), true, @sin, complex(1, 2), zeros(0, 3), ones(3, 3), {[], 2}, ...
%!        T, [2 3], 1:7, struct("CPT", 5, "sizes", [2 3]), struct("CPT", sparse(1), "sizes", [])};
%! plugins = {@logGammaFn, @tupleToLinear, @valueTally, @evidenceSlice};
%! calls = 0;
%! for p = 1:numel (plugins)
%!   f = plugins{p};
%!   for i = 1:numel (odd)
%!     try, f (odd{i}); catch, end
%!     for j = 1:numel (odd)
%!       try, f (odd{i}, odd{j}); catch, end
%!       for k = [1 4 12 21 22 23]
%!         try, f (odd{i}, odd{j}, odd{k}); catch, end
%!         calls += 1;
%!       endfor
%!     endfor
%!   endfor
%!   try, f (); catch, end
%! endfor
%! assert (calls, 4 * numel (odd)^2 * 6);

%!test
%! ## Evidence with odd observed values over a real table.
%! T.CPT = sparse ((1:6)'); T.sizes = [2 3];
%! for v = {NaN, Inf, -Inf, -5, 0, 1e300, "b", true, int8(2), single(1.5), sparse(2), [2 1]}
%!   e = cell (1, 2); e{2} = v{1};
%!   r = evidenceSlice (T, [1 2], e);
%!   assert (issparse (r));
%!   assert (size (r), [2 1]);
%! endfor
