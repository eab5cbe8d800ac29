## logGammaFn: literal values, agreement with gammaln, shapes, argument classes and refusals.

%!assert (logGammaFn (5, 2), 6.204155344115088)
%!assert (logGammaFn (5, 3), 9.140644699192542)
%!assert (logGammaFn ([0.1 7 -3], -1), 0.5723649429247 * ones (1, 3))
%!assert (logGammaFn ([1 2]), [0 0])
%!assert (logGammaFn ([0 -0 Inf]), [Inf Inf Inf])
%!assert (isnan (logGammaFn ([-1 -0.5 -Inf NaN])))
%!assert (logGammaFn (1e-20), -log (1e-20))
%!assert (logGammaFn (5, NaN), NaN)

%!test
%! z = logGammaFn ([0.3 4 25], 0);
%! assert (z, [0 0 0]);
%! assert (all (signbit (z)));

%!test
%! ## Against Octave's own log-gamma over a spread of magnitudes and at each interval bound.
%! rand ("seed", 42);
%! x = [10 .^ (24 * rand(1, 2000) - 8), 14 * rand(1, 2000), ...
%!      0.5, 0.6796875, 1.5, 4, 12, 12 + eps(12), 4 + eps(4), 0.5 - eps(0.5)];
%! ref = gammaln (x);
%! got = logGammaFn (x);
%! far = abs (ref) > 0.05;
%! assert (got(far), ref(far), -4e-15);
%! assert (got(!far), ref(!far), 1e-15);

%!test
%! ## The multivariate form against its definition as a sum of gammaln terms.
%! rand ("seed", 7);
%! x = 3 + 50 * rand (3, 40);
%! for d = [1 2 3 5 2.5]
%!   ref = ((d - 1) * d / 4) * log (pi) * ones (size (x));
%!   for i = 0:ceil (d) - 1
%!     ref += gammaln (x - i / 2);
%!   endfor
%!   assert (logGammaFn (x, d), ref, -1e-13);
%! endfor
%! assert (logGammaFn (x, 1), logGammaFn (x));
%! assert (logGammaFn (x, [3 9 9]), logGammaFn (x, 3));

%!test
%! assert (size (logGammaFn (zeros (0, 3))), [0 3]);
%! assert (size (logGammaFn (rand (2, 3, 4))), [2 3 4]);
%! assert (size (logGammaFn (zeros (2, 0, 5), 3)), [2 0 5]);
%! assert (class (logGammaFn (single (5))), "double");

%!test
%! ## A sum that turns NaN or +Inf ends early with the value the full sum has: the largest d answers
%! ## at once, and small d agree with the term-by-term sum of the plug-in's own log-gamma.
%! tic;
%! assert (logGammaFn (uint64 ([0 3 4 4]), 2147483647), NaN (1, 4));
%! assert (logGammaFn (1e300 * [1 1], 2147483647), [Inf Inf]);
%! assert (toc < 5);
%! x = [1 1.5 2 1e308 1e300 0];
%! for d = [2 3 4 5 2.5 7]
%!   ref = ((d - 1) * d * 0.25) * 1.1447298858494 * ones (size (x));
%!   for i = 0:ceil (d) - 1
%!     ref += logGammaFn (x - i / 2);
%!   endfor
%!   assert (isequaln (logGammaFn (x, d), ref));
%! endfor

%!test
%! ## Other classes are read by value; an imaginary part is ignored.
%! assert (logGammaFn (single (5.5)), logGammaFn (double (single (5.5))));
%! assert (logGammaFn (int32 ([3 7])), logGammaFn ([3 7]));
%! assert (logGammaFn (true), 0);
%! assert (logGammaFn (5, int8 (3)), logGammaFn (5, 3));
%! assert (logGammaFn (complex (5, 2)), logGammaFn (5));

%!error <Usage: x = logGammaFn\(n\) or logGammaFn\(n,d\)> logGammaFn ()
%!error <Usage: x = logGammaFn\(n\) or logGammaFn\(n,d\)> logGammaFn (1, 2, 3)
%!error <Usage: x = logGammaFn\(n\) or logGammaFn\(n,d\)> [a, b] = logGammaFn (1)
%!error <Cannot handle sparse matrices\.  Sorry\.> logGammaFn (sparse ([1 2]))
%!error <d is Inf; it must be finite and at most 2147483647> logGammaFn (5, Inf)
%!error <d is -Inf; it must be finite> logGammaFn (5, -Inf)
%!error <d is 3000000000; it must be finite and at most 2147483647> logGammaFn (5, 3e9)
%!error <d must not be empty> logGammaFn (5, [])
%!error <n must be a numeric array, not of class char> logGammaFn ("abc")
%!error <n must be a numeric array, not of class cell> logGammaFn ({1})
%!error <d must be a numeric array, not of class struct> logGammaFn (1, struct ())
