## Whatever the five plug-ins are passed, they answer with a right result or refuse with a
## message of their own; a crash would end this process and fail the test.

## A result must be what the plug-in computes for any input it accepts; r is its result, a what
## it was given. The references run on real double inputs; for the others the shape is checked.
## An empty return means the result is right.
%!function why = wrong_result (name, r, a)
%!  why = "";
%!  plain = cellfun (@(x) isa (x, "double") && isreal (x) && ! issparse (x), a);
%!  lsum = @(x, y) max (x, y) + log1p (exp (-abs (x - y)));
%!  switch (name)
%!    case "pairLogSum"
%!      if (! isa (r, "double") || ! isequal (size (r), [rows(a{1}), prod(size (a{1})(2:end))]))
%!        why = "not a double of A's rows and columns";
%!      elseif (all (plain(1:2)))
%!        x = a{1}(:);
%!        y = a{2}(:);
%!        ok = isfinite (x) & isfinite (y);
%!        r = r(:);
%!        if (any (abs (r(ok) - lsum (x(ok), y(ok))) > 1e-13 * max (1, abs (r(ok)))))
%!          why = "differs from log(exp(a) + exp(b))";
%!        endif
%!      endif
%!    case "vectorLogSum"
%!      if (! isa (r, "double") || ! isscalar (r))
%!        why = "not a double scalar";
%!      elseif (plain(1) && all (isfinite (a{1}(:))))
%!        m = max (a{1}(:));
%!        if (abs (r - (m + log (sum (exp (a{1}(:) - m))))) > 1e-12 * max (1, abs (r)))
%!          why = "differs from log(sum(exp(x)))";
%!        endif
%!      endif
%!    case {"forwardOrderSums", "backwardOrderSums"}
%!      alpha = a{1};
%!      if (! isa (r, "double") || ! isequal (size (r), [rows(alpha), 1]))
%!        why = "not a double column of one value per subset";
%!      elseif (plain(1) && all (isfinite (alpha(:))))
%!        ## Over the subsets in increasing mask order: the sum over the orders of S, where
%!        ## the node placed first (forward: after the rest of S; backward: after the nodes
%!        ## outside S) has the term of its predecessor set.
%!        n = columns (alpha);
%!        ref = -Inf (2^n, 1);
%!        ref(1) = 0;
%!        for s = 1:2^n - 1
%!          for i = find (bitget (s, 1:n))
%!            rest = bitset (s, i, 0);
%!            if (strcmp (name, "forwardOrderSums"))
%!              term = ref(rest + 1) + alpha(rest + 1, i);
%!            else
%!              term = ref(rest + 1) + alpha(bitxor (2^n - 1, s) + 1, i);
%!            endif
%!            ref(s + 1) = lsum (ref(s + 1), term);
%!          endfor
%!        endfor
%!        if (any (abs (r - ref) > 1e-12 * max (1, abs (ref))))
%!          why = "differs from the sums over orders";
%!        endif
%!      endif
%!    case "combineOrderSums"
%!      M = rows (a{2});
%!      if (! isa (r, "double") || ! isequal (size (r), [1, M]))
%!        why = "not a double row as long as left";
%!      elseif (all (plain(2:3)) && isreal (a{1}))
%!        node = fix (double (a{1}(1)));
%!        sz = 2^floor (log (M) / log (2));
%!        bit = 2^node;
%!        ref = zeros (1, M);
%!        for i = 0:sz - 1
%!          if (bitand (i, bit))
%!            ref(i + 1) = -Inf;
%!          else
%!            ref(i + 1) = a{2}(i + 1) + a{3}(sz - i - bit);
%!          endif
%!        endfor
%!        if (! isequaln (r, ref))
%!          why = "differs from left(U) + right(the rest)";
%!        endif
%!      endif
%!  endswitch
%!endfunction

%!test
%! values = {[], zeros(0, 3), 1, -1, NaN, Inf, -Inf, 2^31, 1e300, [1 2 3], zeros(4, 2), ...
%!           zeros(4, 1), zeros(3, 1), "ab", true(4, 2), int8([1 2]), uint64(7), single([1; 2]), ...
%!           complex([1; 2; 3; 4], 1), sparse([1; 0; 0; 1]), {1, 2}, struct("a", 1), @sin, ...
%!           zeros(2, 2, 2), zeros(1, 31), zeros(2^16, 16)(1:4, 1:2), [0 2; -1 3; 1 0; 4 -2], ...
%!           [0; 1; 2; 3]};
%! calls = {};
%! for i = 1:numel (values)
%!   for j = [0, 1:numel(values)]
%!     args = {values{i}};
%!     if (j > 0)
%!       args{end+1} = values{j};
%!       args{end+1} = values{mod (i + j, numel (values)) + 1};
%!     endif
%!     for k = 1:numel (args)
%!       calls{end+1} = args(1:k);
%!     endfor
%!   endfor
%! endfor
%! problems = check_odd_calls ({"pairLogSum", "vectorLogSum", "forwardOrderSums", "backwardOrderSums", "combineOrderSums"}, calls, @wrong_result);
%! assert (isempty (problems), strjoin (problems, "\n"));
