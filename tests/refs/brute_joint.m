## P = brute_joint (net)
## The joint distribution of a small network by enumeration: P(x1, ..., xn), dimension i over the
## states of variable i, each entry the product of one entry of every table.
function P = brute_joint (net)
  n = numel (net.names);
  card = cellfun ("numel", net.states);
  P = ones ([card, 1]);
  for i = 1:n
    fam = [i, find(net.dag(:, i))'];
    shape = ones (1, max (n, 2));
    t = double (net.cpt{i});
    [s, perm] = sort (fam);
    if (numel (fam) > 1)
      t = permute (t, perm);
    endif
    shape(s) = card(s);
    P = P .* reshape (t, shape);
  endfor
endfunction
