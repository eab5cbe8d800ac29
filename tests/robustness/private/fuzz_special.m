## x = fuzz_special (): one of the values that sit on a boundary of the truncation rule, the
## 32-bit limits, the pool and node ranges, or IEEE arithmetic.
function x = fuzz_special ()
  persistent palette = [0, -0, 1, 2, 3, 4, 5, -1, -2, 0.5, 0.9, 2.9, 4.9, -0.5, NaN, Inf, -Inf, ...
                        1e300, -1e300, 2^31 - 1, 2^31, -2^31, -2^31 - 1, 2^32, 2^32 + 1, 2^53, ...
                        30, 31, 32, 33, 1e9, 100, 100.5, 255, 256, 65535, eps, realmin];
  x = palette(randi (numel (palette)));
endfunction
