## data = random_records (N, arity, seed)
## Records of a random chain-like network: each column copies an earlier column with
## probability 0.7 (clipped to its arity), otherwise takes a uniform value; so that the
## posteriors are far from uniform. The caller's random state is left as it was.
function data = random_records (N, arity, seed)
  saved = rand ("state");
  rand ("state", seed);
  n = numel (arity);
  data = 1 + floor (rand (N, n) .* arity);
  for i = 2:n
    from = 1 + floor (rand () * (i - 1));
    copy = rand (N, 1) < 0.7;
    data(copy, i) = min (data(copy, from), arity(i));
  endfor
  rand ("state", saved);
endfunction
