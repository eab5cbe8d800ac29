## sums = octaveOrderSums (alpha, forward, layers)
## The subset-sum recurrence in vectorised Octave, the peer the plug-ins are measured against:
## layer by layer over subset sizes, each layer one max-shifted log-sum-exp over the terms of
## its masks.  layers{k} holds the masks with k nodes (column, 0-based); making it is not timed.
function sums = octaveOrderSums (alpha, forward, layers)
  n = columns (alpha);  N = 2^n;  full = N - 1;
  sums = zeros (N, 1);
  for k = 1:n
    S = layers{k};
    T = -Inf (numel (S), n);
    for i = 1:n
      bit = 2^(i - 1);
      has = bitand (S, bit) > 0;
      R = S(has) - bit;
      if (forward)
        row = R;
      else
        row = full - S(has);
      endif
      T(has, i) = alpha(row + 1 + (i - 1) * N) + sums(R + 1);
    endfor
    m = max (T, [], 2);
    sums(S + 1) = m + log (sum (exp (T - m), 2));
  endfor
endfunction
