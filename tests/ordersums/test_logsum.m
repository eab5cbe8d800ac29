## pairLogSum and vectorLogSum: the log-space rule bit for bit, against the rule written out in
## Octave (same exp and log), and the refusals.

%!function y = ruleRef (base, addend)
%!  ## The rule on arrays: -Inf base gives the addend; a difference above 100 gives the addend;
%!  ## otherwise base + log (exp (d) + 1).
%!  y = addend;
%!  d = addend - base;
%!  use = ! (base == -Inf) & ! (d > 100);
%!  y(use) = base(use) + log (exp (d(use)) + 1);
%!endfunction

%!function s = foldRef (x)
%!  s = x(1);
%!  for i = 2:numel (x)
%!    s = ruleRef (x(i), s);
%!  endfor
%!endfunction

%!test
%! ## The operand order and the fold order show in the last bit.
%! cases = {pairLogSum(1, 2), 2.3132616875182226;
%!          pairLogSum(2, 1), 2.313261687518223;
%!          vectorLogSum([1 2 3]), 3.4076059644443806;
%!          vectorLogSum([3 2 1]), 3.40760596444438;
%!          pairLogSum(0, 0), 0.6931471805599453};
%! for k = 1:rows (cases)
%!   assert (cases{k,1} == cases{k,2});
%!   assert (num2hex (cases{k,1}), num2hex (cases{k,2}));
%! endfor
%! assert (! strcmp (num2hex (pairLogSum (1, 2)), num2hex (pairLogSum (2, 1))));

%!test
%! ## base, addend, sum
%! cases = [-Inf 5 5; 5 -Inf 5; 0 100 100; 0 100.5 100.5; Inf 3 Inf; 3 Inf Inf;
%!          Inf -Inf Inf; -Inf Inf Inf; -Inf -Inf -Inf; Inf Inf NaN; NaN 1 NaN; 1 NaN NaN;
%!          -Inf NaN NaN];
%! assert (pairLogSum (cases(:,1), cases(:,2)), cases(:,3));

%!test
%! ## x, sum
%! cases = {7, 7; NaN, NaN; Inf, Inf; -Inf, -Inf; [200 0], 200; [0 200], 200;
%!          [-Inf -Inf], -Inf; [1 -Inf], 1; [-Inf 1], 1; [1 NaN 2], NaN; [Inf Inf], NaN};
%! for k = 1:rows (cases)
%!   assert (vectorLogSum (cases{k,1}), cases{k,2});
%! endfor

%!test
%! ## Seeded random arrays, with zeros (-Inf), huge gaps and NaN, bit for bit against the rule.
%! randn ("seed", 11); rand ("seed", 12);
%! for trial = 1:20
%!   a = 30 * randn (37, 5);  b = 30 * randn (37, 5);
%!   a(rand (size (a)) < 0.1) = -Inf;  b(rand (size (b)) < 0.1) = -Inf;
%!   a(rand (size (a)) < 0.02) = NaN;
%!   far = rand (size (b)) < 0.05;
%!   b(far) = a(far) + 150;
%!   y = pairLogSum (a, b);
%!   assert (isequaln (y, ruleRef (a, b)));
%!   assert (size (y), size (a));
%!   x = a(isfinite (a))';
%!   assert (num2hex (vectorLogSum (x)), num2hex (foldRef (x)));
%!   assert (num2hex (vectorLogSum (reshape (b(isfinite (b)), 1, []))), num2hex (foldRef (b(isfinite (b)))));
%! endfor

%!test
%! ## Above the size where threads share the work: still the same bits.
%! randn ("seed", 13);
%! a = 20 * randn (3e5, 1);  b = 20 * randn (3e5, 1);
%! assert (isequal (pairLogSum (a, b), ruleRef (a, b)));
%! x = randn (1e5, 1);
%! assert (num2hex (vectorLogSum (x)), num2hex (foldRef (x)));

%!test
%! ## Elements pair in storage order whatever the shapes; Y has A's rows and columns.
%! a = reshape (1:6, 2, 3);  b = reshape (6:-1:1, 1, 6);
%! y = pairLogSum (a, b);
%! assert (size (y), [2 3]);
%! assert (y(:), ruleRef (a(:), b(:)));
%! assert (size (pairLogSum (zeros (0, 3), zeros (3, 0))), [0 3]);
%! assert (size (pairLogSum (zeros (3, 0), [])), [3 0]);
%! ## Only the real part of complex input is read; inputs beyond those named are ignored.
%! assert (pairLogSum (complex (1, 5), 2), pairLogSum (1, 2));
%! assert (vectorLogSum (complex ([1 2 3], [9 9 9])), vectorLogSum ([1 2 3]));
%! assert (pairLogSum (1, 2, "ignored"), pairLogSum (1, 2));
%! assert (vectorLogSum ([1 2 3], 4), vectorLogSum ([1 2 3]));

%!error <numel\(A\)~=numel\(B\)> pairLogSum (zeros (2), zeros (1, 3))
%!error <numel\(A\)~=numel\(B\)> pairLogSum ([], 1)
%!error <too few inputs; usage: Y = pairLogSum\(A, B\)> pairLogSum (1)
%!error <too few inputs; usage: Y = pairLogSum\(A, B\)> pairLogSum ()
%!error <too few inputs; usage: s = vectorLogSum\(X\)> vectorLogSum ()
%!error <X is empty> vectorLogSum ([])
%!error <X is empty> vectorLogSum (zeros (3, 0))
%!error <A must be a double array, not of class single> pairLogSum (single (1), 2)
%!error <B must be a double array, not of class int32> pairLogSum (1, int32 (2))
%!error <B must be a double array, not of class char> pairLogSum (1, "b")
%!error <A must be a double array, not of class char> pairLogSum ("a", 1)
%!error <A must be a double array, not of class logical> pairLogSum (true, 1)
%!error <A must be a double array, not of class cell> pairLogSum ({1}, 1)
%!error <A must be a double array, not of class struct> pairLogSum (struct (), 1)
%!error <A must be a double array, not of class function_handle> pairLogSum (@sin, 1)
%!error <A must be a full double array, not sparse> pairLogSum (sparse (1), 1)
%!error <X must be a double array, not of class single> vectorLogSum (single ([1 2]))
%!error <X must be a full double array, not sparse> vectorLogSum (sparse ([1 0 2]))
