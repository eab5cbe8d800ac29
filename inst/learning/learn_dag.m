## -*- texinfo -*-
## @deftypefn  {} {@var{dag} =} learn_dag (@var{data})
## @deftypefnx {} {[@var{dag}, @var{info}] =} learn_dag (@var{data}, @var{name}, @var{value}, @dots{})
## Learns the structure of a Bayesian network (a DAG) from discrete data by score-based search.
##
## @var{data} is records x variables, any numeric class, each value a whole number 1..arity of
## its column.  @var{dag}(i, j) is true for the edge i -> j.  Options (names in any case):
## @table @asis
## @item @qcode{"arity"}
## one arity per column; by default each column's largest value.
## @item @qcode{"method"}
## @qcode{"hill-climb"} (default): greedy moves (add, delete or reverse one edge) while one
## improves the score.  @qcode{"tabu"}: the best allowed move even when it lowers the score, an
## edge just changed being tabu for @qcode{"tabu_length"} moves unless the move beats the best
## graph seen, until @qcode{"tabu_steps"} moves bring no better graph; the best graph seen is
## returned.  The defaults serve at every number of variables n: @qcode{"tabu_length"} 10, but
## at most a third of the n (n - 1) / 2 node pairs (and at least 1: 2 moves for 4 variables), and
## @qcode{"tabu_steps"} 4 n, but at least 30 and at most 100 (a given value at most 10,000).  When every allowed move
## is tabu, the least bad of them is made.
## @qcode{"exact"}: the highest-scoring DAG under the parent limit, by
## dynamic programming over subsets (the @code{bestDag} plug-in; up to 30 variables, 26 in 24 GB
## of memory) or, past 26 variables or where those tables do not fit, by A* search over the order graph (the @code{orderSearch}
## plug-in; up to 128 variables, as far as the memory goes); @qcode{"solver"} @qcode{"dp"} or
## @qcode{"search"} picks one by hand (default @qcode{"auto"}), and @qcode{"time_limit"}
## (seconds, the search only) returns the best DAG found when it runs out, with
## @var{info}.optimal false and @var{info}.bound the proven upper bound on the best score.
## Both run on the columns in the order of their ranks (below): among equal scores a node takes
## the parent set listed first (the smaller set, then @code{nchoosek} order of the ranks), and
## of two directions of an edge that score the same, the lower-ranked node is the parent.
## @var{info}.solver says which ran, @var{info}.optimal whether the DAG is proven best,
## @var{info}.bound the bound (the score when optimal); @var{info}.exact holds the number of
## families scored, the solver's own sum of the score, the time of its stages and, for the
## search, the states expanded, the parent sets kept and the components it searched one at a time.
## @qcode{"ges"}: greedy equivalence search over Markov equivalence classes (@code{learn_ges});
## @var{dag} is a DAG of the class found, @var{info}.cpdag the class, and a permutation of the
## columns gives the same class permuted, its ties broken by the columns' ranks (below);
## @qcode{"start"} and the restarts do not apply, @qcode{"max_parents"} is no limit unless
## given, and @qcode{"tabu_length"} (default 30 here) and @qcode{"tabu_steps"} (default here:
## half the moves of the phases before the tabu phase, 2 to 20) rule its tabu phase.
## @qcode{"hybrid"}: a skeleton first, the PC-stable one (@code{learn_pc}'s, G^2 tests at
## alpha 0.05 with at most 2 nodes given), then tabu search among its node pairs only (with the
## whitelist's and the start graph's pairs; @qcode{"tabu_steps"} 10 unless given), then a hill
## climb from its graph over every pair, which takes back the edges the tests missed (a parent
## whose effect shows only beside the other parents); @var{info}.candidates holds the pairs
## searched, the tests and their time, @var{info}.time.polish the time of the last climb.
## @item @qcode{"score"}
## @qcode{"bdeu"} (default, with @qcode{"ess"}, default 1), @qcode{"k2"} or @qcode{"bic"}.
## @item @qcode{"max_parents"}
## the most parents a node may get, default 3; @code{Inf} for no limit.
## @item @qcode{"blacklist"}, @qcode{"whitelist"}
## n x n logical: edges forbidden, edges required.  Required edges are in every graph searched.
## @item @qcode{"candidates"}
## n x n logical: the node pairs the search may join, @code{C(i, j) | C(j, i)} allowing an edge
## between i and j in either direction (the others are blacklisted); every whitelisted edge and
## start edge must be among them.
## @item @qcode{"start"}
## the graph to start from (the empty graph by default), the whitelist's edges added.
## @item @qcode{"restarts"}, @qcode{"seed"}, @qcode{"perturb"}
## after the search, restart it this many times (default 0, at most 10,000) from the best graph
## so far changed by @qcode{"perturb"} random moves (default: as many as there are variables;
## at most 10,000); the random moves come from @qcode{"seed"} (default 1), so the same seed gives
## the same result.  The caller's random number state is left as it was.  When the second restart
## shows that all of them will take more than 2 s, a line says how long they will take (unless
## @qcode{"verbose"} is @code{false}), and progress follows every 5 s.
## @item @qcode{"parallel"}
## @qcode{"none"} (default) or @qcode{"mpi"}: under @code{mpirun -n P octave-cli @dots{}}, each
## process passes its own block of the records (the same columns), and the counts behind every
## family score (every method: the searches, the exact method, GES and the hybrid method's tests) are summed over the processes: every process returns what one process holding all the
## blocks returns (the same DAG and score, to the bit); a family of more than 2^22 cells is refused.  Every process must pass the same options.  Refused, saying what to
## install, in a build without MPI.
## @item @qcode{"verbose"}
## print one progress line per stage, with counts and elapsed time.  On by default when the
## work is long (records times variables squared above 10^8; for @qcode{"exact"}, an estimate
## above 2 s); @code{false} silences it.
## @end table
##
## Every method takes @qcode{"arity"}, @qcode{"method"}, @qcode{"score"}, @qcode{"ess"},
## @qcode{"max_parents"}, @qcode{"blacklist"}, @qcode{"whitelist"}, @qcode{"candidates"} and
## @qcode{"verbose"}; besides them:
## @table @asis
## @item @qcode{"hill-climb"}
## @qcode{"start"}, @qcode{"restarts"}, @qcode{"seed"}, @qcode{"perturb"};
## @item @qcode{"tabu"}, @qcode{"hybrid"}
## those and @qcode{"tabu_length"}, @qcode{"tabu_steps"};
## @item @qcode{"exact"}
## none;
## @item @qcode{"ges"}
## @qcode{"tabu_length"}, @qcode{"tabu_steps"}.
## @end table
## An option that the method does not use is refused by name (identifier
## @code{dagkernels:learn_dag:not_for_method}), never ignored.  Option names may spell "_" as
## "-" (@qcode{"tabu-steps"}), in any case.
##
## The search scores only what its moves need.  For each node it keeps the score of its family
## and of every family one edge away; a move changes one node's parents (two for a reversal), and
## only those nodes are scored again, in one @code{familyScores} call, or taken from a cache of
## the families seen with the same parents before.  Acyclicity is kept with a reachability matrix
## updated after each move, so no move is tried that would close a cycle.  No count tree is built
## or changed.  Hill climbing and tabu search, their restarts and the hybrid method's last climb
## are one search engine, which @code{boot_strength} and @code{cv_loglik} run on many samples side
## by side.
##
## Moves that score the same (to within rounding, a relative 10^-9) are taken in a fixed order:
## an addition before a deletion before a reversal, and within a kind the move whose parent has
## the lower number, then the one whose child has; so the same data and options always give the
## same graph.  Of two directions of an edge that score the same, the lower-ranked node is the
## parent: every method's graph ends with each edge whose reversal leaves the score as it is
## (a covered edge: the child's other parents are the parent's parents, which BDeu and BIC score
## the same both ways) pointing from the lower-ranked node, when the lists allow it.  The ranks
## come from the columns' values (@code{dagk.column_keys}: the arity, the counts of each value,
## the pattern of values up to their labels, the values themselves), so a permuted file turns
## the same edges whenever its columns differ; only columns equal value for value rank by their
## column number.
##
## @var{info} holds: @code{score} (the network score of @var{dag}, as @code{score_dag} gives it),
## @code{node_scores} (1 x n), @code{moves} (the number of moves made), @code{move_list} (one
## row per move: kind 1 add, 2 delete, 3 reverse; from; to; the score after it),
## @code{families_scored}, @code{cache_hits} (nodes whose families came from the cache),
## @code{restart_scores}, and @code{time}, the seconds of each stage (@code{check},
## @code{start}, @code{search}, @code{restarts}, @code{total}).
##
## Errors name what is wrong, with identifiers @code{dagkernels:learn_dag:<reason>}: data that
## are text (a file name: read the file with @code{read_records} first), data values outside
## 1..arity or above 2^31 - 1, fractions, NaN (a missing value: @code{read_records} with
## @qcode{"missing"}, @qcode{"drop"} leaves out such records; row and column named), an arity
## vector of the wrong length, a blacklist that contradicts the whitelist, a whitelist or start
## graph with a cycle (the cycle is named), more required parents than max_parents, counts above
## their bounds, an option that does not exist.
##
## @example
## data = [1 1 1; 2 2 2; 2 2 1; 1 1 1; 2 2 2; 1 2 2];
## [dag, info] = learn_dag (data, "max_parents", 2);
## @end example
## @seealso{score_dag, familyScores}
## @end deftypefn
function [dag, info] = learn_dag (data, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  ## Under mpirun, a failure on one process alone stops every process rather than leave them
  ## waiting for it.
  [guarded, out] = dagk.mpi_guard ("learn_dag", @learn_dag, nargout, [{data}, varargin]);
  if (guarded)
    [dag, info] = out{:};
    return;
  endif
  clock0 = tic ();
  ## Every option of some method; each method's own are in the table of dagk.method_options,
  ## and one it does not use is refused by name at the dispatch below.
  allowed = {"arity", "method", "score", "ess", "max_parents", "blacklist", "whitelist", ...
             "start", "restarts", "seed", "perturb", "tabu_length", "tabu_steps", "verbose", ...
             "candidates", "solver", "time_limit", "parallel"};
  [data, opts, given] = dagk.learn_options ("learn_dag", data, allowed, varargin{:});
  dagk.method_options ("learn_dag", opts.method, fieldnames (given)');
  if (isequal (opts.parallel, "mpi"))
    [opts, shards] = dagk.mpi_records ("learn_dag", opts);   # until learn_dag returns
  endif
  [N, n] = size (data);
  ## Records times the families of the first round: above this the work takes seconds.
  kLongWork = 1e8;
  ## Seconds of work from which progress lines are worth their room.
  kLongSeconds = 2;
  quietAsked = isequal (opts.verbose, false);
  if (isempty (opts.verbose))
    if (strcmp (opts.method, "exact"))
      opts.verbose = dagk.exact_seconds (N, n, opts.max_parents) > kLongSeconds;
    else
      opts.verbose = N * n * n > kLongWork;
    endif
  endif
  info = struct ("method", opts.method, "score", [], "node_scores", [], "moves", 0,
                 "move_list", zeros (0, 4), "families_scored", 0, "cache_hits", 0,
                 "restart_scores", zeros (1, 0), "time", struct ());
  info.time.check = toc (clock0);
  progress (opts, "checked %d records x %d variables", clock0, N, n);
  ## Candidate pairs, given or found by the hybrid method's skeleton, become blacklisted pairs.
  [opts, candidates, polishBlacklist] = dagk.pc_candidates ("learn_dag", data, opts, given);
  if (! isempty (candidates))
    info.candidates = candidates;
  endif

  [opts.solver, opts.time_limit] = dagk.exact_solver ("learn_dag", opts);
  if (strcmp (opts.method, "exact"))
    [dag, info] = learn_exact (data, opts, info, clock0);
    return;
  endif
  if (strcmp (opts.method, "ges"))
    [info.cpdag, ges] = dagk.ges_search (data, opts, fieldnames (given));
    dag = ges.dag;
    info.score = ges.score;
    info.node_scores = ges.node_scores;
    info.moves = rows (ges.move_list);
    info.move_list = ges.move_list;
    info.families_scored = ges.families_scored;
    info.time.search = ges.time.total;
    info.time.total = toc (clock0);
    return;
  endif

  clock1 = tic ();
  S = dagk.greedy_search ("start", data, [], opts);
  info.time.start = toc (clock1);
  progress (opts, "scored %d families around the start graph (%d edges), score %.6g", clock1,
            S.families, nnz (S.G), sum (S.nodeScore));

  clock1 = tic ();
  [S, best] = dagk.greedy_search ("search", S, search_report (opts));
  info.time.search = toc (clock1);
  progress (opts, "%s: %d moves, %d families scored, score %.6g", clock1, opts.method,
            rows (S.moveList), S.families, best.score);

  clock1 = tic ();
  ## A long stage reports how far it has come at most every this many seconds.
  kProgressSeconds = 5;
  if (opts.restarts > 0)
    perturb = opts.perturb;
    if (isempty (perturb))
      perturb = n;
    endif
    saved = rand ("state");
    unwind_protect
      rand ("state", opts.seed);
      shown = -Inf;
      for r = 1:opts.restarts
        clock2 = tic ();
        [S, found] = dagk.greedy_search ("search", S, search_report (opts), best.G, perturb);
        info.restart_scores(r) = found.score;
        if (found.score > best.score + dagk.score_tolerance (best.score))
          best = found;
        endif
        ## The first restart fills the cache of families; from the second on, each costs about
        ## the same, so the second tells how long the rest will take.
        if (r == 2 && r < opts.restarts && ! opts.verbose && ! quietAsked)
          total = toc (clock1) + (opts.restarts - r) * toc (clock2);
          if (total > kLongSeconds)
            printf ("learn_dag: %d restarts will take about %s (the second took %.2f s)\n",
                    opts.restarts, duration_text (total), toc (clock2));
            fflush (stdout);
            opts.verbose = true;
          endif
        endif
        if (opts.verbose && (toc (clock1) > shown + kProgressSeconds || r == opts.restarts))
          shown = toc (clock1);
          progress (opts, "restart %d of %d: score %.6g, best %.6g", clock1, r, opts.restarts,
                    found.score, best.score);
        endif
      endfor
    unwind_protect_cleanup
      rand ("state", saved);
    end_unwind_protect
  endif
  info.time.restarts = toc (clock1);
  if (! isempty (polishBlacklist))
    ## The skeleton's tests miss a parent whose effect shows only beside the other parents: a
    ## last hill climb over every pair, from the graph found, takes such edges back.
    clock1 = tic ();
    opts.blacklist = polishBlacklist;
    opts.method = "hill-climb";
    P = dagk.greedy_search ("start", data, [], opts, best.G);
    [P, polished] = dagk.greedy_search ("search", P, search_report (opts));
    if (polished.score > best.score + dagk.score_tolerance (best.score))
      best = polished;
    endif
    S.moveList = [S.moveList; P.moveList];
    S.families += P.families;
    info.time.polish = toc (clock1);
    progress (opts, "hill climbing over every pair: %d moves, score %.6g", clock1,
              rows (P.moveList), best.score);
  endif

  [dag, info.node_scores] = dagk.orient_ties (best.G, data, opts, best.nodeScore);
  info.score = sum (info.node_scores);
  info.moves = rows (S.moveList);
  info.move_list = S.moveList;
  info.families_scored = S.families;
  info.cache_hits = S.hits;
  info.time.total = toc (clock0);
endfunction

## One line of progress: what was done, and the seconds since `since`.
function progress (opts, fmt, since, varargin)
  dagk.progress_line (dagk.progress_line ("learn_dag", opts.verbose), since, fmt, varargin{:});
endfunction

## The report a search calls after each step (dagk.greedy_search): a progress line every
## kProgressSeconds of that search.
function report = search_report (opts)
  if (! opts.verbose)
    report = [];
    return;
  endif
  clock0 = tic ();
  search_progress (opts, clock0, 0, []);
  report = @(steps, searching, score) search_progress (opts, clock0, steps, score);
endfunction

function search_progress (opts, since, steps, score)
  kProgressSeconds = 5;
  persistent shown;
  if (steps == 0)
    shown = 0;
  elseif (toc (since) > shown + kProgressSeconds)
    shown = toc (since);
    progress (opts, "%s: %d moves so far, score %.6g", since, opts.method, steps, score);
  endif
endfunction

## A duration as a reader takes it in: "40 s", "12 min", "3.5 h".
function t = duration_text (seconds)
  if (seconds < 120)
    t = sprintf ("%.0f s", seconds);
  elseif (seconds < 7200)
    t = sprintf ("%.0f min", seconds / 60);
  else
    t = sprintf ("%.1f h", seconds / 3600);
  endif
endfunction

## The exact learner: [dag, exactInfo] = dagk.exact_best_dag (data, opts) gives the
## highest-scoring DAG under the parsed options (arity, score, ess, max_parents, blacklist,
## whitelist); its own info is kept as info.exact, and the score is taken again here, as
## score_dag gives it, so that both methods report the same quantity.
function [dag, info] = learn_exact (data, opts, info, clock0)
  clock1 = tic ();
  [dag, exactInfo] = dagk.exact_dag (data, opts);
  dag = logical (dag);
  info.time.search = toc (clock1);
  [dag, info.node_scores] = dagk.orient_ties (dag, data, opts,
                                              dagk.family_scores_of (dag, data, opts));
  info.score = sum (info.node_scores);
  info.solver = exactInfo.solver;
  info.optimal = exactInfo.optimal;
  info.bound = exactInfo.bound;
  if (info.optimal)
    info.bound = info.score;
  endif
  info.exact = exactInfo;
  info.time.total = toc (clock0);
  progress (opts, "exact: score %.6g", clock1, info.score);
endfunction

## A chain and a lone variable: the skeleton is found, the info agrees with score_dag, and
## the same call gives the same graph.
%!shared chain
%! rand ("state", 4);
%! N = 2000;
%! u = rand (N, 4);
%! a = 1 + (u(:, 1) < 0.4);
%! b = 1 + (u(:, 2) < 0.1 + 0.8 * (a == 2));
%! c = 1 + (u(:, 3) < 0.15 + 0.7 * (b == 2));
%! chain = [a b c 1 + (u(:, 4) < 0.5)];
%!test
%! [dag, info] = learn_dag (chain);
%! assert (dag | dag', logical ([0 1 0 0; 1 0 1 0; 0 1 0 0; 0 0 0 0]));
%! [s, perNode] = score_dag (dag, chain);
%! assert (info.score, s, 1e-9 * abs (s));
%! assert (info.node_scores, perNode, 1e-9 * abs (s));
%! assert (info.moves, rows (info.move_list));
%! assert (isequal (learn_dag (chain), dag));
%! assert (isequal (learn_dag (uint8 (chain)), dag));
%! assert (evalc ("learn_dag (chain);"), "");                # short work prints nothing

## Of two directions that score the same, the lower-ranked node (dagk.column_keys) is the
## parent, by every method; between equal columns the lower-numbered; a chain learnt from its
## columns in reverse order is the same graph reversed.
%!test
%! x = chain(:, 1);
%! for method = {"hill-climb", "tabu", "exact"}
%!   assert (learn_dag ([x x], "method", method{1}), logical ([0 1; 0 0]));
%!   g = learn_dag ([x x x], "method", method{1}, "max_parents", 1);
%!   assert (nnz (g) == 2 && nnz (tril (g)) == 0);
%!   g = learn_dag (chain(:, 1:3), "method", method{1});
%!   assert (nnz (g), 2);
%!   assert (learn_dag (chain(:, [3 2 1]), "method", method{1}), g([3 2 1], [3 2 1]));
%! endfor

## Tabu search with its defaults on 4 variables: past the local optimum of greedy moves, to the
## best DAG, in more moves than there are node pairs.
%!test
%! rand ("state", 5);
%! u = rand (1000, 4);
%! a = 1 + (u(:, 1) < 0.5);
%! b = 1 + (u(:, 2) < 0.2 + 0.6 * (a == 2));
%! c = 1 + (u(:, 3) < 0.2 + 0.6 * (a == 2));
%! d = 1 + (u(:, 4) < 0.1 + 0.4 * (b == 2) + 0.4 * (c == 2));
%! data = [d c b a];
%! [~, greedy] = learn_dag (data);
%! [~, tabu] = learn_dag (data, "method", "tabu");
%! [~, exact] = learn_dag (data, "method", "exact");
%! assert (greedy.score < exact.score - 1);
%! assert (tabu.score, exact.score, 1e-9 * abs (exact.score));
%! assert (tabu.moves > 6);

## Restarts: the same seed gives the same result, and the caller's random state is kept.
%!test
%! rand ("state", 9);
%! before = rand ("state");
%! [g1, i1] = learn_dag (chain, "restarts", 3, "seed", 2);
%! [g2, i2] = learn_dag (chain, "restarts", 3, "seed", 2);
%! assert (isequal (g1, g2) && isequal (i1.restart_scores, i2.restart_scores));
%! assert (numel (i1.restart_scores), 3);
%! assert (rand ("state"), before);

## The exact method's graph scores at least as high as the greedy one.
%!test
%! [dag, info] = learn_dag (chain, "method", "exact");
%! [~, greedy] = learn_dag (chain);
%! assert (info.score >= greedy.score - 1e-9 * abs (greedy.score));
%! assert (info.exact.families, 4 * (1 + 3 + 3 + 1));

%!error <Invalid call> learn_dag ()
%!error <learn_dag: data is text \('records.csv'\), not records.*read_records \('records.csv'\)> learn_dag ("records.csv")
%!error <learn_dag: data\(2,2\) is NaN, a missing value.*"missing", "drop"> learn_dag ([1 1; 2 NaN])
%!error <learn_dag: data\(1,2\) is 2147483648; .*2\^31 - 1> learn_dag ([1 2^31])
%!error <learn_dag: restarts must be a whole number from 0 to 10000, not 1000000000> learn_dag ([1 1; 2 2], "restarts", 1e9)
%!error <learn_dag: perturb must be a whole number from 0 to 10000, not 1000000000> learn_dag ([1 1; 2 2], "perturb", 1e9)
%!error <learn_dag: verbose must be true or false \(1 or 0\), not NaN> learn_dag ([1 1; 2 2], "verbose", NaN)
%!error <learn_dag: method must be> learn_dag ([1 1; 2 2], "method", "anneal")
%!error <learn_dag: option "maxparents" does not exist> learn_dag ([1 1; 2 2], "maxparents", 2)
%!error <learn_dag: option "restarts" is not used by the "exact" method; its options are: arity, method, score, ess, max_parents, blacklist, whitelist, candidates, verbose> learn_dag ([1 1; 2 2], "method", "exact", "restarts", 1)
%!error <learn_dag: option "tabu_steps" is not used by the "hill-climb" method> learn_dag ([1 1; 2 2], "Tabu-Steps", 1)
%!test
%! try
%!   learn_dag ([1 1; 2 NaN]);
%! catch err
%!   assert (err.identifier, "dagkernels:learn_dag:data_missing");
%! end_try_catch

%!demo
%! ## Records of a five-node network: hill climbing from the empty graph, then tabu search,
%! ## with the learned graphs' scores against the true graph's.
%! rand ("state", 2);
%! N = 5000;
%! u = rand (N, 5);
%! a = 1 + (u(:, 1) < 0.4);
%! b = 1 + (u(:, 2) < 0.2 + 0.6 * (a == 2));
%! c = 1 + (u(:, 3) < 0.1 + 0.5 * (a == 2) + 0.3 * (b == 2));
%! d = 1 + (u(:, 4) < 0.3 + 0.6 * (c == 2));
%! e = 1 + (u(:, 5) < 0.8 - 0.6 * (d == 2));
%! data = [a b c d e];
%! truth = false (5);
%! truth(1, 2) = truth(1, 3) = truth(2, 3) = truth(3, 4) = truth(4, 5) = true;
%! [dag, info] = learn_dag (data, "verbose", true)
%! [tabuDag, tabuInfo] = learn_dag (data, "method", "tabu");
%! printf ("hill climbing %.1f, tabu %.1f, true graph %.1f\n", info.score, tabuInfo.score,
%!         score_dag (truth, data));
