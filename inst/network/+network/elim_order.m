## [order, sizes] = network.elim_order (adj, card, elim)
## A greedy elimination order for variable elimination: at each step the variable whose
## elimination adds the fewest edges among its neighbours (min-fill), ties to the smallest
## cluster (min-weight: the product of its own and its neighbours' numbers of states), then to
## the lowest node number.
##
## adj is the symmetric n x n logical interaction graph (two variables joined when a table holds
## both); card their numbers of states; elim the variables to eliminate, the others stay to the
## end. sizes(t) is the number of entries of the cluster that step t makes (its variable and its
## neighbours then), from which a caller sizes its tables before making any.
function [order, sizes] = elim_order (adj, card, elim)
  n = numel (card);
  m = numel (elim);
  order = zeros (1, m);
  sizes = zeros (1, m);
  if (m == 0)
    return;
  endif
  adj(1:n+1:end) = false;
  lc = log (double (card(:)'));
  left = false (1, n);
  left(elim) = true;
  fill = Inf (1, n);
  wt = Inf (1, n);
  [fill(elim), wt(elim)] = scores (adj, lc, elim);
  t = 0;
  while (t < m)
    ## Eliminating a node whose neighbours are all joined (no fill) leaves every other such node
    ## so: all of them go in one sweep, the smallest cluster first, and the scores are made
    ## again once after it.
    cand = find (left);
    simplicial = cand(fill(cand) == 0);
    if (isempty (simplicial))
      ## The weight, below 1 after scaling, only breaks ties of the fill count, an integer.
      w = wt(cand);
      [~, k] = min (fill(cand) + w / (1 + max (abs (w))));
      sweep = cand(k);
    else
      [~, k] = sort (wt(simplicial));
      sweep = simplicial(k);
    endif
    touched = false (1, n);
    for v = sweep
      nb = find (adj(v, :));
      t += 1;
      order(t) = v;
      sizes(t) = prod (double (card([v, nb])));
      adj(nb, nb) = true;
      adj(v, :) = false;
      adj(:, v) = false;
      adj(nb + n * (nb - 1)) = false;
      left(v) = false;
      if (! isempty (nb))
        ## Only a neighbour's neighbourhood changed, and new edges join two of v's neighbours,
        ## so only nodes beside at least two of them can have lost fill.
        touched |= sum (adj(nb, :), 1) >= 2;
        touched(nb) = true;
      endif
    endfor
    S = find (touched & left);
    if (! isempty (S))
      [fill(S), wt(S)] = scores (adj, lc, S);
    endif
  endwhile
endfunction

## Fill-in and log cluster size of eliminating each node of S now.
function [fill, wt] = scores (adj, lc, S)
  A = adj(S, :);
  d = sum (A, 2)';
  U = find (any (A, 1));
  AU = double (A(:, U));
  ## (A_S A)(u, j) A(u, j) summed over j counts each edge among u's neighbours twice.
  twice = sum ((AU * double (adj(U, U))) .* AU, 2)';
  fill = (d .* (d - 1) - twice) / 2;
  wt = lc(S) + (double (A) * lc')';
endfunction

%!test
%! ## A chain is eliminated from its ends without fill; clusters of two.
%! adj = false (4); adj(1, 2) = adj(2, 3) = adj(3, 4) = true; adj = adj | adj';
%! [o, s] = network.elim_order (adj, [2 2 2 2], 1:4);
%! assert (o, [1 4 2 3]);
%! assert (s, [4 4 4 2]);
%!test
%! ## A star: the leaves first (no fill), the hub last; variable 5 is kept.
%! adj = false (5); adj(1, 2:5) = true; adj = adj | adj';
%! [o, s] = network.elim_order (adj, [3 2 2 2 2], 1:4);
%! assert (o, [2 3 4 1]);
%! assert (s, [6 6 6 6]);
%!test
%! ## A four-cycle needs one fill edge whoever goes first: the node away from the heavy one.
%! adj = false (4); adj(1, 2) = adj(2, 3) = adj(3, 4) = adj(4, 1) = true; adj = adj | adj';
%! [o, s] = network.elim_order (adj, [5 2 2 2], 1:4);
%! assert (o(1), 3);
%! assert (o, [3 1 2 4]);
%! assert (s, [8 20 4 2]);
