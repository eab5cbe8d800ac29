## w = ref_family_table (data, arity, score, ess, maxParents, blacklist, whitelist)
## Dense 2^n x n table of family scores: w(G + 1, i) for node i with the parent set of mask G,
## -Inf for sets that hold i, exceed maxParents, hold a blacklisted parent or miss a whitelisted
## one. Small n only.
function w = ref_family_table (data, arity, score, ess, maxParents, blacklist, whitelist)
  n = columns (data);
  w = -Inf (2^n, n);
  for i = 1:n
    for G = 0:2^n - 1
      p = find (bitget (G, 1:n));
      need = find (whitelist(:, i))';
      if (any (p == i) || numel (p) > maxParents || any (blacklist(p, i)) || ! all (ismember (need, p)))
        continue;
      endif
      w(G + 1, i) = familyScores (data, arity, i, [p, zeros(1, n - numel (p))], score, ess);
    endfor
  endfor
endfunction
