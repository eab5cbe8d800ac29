## [p, pe] = brute_posterior (P, target, x)
## From the full joint P (brute_joint), the posterior table of the target variables (dimensions
## in the order given) given x (one value per variable, NaN where not observed), and the
## probability of the evidence pe. p is NaN where pe is 0.
function [p, pe] = brute_posterior (P, target, x)
  n = numel (x);
  sub = repmat ({":"}, 1, max (n, 2));
  for v = find (! isnan (x))
    sub{v} = x(v);
  endfor
  Q = P(sub{:});
  card = size (P);
  card(end+1:n) = 1;
  rest = setdiff (1:n, target);
  Q = permute (Q, [target, rest]);
  Q = reshape (Q, prod (size (Q)(1:numel (target))), []);
  p = sum (Q, 2);
  pe = sum (p);
  p = p / pe;
  if (numel (target) > 1)
    sz = size (P);
    sz(end+1:n) = 1;
    p = reshape (p, sz(target));
  endif
endfunction
