## Evidence whose probability has no double but whose log has: a class node with hundreds of
## observed binary children (naive-Bayes shape), half of them leaning to each class, so that
## P(evidence) is about e^-800 and the posterior stays away from 0 and 1. query_bn,
## log_likelihood, predict_bn and the expected counts of EM against a direct sum in log space.

%!function [net, x, logpe, post] = naive_bayes (m, seed)
%!  ## Node 1 is the class; nodes 2..m+1 its children, all observed in x.
%!  rand ("state", seed);
%!  lean = [0.2 + 0.05 * rand(1, m / 2), 0.1 + 0.05 * rand(1, m / 2);
%!          0.1 + 0.05 * rand(1, m / 2), 0.2 + 0.05 * rand(1, m / 2)];
%!  n = m + 1;
%!  dag = false (n);
%!  dag(1, 2:n) = true;
%!  cpt = [{[0.3; 0.7]}, arrayfun(@(j) [lean(:, j)'; 1 - lean(:, j)'], 1:m, "uniformoutput", false)];
%!  names = arrayfun (@(j) sprintf ("N%d", j), 1:n, "uniformoutput", false);
%!  states = repmat ({{"a", "b"}}, 1, n);
%!  net = struct ("names", {names}, "states", {states}, "dag", dag, "cpt", {cpt});
%!  x = [NaN, 1 + (rand(1, m) < 0.1)];
%!  ## log P(class, evidence) by class, summed in log space.
%!  joint = log ([0.3; 0.7]);
%!  for j = 1:m
%!    joint += log (cpt{j + 1}(x(j + 1), :))';
%!  endfor
%!  top = max (joint);
%!  logpe = top + log (sum (exp (joint - top)));
%!  post = exp (joint - logpe);
%!endfunction

%!test
%! for m = [500, 2000]
%!   [net, x, logpe, post] = naive_bayes (m, m);
%!   assert (exp (logpe), 0);
%!   assert (min (post) > 1e-3);
%!   ev = reshape ([net.names(2:end); num2cell(x(2:end))], 1, []);
%!   [p, lp] = query_bn (net, 1, ev);
%!   assert (abs (lp - logpe) <= 1e-9 * abs (logpe));
%!   assert (p, post, 1e-9);
%!   ## The class's posterior on the way to another node: the class is summed out.
%!   [p2, lp2] = query_bn (net, 2, ev(3:end));
%!   assert (isfinite (lp2) && abs (sum (p2) - 1) < 1e-12);
%!   [ll, per] = log_likelihood (net, [x; x]);
%!   assert (abs (per - logpe) <= 1e-9 * abs (logpe));
%!   [s, pr, pp] = predict_bn (net, [1, x(2:end)], 1);
%!   assert (pp, post', 1e-9);
%!   [~, want] = max (post);
%!   assert (s, want);
%!   ## EM's expected counts: the class's posterior, in the class's table and each child's.
%!   model = network.bn_model (net, "f");
%!   out = network.bn_batch (model, x, [], struct ("caller", "f", "counts", true, "weights", 2));
%!   assert (out.logp, logpe, 1e-9 * abs (logpe));
%!   assert (out.counts{1}, 2 * post, 1e-9);
%!   assert (out.counts{3}(x(3), :), 2 * post', 1e-9);
%! endfor
