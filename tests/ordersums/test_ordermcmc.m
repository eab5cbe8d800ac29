## The orderMcmc plug-in on problems small enough to sum by hand, and its refusals.

## Two nodes, each alone or with the other as its parent: the orders 1, 2 and 2, 1 weigh 1 + e
## each, so P(1 -> 2) = P(2 -> 1) = e / (2 + 2 e); the best order weighs 1 + e.
%!test
%! cand = ! eye (2);
%! [post, chainPost, ind, rhat, acc, orders, scores, dags, t, restarted] = ...
%!     orderMcmc (cand, [1 1 2 2], [0 2 0 1], [0 1 0 1], 4, 40000, 1000, 1, 1, 10);
%! assert (restarted, false (1, 4));
%! p = e / (2 + 2 * e);
%! assert (post, [0 p; p 0], 0.01);
%! assert (size (chainPost), [2 2 4]);
%! assert (post, mean (chainPost, 3), 1e-15);
%! assert (mean (ind, 3), [0 p; p 0], 0.02);
%! assert (all (rhat([2 3]) < 1.05));
%! assert (all (isnan (rhat([1 4]))));
%! assert (all (acc > 0 & acc <= 1));
%! assert (scores, repmat (log (1 + e), 1, 4), 1e-12);
%! assert (size (orders), [2 4]);
%! assert (size (dags), [2 2 10]);
%! assert (! any (dags(1, 2, :) & dags(2, 1, :)));
%! assert (numel (t), 2);

## A required parent (its absence leaves no set of finite weight) comes first in every order.
%!test
%! cand = ! eye (3);
%! child = [1 2 2 3 3]; parents = [0 0; 1 0; 3 0; 0 0; 1 2]; w = [0 0 -Inf 0 1];
%! post = orderMcmc (cand, child, parents, w, 2, 5000);
%! assert (post(1, 2), 1);
%! assert (post(3, 2), 0);

## One chain: no rhat; a thread count makes no difference.
%!test
%! cand = ! eye (3);
%! child = [1 1 2 2 3 3]; parents = [0; 2; 0; 3; 0; 1]; w = [0 0.5 0 -0.3 0 1];
%! [post, ~, ~, rhat] = orderMcmc (cand, child, parents, w, 1, 1000);
%! assert (all (isnan (rhat(:))));
%! saved = getenv ("OMP_NUM_THREADS");
%! setenv ("OMP_NUM_THREADS", "1");
%! a = nthargout (1:8, @orderMcmc, cand, child, parents, w, 7, 3000, 100, 3, 5, 9);
%! setenv ("OMP_NUM_THREADS", "3");
%! b = nthargout (1:8, @orderMcmc, cand, child, parents, w, 7, 3000, 100, 3, 5, 9);
%! setenv ("OMP_NUM_THREADS", saved);
%! assert (isequaln (a, b));

%!test
%! cand = ! eye (2);
%! cases = {
%!   @() orderMcmc (true(2, 3), 1, 0, 0, 1, 10),              "size",      "candidates must be an n x n matrix"
%!   @() orderMcmc (eye(2), 1, 0, 0, 1, 10),                  "value",     "candidates(1,1) is set"
%!   @() orderMcmc (cand, [1 2], [0; 0], 0, 1, 10),            "size",      "must count the families alike"
%!   @() orderMcmc (cand, 3, 0, 0, 1, 10),                     "value",     "child(1) is 3"
%!   @() orderMcmc (cand, 1, 1, 0, 1, 10),                     "candidate", "parents(1,1) is node 1, which is not a candidate parent of node 1"
%!   @() orderMcmc (cand, [1 1], [0 0], [0 1], 1, 10),         "duplicate", "families 1 and 2 are the same"
%!   @() orderMcmc (false (3), [1 2 3], [2 3; 0 0; 0 0], [0 0 0], 1, 10), "candidate", "parents(1,:) holds nodes 2 and 3, both outside the candidates of node 1"
%!   @() orderMcmc (false (2), [1 1 2], [2 2 0], [0 0 0], 1, 10), "duplicate", "families 1 and 2 are the same: node 1"
%!   @() orderMcmc (cand, 1, 0, NaN, 1, 10),                   "value",     "weights(1) is NaN"
%!   @() orderMcmc (cand, [1 2], [0 0], [0 0], 0, 10),         "value",     "chains must be a whole number from 1 to 4096"
%!   @() orderMcmc (cand, [1 2], [0 0], [0 0], 1, 10, 0, 20),  "value",     "10 iterations after a burn-in of 0, thinned by 20, leave no sample"
%!   @() orderMcmc (cand, [1 2], [0 0], [0 0], 1, 10, 0, 1, 1, 11), "value", "samples must be a whole number from 0 to 10"
%!   @() orderMcmc (cand, 1, 0, 0, 1, 10),                     "nodag",     "node 2 has no parent set of finite weight"
%!   @() orderMcmc (cand, [1 2], [2 1], [0 0], 1, 10),         "nodag",     "form a cycle"
%!   @() orderMcmc (cand, 1, 0, 0),                            "nargin",    "usage"
%!   @() orderMcmc (complex (cand), [1 2], [0 0], [0 0], 1, 10), "complex",  "candidates must be real, not complex"
%!   @() orderMcmc (cand, [1 2], [0 0], [0 1i], 1, 10),        "complex",   "weights must be real, not complex"
%!   @() orderMcmc (cand, [1 2], [0 0], [0 0], [4 1], 10),     "size",      "chains must be one number, not an array of 1 x 2"
%!   @() orderMcmc (cand, [1 2], [0 0], [0 0], 1 + 2i, 10),    "complex",   "chains must be real, not complex"
%!   @() orderMcmc (cand, [1 2], [0 0], [0 0], 1, 10, 0, 1, [3; 4]), "size", "seed must be one number, not an array of 2 x 1"
%!   @() orderMcmc (cand, [1 2], [0 0], [0 0], 1, 10, 0, 1, 3 + 1i), "complex", "seed must be real, not complex"
%!   @() orderMcmc (cand, [1 2], [0 0], [0 0], 1, 10, 0, 1, 1, 0, NaN), "value", "verbose must be true or false, not NaN"
%!   @() orderMcmc (cand, [1 2], [0 3], [0 0], 1, 10),         "value",     "parents(2,1) is 3; it must be a node number 1..2 or 0 for none"
%!   @() orderMcmc (! eye (3), [1 1 2 2 3 3], [2 3 1 3 1 2], zeros (1, 6), 1, 10), "nodag", "no order has a nonzero weight"
%! };
%! for k = 1:rows (cases)
%!   try
%!     cases{k, 1} ();
%!     error ("case %d was not refused", k);
%!   catch err
%!     assert (err.identifier, ["dagkernels:orderMcmc:" cases{k, 2}], sprintf ("case %d: %s", k, err.message));
%!     assert (! isempty (strfind (err.message, cases{k, 3})), err.message);
%!   end_try_catch
%! endfor
