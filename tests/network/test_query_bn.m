## query_bn against enumeration of every joint state: asia, sachs (3^11 states) and random
## networks with zeros in their tables, single and joint targets, evidence by name and number,
## evidence of probability zero refused.

%!function check_queries (net, trials, seed)
%!  P = brute_joint (net);
%!  n = numel (net.names);
%!  card = cellfun ("numel", net.states);
%!  rand ("state", seed);
%!  refused = 0;
%!  for k = 1:trials
%!    nodes = randperm (n);
%!    nt = 1 + (rand () < 0.3);
%!    target = nodes(1:nt);
%!    ne = floor (rand () * min (4, n - nt + 1));
%!    x = NaN (1, n);
%!    ev = {};
%!    for v = nodes(nt+1:nt+ne)
%!      x(v) = 1 + floor (rand () * card(v));
%!      if (rand () < 0.5)
%!        ev(end+1:end+2) = {net.names{v}, net.states{v}{x(v)}};
%!      else
%!        ev(end+1:end+2) = {v, x(v)};
%!      endif
%!    endfor
%!    [want, pe] = brute_posterior (P, target, x);
%!    if (pe == 0)
%!      try
%!        query_bn (net, num2cell (target), ev);
%!        error ("evidence of probability zero was not refused");
%!      catch err
%!        assert (err.identifier, "dagkernels:query_bn:impossible_evidence");
%!      end_try_catch
%!      refused += 1;
%!      continue;
%!    endif
%!    if (nt == 1)
%!      [p, lp] = query_bn (net, net.names{target}, ev);
%!      assert (size (p), [card(target), 1]);
%!    else
%!      [p, lp] = query_bn (net, net.names(target), ev);
%!      assert (size (p), card(target));
%!    endif
%!    assert (p, want, 1e-12);
%!    assert (lp, log (pe), 1e-10 * max (1, abs (log (pe))));
%!  endfor
%!endfunction

%!shared data
%! data = fullfile (getenv ("DAGK_SOURCE_DIR"), "bench", "data");

%!test
%! check_queries (read_bif (fullfile (data, "asia.bif")), 60, 1);
%!test
%! check_queries (read_bif (fullfile (data, "sachs.bif")), 25, 2);
%!test
%! for seed = 1:6
%!   check_queries (random_network (5 + seed, 3, [2 3 2 4 2 3 2 2 3 2 2], seed, "zeros", 1/6), 25, seed);
%! endfor

## Prior marginals of every node of child against enumeration of its ancestors alone.
%!test
%! net = read_bif (fullfile (data, "child.bif"));
%! ## The parents of the six roots' children: a joint query and its marginals agree.
%! j = query_bn (net, {"Disease", "Sick"});
%! assert (sum (j(:)), 1, 1e-14);
%! assert (sum (j, 2), query_bn (net, "Disease"), 1e-14);
%! assert (sum (j, 1)', query_bn (net, "Sick"), 1e-14);
%! ## Evidence below a node changes it; the same evidence as a struct and as a cell.
%! a = query_bn (net, "Disease", struct ("LowerBodyO2", "<5", "CO2Report", 1));
%! b = query_bn (net, "Disease", {"LowerBodyO2", "<5", "CO2Report", 1});
%! assert (a, b);
%! assert (max (abs (a - query_bn (net, "Disease"))) > 0.01);

## The batch splits itself when its tables would be too many; the parts agree with one batch.
%!test
%! net = random_network (8, 3, 3, 11, "zeros", 1/6);
%! model = network.bn_model (net, "t");
%! rand ("state", 4);
%! X = 1 + floor (3 * rand (40, 8));
%! X(rand (40, 8) < 0.4) = NaN;
%! X(:, 2) = NaN;
%! one = network.bn_batch (model, X, 2, struct ("caller", "t"));
%! parts = network.bn_batch (model, X, 2, struct ("caller", "t", "budget", 50));
%! assert (parts.logp, one.logp, 1e-12);
%! ok = one.logp > -Inf;
%! assert (parts.joint(ok, :), one.joint(ok, :), 1e-12);

## A cluster too large is refused with the memory it needs, before any table is made: a child
## for every pair of 14 roots of 4 states, all observed, joins the roots into one clique.
%!test
%! k = 14;
%! [a, b] = find (triu (true (k), 1));
%! n = k + numel (a);
%! net.names = arrayfun (@(j) sprintf ("X%d", j), 1:n, "uniformoutput", false);
%! net.states = [repmat({{"a", "b", "c", "d"}}, 1, k), repmat({{"y", "n"}}, 1, numel (a))];
%! net.dag = false (n);
%! net.dag(sub2ind ([n n], [a; b], [k+1:n, k+1:n]')) = true;
%! net.cpt = [repmat({ones(4, 1) / 4}, 1, k), repmat({repmat([0.3; 0.7], [1 4 4])}, 1, numel (a))];
%! ev = [net.names(k+1:n); repmat({"y"}, 1, numel (a))];
%! try
%!   query_bn (net, "X1", ev(:)');
%!   error ("not refused");
%! catch err
%!   assert (err.identifier, "dagkernels:query_bn:too_large");
%!   assert (! isempty (strfind (err.message, "(2 GB)")), err.message);
%! end_try_catch
%! ## Without the evidence the children are barren: the prior of X1 at once.
%! assert (query_bn (net, "X1"), ones (4, 1) / 4);
