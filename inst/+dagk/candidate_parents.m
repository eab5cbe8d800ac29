## [cand, gain, greedy] = dagk.candidate_parents (data, opts, K)
## The candidate parents the order sampler lets each node choose from: cand(j, i) true when j may
## be a parent of i. Node i gets K of them (more only when it has more whitelisted parents):
## first its whitelisted parents, then its parents and children in a greedy search's graph
## (learn_dag's hill climbing with the same score, parent limit and lists, dagk.greedy_search),
## then the nodes of the largest single-parent score gains, score(i | j) - score(i); within each
## group the larger gains first.
## Blacklisted edges are never candidates. gain is the n x n table of those gains (one
## familyScores call), greedy the graph.
function [cand, gain, greedy] = candidate_parents (data, opts, K)
  n = columns (data);
  allowed = ! opts.blacklist & ! eye (n);
  gain = single_parent_gains (data, opts);
  ## learn_dag's default graph: a hill climb from the whitelist's edges.
  climb = opts;
  climb.method = "hill-climb";
  climb.start = [];
  greedy = dagk.greedy_search ("samples", data, [], climb, []);
  near = (greedy | greedy') & allowed;
  cand = opts.whitelist;
  if (opts.max_parents == 0)
    return;
  endif
  for i = 1:n
    ## Groups ranked by a key: whitelisted, neighbours, the rest; ties go to the lower node number
    ## (sort is stable), so the choice is fixed by the data.
    rank = gain(:, i);
    rank(near(:, i)) += realmax / 4;
    rank(! allowed(:, i) | cand(:, i)) = -Inf;
    [rank, by] = sort (rank, "descend");
    room = K - nnz (cand(:, i));
    pick = by(1:max (0, min (room, nnz (rank > -Inf))));
    cand(pick, i) = true;
  endfor
endfunction

## gain(j, i): how much node j alone as a parent raises node i's score.
function gain = single_parent_gains (data, opts)
  n = columns (data);
  [j, i] = find (! eye (n));
  child = [(1:n)'; i];
  parents = [zeros(n, 1); j];
  s = familyScores (data, opts.arity, child, parents, opts.score, opts.ess);
  gain = -Inf (n);
  gain(sub2ind ([n, n], j, i)) = s(n + 1:end) - s(i);
endfunction

%!test
%! ## A chain 1 -> 2 -> 3 with an independent fourth column: with K = 1 each node takes a
%! ## neighbour in the greedy graph, with K = 2 node 2 takes both.
%! rand ("seed", 3);
%! N = 500;
%! a = 1 + (rand (N, 1) < 0.5);
%! b = a; flip = rand (N, 1) < 0.1; b(flip) = 3 - b(flip);
%! c = b; flip = rand (N, 1) < 0.1; c(flip) = 3 - c(flip);
%! data = [a, b, c, 1 + (rand (N, 1) < 0.5)];
%! [~, opts] = dagk.learn_options ("t", data, {"max_parents"});
%! [cand, gain] = dagk.candidate_parents (data, opts, 1);
%! assert (sum (cand, 1), [1 1 1 1]);
%! assert (cand(2, 1) && cand(2, 3) && (cand(1, 2) || cand(3, 2)));
%! cand = dagk.candidate_parents (data, opts, 2);
%! assert (cand(1, 2) && cand(3, 2) && ! any (diag (cand)));
%! assert (sum (cand, 1), [2 2 2 2]);
%! assert (gain(1, 2), gain(2, 1), 1e-9);      # BDeu is score equivalent
%!test
%! data = [1 2 1; 2 1 2; 1 1 1; 2 2 2];
%! [~, opts] = dagk.learn_options ("t", data, {"blacklist", "whitelist"}, "blacklist",
%!                                 logical ([0 1 1; 1 0 1; 1 1 0]));
%! assert (dagk.candidate_parents (data, opts, 2), false (3));
